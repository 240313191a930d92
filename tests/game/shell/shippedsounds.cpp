/*
 * Reads the effect names out of the game's sound manifest, and brings up the SDL platform and the
 * game's sound module for tests that render. OpenSounds must run first in a test. TearDown deletes
 * the sound entries, stops the platform, returns to the saved working directory and unsets the
 * four SDL variables.
 */
#include "tests/game/shell/shippedsounds.h"

#include <cstdlib>
#include <fstream>

#include "game/shell/debuglog.h"
#include "game/shell/sound.h"
#include "platform/audio.h"
#include "platform/window.h"

std::vector<std::string> ShippedEffectNames()
{
    std::vector<std::string> names;
    std::ifstream manifest(GORV_SOUND_MANIFEST);
    std::string kind, type, name;
    // Only "resource" lines of type WAVE give a name, and getline drops the rest of every line, so
    // a line of any other kind is skipped whole.
    while (manifest >> kind) {
        if (kind == "resource" && manifest >> type >> name && type == "WAVE")
            names.push_back(name);
        std::getline(manifest, kind);
    }
    return names;
}

void ShippedSoundsTest::OpenSounds(const char* driver)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // Saved before the change so TearDown can return to it; it stays empty when OpenSounds never
    // reached this line.
    before = std::filesystem::current_path();
    std::filesystem::current_path(GORV_DIST_DIR);
    ASSERT_FALSE(StartPlatform(BACKEND_SDL)) << "SDL's dummy video driver is needed";
    CaptureDebugLog(&log);
    ASSERT_FALSE(DSoundGO()) << log;
    HoldSoundOutput();
    ASSERT_STREQ(AudioFault(), "");
    soundon = 1;
    volume = 100;
}

void ShippedSoundsTest::TearDown()
{
    DeleteSoundEntries();
    CaptureDebugLog(nullptr);
    StopPlatform();
    if (!before.empty())
        std::filesystem::current_path(before);
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
        unsetenv(name);
}
