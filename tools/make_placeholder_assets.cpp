// Writes a placeholder asset tree (Qd/ and Qd_v101patch/) into the folder
// given on the command line, from the game's own load lists.
#include <cstdio>
#include <string>
#include "presentation/placeholder_assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!WritePlaceholderTree(argv[1], &error)) {
        std::fprintf(stderr, "make_placeholder_assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
