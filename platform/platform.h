// Everything the game reaches of the host system.
#pragma once
#include "platform/types.h"
#include "platform/graphics.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/log.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/archive_support.h"
#include "platform/dialog.h"
