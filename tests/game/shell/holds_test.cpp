// The moments a test of the real window holds: logged, held until the test's word, ended by a close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "game/shell/debuglog.h"
#include "game/shell/holds.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "tempdir.h"

namespace {

class Holds : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        UseVirtualClock(0);
        ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
        ASSERT_FALSE(CreateMainWindow("Gorvanel", DefaultWindowProc));
        std::filesystem::create_directories(dir / "holds");
        CaptureDebugLog(&log);
    }
    void TearDown() override
    {
        CaptureDebugLog(nullptr);
        HoldMomentsIn("");
        StopPlatform();
        UseRealClock();
        InTempDir::TearDown();
    }
    std::string log;
};

TEST_F(Holds, AHeldMomentIsLoggedAndWaitsForTheFileOfItsName)
{
    HoldMomentsIn((dir / "holds").string());
    std::atomic<bool> letgo{false};
    // The word comes a while later, from another thread, as from the test watching the program.
    std::thread test([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        letgo = true;
        InTempDir::WriteText(dir / "holds" / "loadbar", "");
    });
    HoldMoment("loadbar");
    const bool waited = letgo;
    test.join();
    EXPECT_TRUE(waited) << "went on before the file was there";
    EXPECT_EQ(log, "Held: loadbar.\n");
}

TEST_F(Holds, ACloseRequestEndsTheHold)
{
    HoldMomentsIn((dir / "holds").string());
    InjectCloseRequest();
    HoldMoment("logo");
    EXPECT_EQ(log, "Held: logo.\n");
    EXPECT_TRUE(SysMessageQueued(SYS_CLOSE)) << "the close is left for the main loop";
}

TEST_F(Holds, WithoutAFolderNothingIsHeldOrLogged)
{
    HoldMoment("loadbar");
    EXPECT_EQ(log, "");
}

} // namespace
