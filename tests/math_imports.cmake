# Fails when a program or library of the game calls a C library math routine
# whose last bit IEEE 754 leaves open (sine, cosine, arc tangent, exponential,
# logarithm, power, hypot and their kin): those give other bits on other
# machines and library versions. Routines rounded exactly (sqrt, floor, fmod,
# lround ...) may stay.
#   cmake -DNM=<nm> -DFILES=<file|file...> -P math_imports.cmake
set(inexact "sin|cos|tan|sincos|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|exp10|expm1|log|log2|log10|log1p|pow|pow10|hypot|cbrt|erf|erfc|tgamma|lgamma|lgamma_r|j0|j1|jn|y0|y1|yn")
set(pattern "^(__)?(${inexact})(f|l|f32|f64|f128|f32x|f64x)?(_finite)?$")

string(REPLACE "|" ";" FILES "${FILES}")
set(found "")
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${NM} --undefined-only ${file} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${file}: ${err}")
  endif()
  string(REGEX MATCHALL "U [^\n]+" entries "${out}")
  list(LENGTH entries count)
  if(count EQUAL 0)
    # Every part of the game imports something: nothing read means nm's
    # output was not understood.
    message(FATAL_ERROR "no imported symbol read from ${file}")
  endif()
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^U ([^@ ]+).*$" "\\1" name "${entry}")
    if(name MATCHES "${pattern}")
      list(APPEND found "${file}: ${name}")
    endif()
  endforeach()
endforeach()

if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "C library math with machine-dependent last bits (use platform/trig.h):\n  ${lines}")
endif()
list(LENGTH FILES checked)
message(STATUS "${checked} files take no machine-dependent math from the C library")
