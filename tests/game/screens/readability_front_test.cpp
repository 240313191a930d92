// Every text of the front screens reads clearly where it is drawn (readabilitytest.h): each screen
// brought to a typical frame, the help book's pages, and the checks themselves seeing what they are for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/model/mapgen.h"
#include "game/model/names.h"
#include "game/model/state.h"
#include "game/net/link.h"
#include "game/net/lobby.h"
#include "game/screens/errorscreen.h"
#include "game/screens/help.h"
#include "game/screens/menu.h"
#include "game/screens/states.h"
#include "game/shell/display.h"
#include "game/shell/images.h"
#include "game/view/feed.h"
#include "game/view/frames.h"
#include "platform/gdi.h"
#include "tests/game/screens/readabilitytest.h"
#include "tests/game/support/world.h"
#include "tests/readability/readability.h"

namespace {

// Brings each front screen to a typical frame and checks that every text drawn in it reads
// clearly, then opens the help book and checks two of its tabs, and finally draws a faint text and
// a text across the background's gold frame by hand to prove the checks catch both. Each screen's
// setup runs through Fresh, which rebuilds the fixture before it, so the globals one entry sets
// (gs, players, addresses, feed messages) never reach the next.
struct FrontScreen {
    const char* name;
    std::function<void()> setup;
};

TEST_F(Readability, TheFrontScreens)
{
    // Each setup only sets globals and calls the game's own entry points; the frame loop inside
    // Fresh and Check draws the screen from them.
    const FrontScreen screens[] = {
        { "intro", [this] { Frames(60); } },
        { "name", [] { gs = GAME_ENTERNAME; playername = "Morwen"; } },
        { "menu", [] {
              gs = GAME_MAINMENU;
              versiontext = "Version 1.0.0.0";
              localaddress = "192.168.100.200";
          } },
        { "money", [] { MakeWorld(2, 0, false); gs = GAME_SELECTMONEY; } },
        { "join", [] { gs = GAME_JOIN; hostaddress = "192.168.100.200"; } },
        { "lobby", [] {
              MakeWorld(3, 0, false);
              SetPlayerName(p[0], "Hal");
              SetPlayerName(p[1], "Ann");
              SetPlayerName(p[2], "Bo");
              hostaddress = "192.168.1.20";
              messages.push_back(FeedMessage{ "Ann: Hello from Ann", playercolours[1], 0 });
              gs = GAME_ENTERLOBBY;
          } },
        { "map transfer", [] {
              MakeWorld(2, 30, false);
              BecomeClient(1);
              startgold = 750;
              gs = GAME_SENDMAP;
              mapattempts = 18;
          } },
        { "error", [] { ShowErrorScreen("Connection Lost", "The host closed the connection.", GAME_MAINMENU); } },
        { "credits", [] { gs = GAME_CREDITS; framecount = 40; } },
        { "help", [] { gs = GAME_HELPOPEN; } },
        { "quit", [] { gs = GAME_QUIT; } },
        { "update", [] { gs = GAME_UPDATE; } },
    };
    for (const FrontScreen& s : screens) {
        SCOPED_TRACE(s.name);
        // Without the rebuild in Fresh, a later screen would start from the state the previous one
        // left, such as its players or its feed lines.
        Fresh(s.setup);
        Check(s.name);
    }
}

TEST_F(Readability, TheHelpPages)
{
    gs = GAME_HELPOPEN;
    Park();
    Frames(2);
    Check("help basics");
    for (const int tab : { 1, 5 }) {
        // Aims at the vertical middle of tab row number tab, counting rows of helptabheight from y
        // = 60, so tabs 1 and 5 pick the second and the sixth row.
        Click(90, 60 + tab * helptabheight + helptabheight / 2);
        Frames(1);
        Click(720, 520);
        Frames(1);
        // Moves the mouse away from every button, so the checked frame shows the normal look
        // rather than a hovered one.
        Park();
        Frames(1);
        Check("help tab " + std::to_string(tab));
    }
}

TEST_F(Readability, TheCheckSeesAFaintTextAndATextOnAFrame)
{
    // The checks themselves: grey on grey is faint; a word on the background's gold frame crosses it.
    std::vector<DrawnText> drawn;
    // Starts collecting every text drawn into drawn; the nullptr call below stops it before drawn
    // is read, so the two DrawDCText calls are all it holds.
    RecordDrawnText(&drawn);
    ClearBackBuffer();
    DrawSurface(0, 0, imgback);
    GdiDC* const dc = OpenSurfaceDC(backbuffer);
    SetDCBackMode(dc, BACK_TRANSPARENT);
    SetDCTextColour(dc, MakeColour(255, 255, 255));
    // The rectangle starts at y = -6 and TEXT_NOCLIP lets glyphs draw outside it, which puts the
    // line over the frame along the top of imgback.
    DrawDCText(dc, "On the frame", { 0, -6, 800, 30 }, TEXT_CENTRE | TEXT_NOCLIP);
    const PixelRect grey = { 300, 300, 500, 340 };
    // Text 0x707070 on 0x606060 gives about 1.27:1 by the usual relative-luminance ratio, far
    // under any readable goal.
    FillSurface(backbuffer, &grey, 0x606060);
    SetDCTextColour(dc, MakeColour(0x70, 0x70, 0x70));
    DrawDCText(dc, "Faint", grey, TEXT_CENTRE);
    CloseDC(dc);
    RecordDrawnText(nullptr);
    ASSERT_EQ(drawn.size(), 2u);
    const std::vector<std::string> faint = FaintTexts(drawn, Goal);
    // Exactly one faint report must name 'Faint'; a second one, or none, means the check misjudges
    // it.
    EXPECT_EQ(std::count_if(faint.begin(), faint.end(), [](const std::string& f) { return f.find("'Faint'") != std::string::npos; }), 1);
    EXPECT_EQ(TextsOnFrames(drawn, backbuffer, imgback.GetSurface(), framecolours, 0, 0).size(), 1u);
}

} // namespace
