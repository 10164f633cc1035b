/*
 * Starts the program through WinMain and returns its result.
 */
#include "core/entry.h"

int main() { return WinMain(); }
