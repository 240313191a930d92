// The longest texts each screen can show read as clearly as the short ones (readabilitytest.h), and
// the error screen keeps the longest inside its margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/model/names.h"
#include "game/model/players.h"
#include "game/model/state.h"
#include "game/model/winner.h"
#include "game/net/builders.h"
#include "game/net/frame.h"
#include "game/net/joinfailure.h"
#include "game/net/link.h"
#include "game/net/lobby.h"
#include "game/net/receive.h"
#include "game/net/socketevents.h"
#include "game/screens/errorscreen.h"
#include "game/screens/menu.h"
#include "game/screens/states.h"
#include "game/shell/display.h"
#include "game/shell/images.h"
#include "game/view/chat.h"
#include "game/view/feed.h"
#include "game/view/names.h"
#include "platform/headless.h"
#include "platform/socket.h"
#include "tests/game/screens/readabilitytest.h"
#include "tests/game/support/world.h"

namespace {

// The longest texts each screen can show, where they come from in play: the widest names (ten
// letters, the most a name keeps), the longest addresses and versions, every cause of a failed join,
// the notices of a player who left. Every line keeps inside the screen's frame, as the short ones do.
TEST_F(Readability, TheLongestTextsOfEachScreen)
{
    const std::string widename = "WWWWWWWWWW";
    const auto Named = [widename](int32_t players) {
        MakeWorld(players, 20, false);
        for (int32_t i = 0; i < players; i++)
            SetPlayerName(p[i], widename.c_str());
    };
    // A host's frame as a client receives it.
    const auto Receive = [](const std::string& body) {
        const std::string frame = BuildFrame(body);
        ReceiveBytes(mainsocket, (const uint8_t*)frame.data(), frame.size());
    };
    // Each screen, and the state it shows the text in.
    struct LongScreen {
        const char* name;
        std::function<void()> setup;
        int32_t state;
    };
    std::vector<LongScreen> screens = {
        { "menu", [] {
              gs = GAME_MAINMENU;
              versiontext = "Version 255.255.255.255";
              localaddress = "255.255.255.255";
          }, GAME_MAINMENU },
        { "join, a character refused", [] {
              gs = GAME_JOIN;
              hostaddress = "192.168.100.100";
              InjectText("W");
          }, GAME_ENTERIP },
        { "lobby", [Named, widename] {
              Named(5);
              hostaddress = "255.255.255.255";
              messages.push_back(FeedMessage{ widename + ": " + std::string(CHATLIMIT, 'W'), playercolours[1], 0 });
              gs = GAME_ENTERLOBBY;
          }, GAME_LOBBY },
        { "version mismatch", [Named, Receive] {
              Named(2);
              BecomeClient(1);
              gs = GAME_CONNECTING;
              Receive(std::string("$") + std::string(4, '\xFF'));
          }, GAME_ERRORSCREEN },
        { "a player left, on the host", [Named] {
              Named(3);
              for (int32_t i = 0; i < 3; i++)
                  AddTestUnit(i, 2 + 5 * i, 2);
              BecomeHost(0);
              gs = GAME_WATCH;
              ConnectionBroken(p[1].socket, 0);
          }, GAME_ERRORSCREEN },
        { "a player left, on a client", [Named, Receive] {
              Named(3);
              BecomeClient(2);
              gs = GAME_WATCH;
              Receive(BuildDropPlayer(1));
          }, GAME_ERRORSCREEN },
        { "victory", [Named] {
              Named(2);
              DeclareWinner(0);
          }, GAME_VICTORYSCREEN },
    };
    // Every cause of a failed join, with an address as long as the field takes, or a line typed with a
    // refused character as long and as wide as the join names it.
    for (const int error : { 0, (int)NETERR_REFUSED, (int)NETERR_UNREACHABLE, (int)NETERR_TIMEDOUT, (int)NETERR_PROTOCOL,
                             (int)NETERR_NOTSOCKET }) {
        screens.push_back({ "join failure", [error] {
                               hostaddress = error == 0 ? std::string(16, 'W') : "192.168.100.100";
                               FailJoin(error == 0 ? NETERR_BADADDRESS : error);
                           }, GAME_ERRORSCREEN });
    }
    for (const LongScreen& s : screens) {
        SCOPED_TRACE(s.name);
        Fresh(s.setup);
        const std::vector<DrawnText> drawn = Record();
        EXPECT_EQ(gs, s.state);
        Judge(s.name, drawn);
    }
}

// The error screen writes its title and its text inside a margin of the screen's sides, clear of the
// background's gold edge. Its longest: a player who left under the widest name, the notice of one who
// left abnormally, the join failure that explains the address's form at length. Every pixel the frame
// drew over the background above the "OK" button lies inside the margin, as measured on the frame the
// back end presented.
TEST_F(Readability, TheErrorScreenKeepsItsTextsInsideItsMargin)
{
    constexpr int32_t MARGIN = 24;          // from each side of the screen
    constexpr int32_t OKTOP = 525;          // where the "OK" button begins
    const struct {
        const char* title;
        const char* text;
    } errors[] = {
        { "WWWWWWWWWW has left the game.",
          "A player has abnormally left the group.  He may have encountered network difficulties, or his copy of "
          "Gorvanel terminated.\n\nGameplay may still be possible." },
        { "Couldn't Connect",
          "Gorvanel couldn't connect to the destination computer.\n192.168.100.10. is not an address: the host's "
          "address is four numbers from 0 to 255 with dots between them, as his lobby shows it." },
        { "Network Driver Error",
          "Couldn't initialize the proper network drivers.  If the problem persists, please restart Gorvanel" },
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.title);
        Fresh([&e] { ShowErrorScreen(e.title, e.text, GAME_MAINMENU); });
        const std::vector<DrawnText> drawn = Record();
        Judge(e.title, drawn);
        int width = 0, height = 0;
        const uint32_t* const frame = LastPresentedFrame(&width, &height);
        const SysSurface* const background = imgback.GetSurface();
        ASSERT_TRUE(frame);
        ASSERT_EQ(width, background->width);
        PixelRect ink = { SCREENWIDTH, OKTOP, 0, 0 };
        for (int32_t y = 0; y < OKTOP; y++)
            for (int32_t x = 0; x < width; x++)
                if (frame[y * width + x] != background->pixels[y * width + x])
                    ink = { std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1) };
        ASSERT_LT(ink.left, ink.right) << "nothing drawn";
        EXPECT_TRUE(ink.left >= MARGIN && ink.right <= SCREENWIDTH - MARGIN)
            << "drawn from " << ink.left << " to " << ink.right << ", outside the margin's " << MARGIN << " to "
            << SCREENWIDTH - MARGIN;
    }
}

} // namespace
