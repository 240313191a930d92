// The effects the game ships: their names, and its sound module on SDL2_mixer for tests that render.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

std::vector<std::string> ShippedEffectNames();  // by the names the game plays them by, in its manifest's order

// The game directory's sound module on SDL2_mixer, through the audio driver a test chooses: "disk" mixes
// as fast as it can into nothing, "dummy" in real time. The game directory is the working directory
// meanwhile, and the debug log goes to `log`.
class ShippedSoundsTest : public ::testing::Test {
protected:
    void OpenSounds(const char* driver);        // a fatal failure when they cannot be opened
    void TearDown() override;

    std::string log;

private:
    std::filesystem::path before;
};
