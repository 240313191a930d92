// The window and queue over the headless back end: order, quit, destroy, close and injected input.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/window.h"

// Found by argument lookup, so outside the unnamed namespace.
static bool operator==(const SysMsg& a, const SysMsg& b)
{
    // Compares only the three fields the expected lists carry.
    return a.message == b.message && a.wparam == b.wparam && a.lparam == b.lparam;
}

// gtest calls this to print a SysMsg in failure output, with the message number in hex.
static void PrintTo(const SysMsg& m, std::ostream* os)
{
    *os << "{0x" << std::hex << m.message << ", " << std::dec << m.wparam << ", " << m.lparam << "}";
}

namespace {

struct Received {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
    // Whether MainWindowExists was true when the proc ran. This tells whether SYS_DESTROY arrived
    // before the window was gone.
    bool windowexisted;
};

// Log written by both window procs. SetUp clears it so each test sees only its own deliveries.
std::vector<Received> received;

// Answers like the game: SYS_DESTROY posts the quit, everything else goes to the default.
intptr_t GameLikeProc(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    received.push_back({message, wparam, lparam, MainWindowExists()});
    if (message == SYS_DESTROY) {
        PostQuit(0);
        return 0;
    }
    // A value the default would not give, so the dispatch test can tell that the proc's result is
    // passed back.
    if (message == SYS_CHAR)
        return 42;
    return DefaultWindowProc(message, wparam, lparam);
}

std::vector<SysMsg> Drain()
{
    std::vector<SysMsg> all;
    SysMsg m;
    // Each successful peek removes its message. The loop ends at the first false, when the queue
    // is empty.
    while (PeekSysMessage(&m))
        all.push_back(m);
    return all;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        // StartPlatform and CreateMainWindow both return false on success.
        ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
        ASSERT_FALSE(CreateMainWindow("Gorvanel", GameLikeProc));
    }
    void TearDown() override { StopPlatform(); }
};

TEST_F(WindowTest, QueueIsFirstInFirstOut)
{
    SysMsg m = {0x1234, 7, 8};
    EXPECT_FALSE(PeekSysMessage(&m));
    EXPECT_EQ(m.message, 0x1234u) << "an empty peek leaves the message alone";

    PostSysMessage(SYS_SOCKET, 3, 0x10);
    PostSysMessage(SYS_CHAR, 'a', 0);
    PostSysMessage(SYS_SOCKET, 3, -5);
    const std::vector<SysMsg> want = {{SYS_SOCKET, 3, 0x10}, {SYS_CHAR, 'a', 0}, {SYS_SOCKET, 3, -5}};
    EXPECT_EQ(Drain(), want);
    EXPECT_FALSE(PeekSysMessage(&m));
}

TEST_F(WindowTest, PostQuitCarriesTheExitCode)
{
    for (const int code : {0, 3, -1}) {
        PostQuit(code);
        SysMsg m;
        ASSERT_TRUE(PeekSysMessage(&m));
        EXPECT_EQ(m.message, SYS_QUIT);
        // The code travels in wparam. Casting back through intptr_t brings -1 back as -1.
        EXPECT_EQ((int)(intptr_t)m.wparam, code);
    }
}

TEST_F(WindowTest, DispatchHandsOverEverythingButQuit)
{
    const SysMsg chr = {SYS_CHAR, 'x', 9};
    EXPECT_EQ(DispatchSysMessage(&chr), 42);
    const SysMsg quit = {SYS_QUIT, 0, 0};
    // SYS_QUIT never reaches the proc: dispatch returns 0, and received still holds only the
    // SYS_CHAR.
    EXPECT_EQ(DispatchSysMessage(&quit), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, SYS_CHAR);
    EXPECT_EQ(received[0].wparam, (uintptr_t)'x');
    EXPECT_EQ(received[0].lparam, 9);
}

TEST_F(WindowTest, DestroyDeliversDestroyWhileTheWindowStillExists)
{
    // DestroyMainWindow calls the proc with SYS_DESTROY from inside itself. GameLikeProc then
    // posts the quit that is peeked below.
    DestroyMainWindow();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, SYS_DESTROY);
    EXPECT_TRUE(received[0].windowexisted);
    EXPECT_FALSE(MainWindowExists());

    // Once gone, it is not destroyed twice and receives nothing more.
    DestroyMainWindow();
    const SysMsg chr = {SYS_CHAR, 'x', 0};
    // With no window, dispatch returns 0 without calling the proc.
    EXPECT_EQ(DispatchSysMessage(&chr), 0);
    EXPECT_EQ(received.size(), 1u);

    SysMsg m;
    ASSERT_TRUE(PeekSysMessage(&m));
    EXPECT_EQ(m.message, SYS_QUIT);
    EXPECT_FALSE(PeekSysMessage(&m));
}

intptr_t DestroyAgainProc(uint32_t message, uintptr_t, intptr_t)
{
    received.push_back({message, 0, 0, MainWindowExists()});
    // Destroying again from inside the SYS_DESTROY handler must not deliver a second SYS_DESTROY.
    if (message == SYS_DESTROY)
        DestroyMainWindow();
    return 0;
}

TEST_F(WindowTest, DestroyFromWithinDestroyDeliversOnce)
{
    // Restarts the platform so the window can be made with DestroyAgainProc instead of SetUp's
    // proc.
    StopPlatform();
    ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
    ASSERT_FALSE(CreateMainWindow("Gorvanel", DestroyAgainProc));
    DestroyMainWindow();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_FALSE(MainWindowExists());
}

TEST_F(WindowTest, DefaultProcClosesOnlyOnClose)
{
    for (const uint32_t message : {SYS_PAINT, SYS_ACTIVATE, SYS_KEYDOWN, SYS_SOCKET, SYS_NULL})
        EXPECT_EQ(DefaultWindowProc(message, 1, 1), 0);
    EXPECT_TRUE(MainWindowExists());
    // SYS_CLOSE makes the default proc destroy the window, which delivers SYS_DESTROY to the proc.
    EXPECT_EQ(DefaultWindowProc(SYS_CLOSE, 0, 0), 0);
    EXPECT_FALSE(MainWindowExists());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, SYS_DESTROY);
}

TEST_F(WindowTest, CloseRequestRunsThroughToQuit)
{
    // The main loop's drain: close -> destroy -> quit, all within one pass.
    InjectCloseRequest();
    SysMsg m;
    int quitcode = -99;
    // The close is dispatched to GameLikeProc, whose default destroys the window. The SYS_DESTROY
    // that follows posts quit 0, which this same loop then peeks and stops on.
    while (PeekSysMessage(&m)) {
        if (m.message == SYS_QUIT) {
            quitcode = (int)(intptr_t)m.wparam;
            break;
        }
        DispatchSysMessage(&m);
    }
    EXPECT_EQ(quitcode, 0);
    EXPECT_FALSE(MainWindowExists());
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, SYS_CLOSE);
    EXPECT_EQ(received[1].message, SYS_DESTROY);
}

TEST_F(WindowTest, EndSignalsArriveAsOneCloseRequest)
{
    // Both end signals fold into a single SYS_CLOSE while one is still queued.
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(Drain(), (std::vector<SysMsg>{ { SYS_CLOSE, 0, 0 } }));
    // Once the first close is drained, a new signal queues a fresh one.
    std::raise(SIGTERM);
    EXPECT_EQ(Drain(), (std::vector<SysMsg>{ { SYS_CLOSE, 0, 0 } }));
    // Stopped, the back end leaves the signals as it found them: a restart hears nothing old.
    StopPlatform();
    ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowTest, DiscardDropsOnlyThatKindForThatParameter)
{
    PostSysMessage(SYS_SOCKET, 5, 1);
    PostSysMessage(SYS_SOCKET, 6, 1);
    PostSysMessage(SYS_CHAR, 5, 0);
    PostSysMessage(SYS_SOCKET, 5, 0x20);
    PostSysMessage(SYS_SOCKET, 7, 1);
    // Only SYS_SOCKET messages with wparam 5 are dropped, whatever their lparam. The SYS_CHAR with
    // wparam 5 stays, and the rest keep their order.
    DiscardSysMessages(SYS_SOCKET, 5);
    const std::vector<SysMsg> want = {{SYS_SOCKET, 6, 1}, {SYS_CHAR, 5, 0}, {SYS_SOCKET, 7, 1}};
    EXPECT_EQ(Drain(), want);
}

TEST_F(WindowTest, InjectedInputArrivesAsMessagesInOrder)
{
    // Losing focus posts SYS_ACTIVATE and SYS_ACTIVATEAPP, both with 0. Gaining focus posts only
    // SYS_ACTIVATEAPP with 1.
    InjectFocusLost();
    // Each byte becomes its own SYS_CHAR with its unsigned value, so the high byte arrives as 0xE9
    // and not as a negative number.
    InjectText("h\xE9");
    InjectKeyDown(SYSKEY_BACK);
    InjectKeyDown(SYSKEY_DELETE);
    InjectFocusGained();
    InjectCloseRequest();
    const std::vector<SysMsg> want = {
        {SYS_ACTIVATE, 0, 0}, {SYS_ACTIVATEAPP, 0, 0}, {SYS_CHAR, 'h', 0}, {SYS_CHAR, 0xE9, 0},
        {SYS_KEYDOWN, SYSKEY_BACK, 0}, {SYS_KEYDOWN, SYSKEY_DELETE, 0}, {SYS_ACTIVATEAPP, 1, 0},
        {SYS_CLOSE, 0, 0},
    };
    EXPECT_EQ(Drain(), want);
}

TEST_F(WindowTest, FocusChangesAreReportedOncePerChange)
{
    InjectFocusGained();    // the window starts in the foreground
    InjectFocusLost();
    // A second loss while already out of focus posts nothing, and so does the repeated gain.
    InjectFocusLost();
    InjectFocusGained();
    InjectFocusGained();
    const std::vector<SysMsg> want = {{SYS_ACTIVATE, 0, 0}, {SYS_ACTIVATEAPP, 0, 0}, {SYS_ACTIVATEAPP, 1, 0}};
    EXPECT_EQ(Drain(), want);
}

TEST_F(WindowTest, WaitReturnsForQueuedPendingAndCrossThreadMessages)
{
    PostSysMessage(SYS_PAINT, 0, 0);
    // Returns at once because a message is already queued.
    WaitSysMessage();
    EXPECT_EQ(Drain().size(), 1u);

    InjectText("a");
    WaitSysMessage();
    EXPECT_EQ(Drain(), (std::vector<SysMsg>{{SYS_CHAR, 'a', 0}}));

    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostSysMessage(SYS_SOCKET, 9, 1);
    });
    // Nothing is queued yet, so only the other thread's post, about 20 ms later, can end the wait.
    WaitSysMessage();
    poster.join();
    EXPECT_EQ(Drain(), (std::vector<SysMsg>{{SYS_SOCKET, 9, 1}}));
}

TEST_F(WindowTest, PostingFromManyThreadsLosesNothing)
{
    constexpr int threads = 4;
    // Each thread posts its index as wparam and a running count as lparam, so loss and order can
    // be checked per thread.
    constexpr int each = 2000;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; t++)
        posters.emplace_back([t] {
            for (int i = 0; i < each; i++)
                PostSysMessage(SYS_SOCKET, (uintptr_t)t, i);
        });
    for (std::thread& p : posters)
        p.join();
    std::vector<int> next(threads, 0);
    SysMsg m;
    while (PeekSysMessage(&m)) {
        ASSERT_LT(m.wparam, (uintptr_t)threads);
        // Threads may interleave, but each thread's lparams must come out 0, 1, 2 and so on in
        // turn.
        EXPECT_EQ(m.lparam, next[m.wparam]) << "each thread's messages keep their order";
        next[m.wparam]++;
    }
    EXPECT_EQ(next, std::vector<int>(threads, each));
}

TEST_F(WindowTest, OneWindowAtATimeAndARestartStartsClean)
{
    // A second window is refused while one exists; true means failure here.
    EXPECT_TRUE(CreateMainWindow("Second", GameLikeProc));
    EXPECT_EQ(PlatformBackend(), BACKEND_HEADLESS);
    PostSysMessage(SYS_PAINT, 0, 0);
    const uint32_t pixel = 0x123456;
    // A queued message, a frame and a close request all exist before the stop, to show that the
    // restart discards them.
    PresentFrame(&pixel, 1, 1);
    InjectCloseRequest();

    StopPlatform();
    EXPECT_FALSE(MainWindowExists());
    EXPECT_TRUE(CreateMainWindow("Gorvanel", GameLikeProc)) << "no window without a running platform";
    ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
    SysMsg m;
    EXPECT_FALSE(PeekSysMessage(&m));
    EXPECT_EQ(PresentedFrameCount(), 0);
    EXPECT_TRUE(received.empty()) << "stopping closes the window without a SYS_DESTROY";
}

TEST_F(WindowTest, PresentKeepsACopyOfTheLastFrame)
{
    int width = -1;
    int height = -1;
    // With no frame presented yet, null comes back and both sizes are set to zero.
    EXPECT_EQ(LastPresentedFrame(&width, &height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    std::vector<uint32_t> frame = {1, 2, 3, 4, 5, 6};
    PresentFrame(frame.data(), 3, 2);
    frame[0] = 0xFFFFFF;
    frame[5] = 0xABCDEF;
    // The same six values are read as 2 by 3. The kept copy reflects the changes made before this
    // call, but not the one made after it.
    PresentFrame(frame.data(), 2, 3);
    frame[1] = 0;   // the copy is independent of the caller's buffer

    EXPECT_EQ(PresentedFrameCount(), 2);
    const uint32_t* last = LastPresentedFrame(&width, &height);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint32_t>(last, last + 6), (std::vector<uint32_t>{0xFFFFFF, 2, 3, 4, 5, 0xABCDEF}));
}

} // namespace

namespace {

// The window is given as new the rows its caller names, and only those: a frame with none is not
// presented again (it still counts as a frame). The window's first frame, a frame of another shape,
// and the next after the window asked to be painted are presented whole whatever rows are named; a
// frame shown by PresentFrame is always whole.
TEST_F(WindowTest, AFrameIsPresentedInTheRowsItsCallerNames)
{
    const std::vector<uint32_t> shown(800 * 600, 0x336699);
    // Presents the frame with rows from..to named; the rows presented (top > bottom: none).
    const auto present = [](const std::vector<uint32_t>& frame, int width, int height, int from, int to) {
        const int frames = PresentedFrameCount();
        const int repeats = RepeatedFrameCount();
        int top = -1;
        int bottom = -2;
        // to is one past the last named row. The rows presented come back inclusive in top and
        // bottom.
        const bool presented = PresentFrameRows(frame.data(), width, height, from, to, &top, &bottom);
        EXPECT_EQ(PresentedFrameCount(), frames + 1) << "every frame counts";
        EXPECT_EQ(RepeatedFrameCount() == repeats, presented) << "a frame not presented is a repeat";
        // A frame that is not presented reports {1, 0}, the empty top > bottom form the cases
        // expect.
        return presented ? std::pair<int, int>{top, bottom} : std::pair<int, int>{1, 0};
    };
    using Rows = std::pair<int, int>;
    EXPECT_EQ(present(shown, 800, 600, 0, 0), Rows(0, 599)) << "the window's first frame";
    // Rows are clamped to the frame: 10..65 presents 10..64, -5..3 presents 0..2 and 590..700
    // presents 590..599. Empty or reversed ranges such as 300..300 and 20..10 present nothing.
    const struct {
        int from, to;
        Rows presented;
    } cases[] = {
        {10, 65, {10, 64}}, {0, 600, {0, 599}}, {599, 600, {599, 599}}, {300, 300, {1, 0}},
        {20, 10, {1, 0}},   {-5, 3, {0, 2}},    {590, 700, {590, 599}}, {0, 0, {1, 0}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> frame = shown;
        // XORs one pixel with to, which changes nothing when to is 0, so each frame can differ
        // from the last one presented.
        frame[(size_t)c.from * 7 % frame.size()] ^= (uint32_t)c.to;
        EXPECT_EQ(present(frame, 800, 600, c.from, c.to), c.presented) << c.from << ".." << c.to;
        int width = 0;
        int height = 0;
        const uint32_t* const last = LastPresentedFrame(&width, &height);
        ASSERT_NE(last, nullptr);
        // When rows were presented, the kept frame must equal this one.
        if (c.presented.first <= c.presented.second) {
            EXPECT_TRUE(std::equal(frame.begin(), frame.end(), last)) << "the frame presented";
        }
    }

    // A pending paint request makes the next frame whole, once.
    PostSysMessage(SYS_PAINT, 0, 0);
    EXPECT_EQ(present(shown, 800, 600, 0, 0), Rows(0, 599)) << "the window asked to be painted";
    EXPECT_EQ(present(shown, 800, 600, 0, 0), Rows(1, 0)) << "painted once is enough";
    // A new shape forces a whole frame. The same shape with no rows named is a repeat again.
    EXPECT_EQ(present(shown, 600, 800, 0, 0), Rows(0, 799)) << "another shape";
    EXPECT_EQ(present(shown, 600, 800, 0, 0), Rows(1, 0)) << "the same shape again";
    // Same width but a new height still counts as another shape.
    EXPECT_EQ(present(shown, 600, 400, 0, 0), Rows(0, 399)) << "as wide, less high";

    DestroyMainWindow();
    ASSERT_FALSE(CreateMainWindow("Gorvanel", GameLikeProc));
    // A recreated window has shown nothing, so its first frame is whole even in the previous
    // shape.
    EXPECT_EQ(present(shown, 600, 800, 0, 0), Rows(0, 799)) << "a new window shows nothing yet";

    const int repeats = RepeatedFrameCount();
    EXPECT_TRUE(PresentFrame(shown.data(), 600, 800));
    // PresentFrame always presents the whole frame, so an identical frame is still not counted as
    // a repeat.
    EXPECT_TRUE(PresentFrame(shown.data(), 600, 800)) << "a whole frame, the same again";
    EXPECT_EQ(RepeatedFrameCount(), repeats);
}

} // namespace
