// The span routines in plain C++: the reference every other path matches, and
// the path on CPUs without a vector unit we know.
#include <algorithm>
#include <cstdint>
#include "platform/raster_span.h"

namespace plat::raster {
namespace {
#include "platform/raster_kernels.h"
} // namespace

const SpanRoutines& PlainSpanRoutines() {
    static const SpanRoutines routines = MakeSpanRoutines<Plain>();
    return routines;
}

} // namespace plat::raster
