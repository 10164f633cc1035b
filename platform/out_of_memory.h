// Running out of memory. While the game loads, an asset that does not fit is
// dropped as a damaged file is, and said on stderr; anywhere else the game
// cannot go on: it ends with a message saying so and a failing status, from
// whichever thread ran out, rather than with an abort.
#pragma once

// Installed once, first thing in main.
void EndOnOutOfMemory();
