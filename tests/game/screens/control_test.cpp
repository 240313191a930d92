// The control channel's sound command: a sound asked for through the folder is played as the game
// plays one, in its turn among the commands, and only with the sound option on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/screens/control.h"
#include "game/shell/sound.h"
#include "tests/game/screens/screentest.h"

namespace {

namespace fs = std::filesystem;

class ControlSound : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        dir = fs::temp_directory_path() / ("gorvanel-control-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "commands").close();
        ASSERT_FALSE(OpenControl(dir.string()));
    }
    void TearDown() override
    {
        CloseControl();
        fs::remove_all(dir);
        ScreenTest::TearDown();
    }
    void Send(const std::string& lines)
    {
        std::ofstream(dir / "commands", std::ios::app) << lines;
    }
    std::string Replies()
    {
        std::ifstream in(dir / "replies");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir;
};

TEST_F(ControlSound, ASoundIsPlayedInItsTurnAndOnlyWithTheSoundOptionOn)
{
    Send("sound .\\Sound\\GSOK.wav\nwait frames 2\nsound .\\Sound\\GSChat.wav\nsay played\n");
    Frames(1);
    EXPECT_TRUE(Played(".\\Sound\\GSOK.wav"));
    EXPECT_FALSE(Played(".\\Sound\\GSChat.wav")) << "a sound after a wait was played before it";
    Frames(3);
    EXPECT_TRUE(Played(".\\Sound\\GSChat.wav"));
    EXPECT_NE(Replies().find("played\n"), std::string::npos);

    soundon = 0;
    Send("sound .\\Sound\\GSError.wav\n");
    Frames(1);
    EXPECT_FALSE(Played(".\\Sound\\GSError.wav")) << "played with the sound option off";
}

} // namespace
