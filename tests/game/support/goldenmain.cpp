// The main of the test programs with golden frames: GoogleTest's, with one argument of its own,
// --store-golden, that `make golden` gives (store_golden.sh): the frames drawn are stored as their fixtures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/game/support/golden.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--store-golden")) {
            std::fprintf(stderr, "%s: unknown argument %s (GoogleTest's, or --store-golden)\n", argv[0], argv[i]);
            return 2;
        }
        StoreGoldenFrames(true);
    }
    return RUN_ALL_TESTS();
}
