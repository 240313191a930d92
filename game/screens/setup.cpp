/*
 * Frame functions for the set-up screen states, from choosing the start money to waiting for the
 * local warlord. Each one plays the menu song, draws its screen and hands the game work to the
 * matching step of setupsteps. Each returns false, so the frame loop goes on to read Esc and run
 * any computer turn after it. Progress shows as a percentage and as a strip of the world picture
 * revealed from the left. The map search fills the left half of that strip, and the host's sending
 * fills the right half.
 */
#include "game/screens/setup.h"

#include <algorithm>
#include <string>

#include "game/model/mapgen.h"
#include "game/model/state.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/net/lobby.h"
#include "game/screens/buttons.h"
#include "game/screens/callbacks.h"
#include "game/screens/frontlook.h"
#include "game/screens/setupsteps.h"
#include "game/screens/states.h"
#include "game/screens/warlord.h"
#include "game/shell/display.h"
#include "game/shell/fonts.h"
#include "game/shell/images.h"
#include "game/shell/music.h"
#include "game/view/drawing.h"
#include "game/view/feed.h"
#include "game/view/graph.h"
#include "game/view/header.h"
#include "game/view/text.h"

namespace {

// The money buttons pass fifths of the sum and show five times that. For k = 0 to 4 the fifths are
// 120, 135, 150, 165 and 180, so the buttons read $600, $675, $750, $825 and $900.
enum : int32_t { MONEYCHOICES = 5, FIRSTFIFTHS = 120, FIFTHSSTEP = 15 };
// The world picture is drawn as a rectangle 450 wide and 325 tall, placed at (175, 50).
enum : int32_t { WORLDX = 175, WORLDY = 50, WORLDWIDTH = 450, WORLDHEIGHT = 325 };

// The screen of the map's making: the back picture, a heading with its figure and the start gold.
void DrawSetupScreen(const std::string& heading)
{
    DrawSurface(0, 0, imgback);
    BeginText(FONT_BOARDLARGE);
    DrawTextBox(0, 500, 800, 50, heading, COLOUR_WHITE, FORMAT_CENTREDLINE);
    SelectDCFont(textdc, fonts[FONT_MEDIUM]);
    DrawTextBox(0, 550, 800, 50, "Starting Gold: $" + std::to_string(startgold), COLOUR_WHITE, FORMAT_CENTREDLINE);
    EndText();
}

// The world picture revealed from the left, over its faded form, as the map is made and sent.
void DrawWorld(int32_t revealed)
{
    DrawSurface(WORLDX, WORLDY, imgworldfade);
    // The clamp keeps the revealed part between nothing and the whole picture, so a count past its
    // end still shows the full width.
    const int32_t width = std::clamp<int32_t>(revealed, 0, WORLDWIDTH);
    BltFastKeyed(WORLDX, WORLDY, imgworld.GetSurface(), { 0, 0, width, WORLDHEIGHT });
}

// Gives a whole percentage, rounded down and held between 0 and 100. A whole of 0 counts as 1, so
// there is no division by zero. For example, part 3 of 8 gives 300 / 8 = 37, shown as "37%". The
// product is taken in 64 bits.
std::string Percent(int64_t part, int64_t whole)
{
    return std::to_string(std::clamp<int64_t>(part * 100 / std::max<int64_t>(whole, 1), 0, 100)) + "%";
}

// Both neutral-side states show the whole world picture and end the frame here.
void DrawNeutralsScreen()
{
    DrawSetupScreen("Creating Neutral Units...");
    DrawSurface(WORLDX, WORLDY, imgworld);
    EndFrame();
}

} // namespace

bool SelectMoneyFrame()
{
    PlaySong(SONG_MENU);
    DrawSurface(0, 0, imgback);
    BeginText(FONT_BOARDLARGE);
    DrawTextBox(0, 0, 800, 50, "Select Starting Money", COLOUR_WHITE, FORMAT_CENTREDLINE);
    EndText();
    for (int32_t k = 0; k < MONEYCHOICES; k++) {
        const int32_t fifths = FIRSTFIFTHS + FIFTHSSTEP * k;
        std::string sum = "$";      // appended, not "$" + ...: GCC 12 misreads that as an overlap
        sum += std::to_string(fifths * 5);
        DrawTextButton(300, 100 + 100 * k, sum, SetStartMoney, fifths, 0, buttonstates[BUTTON_MONEY + k], 1);
    }
    EndFrame();
    return false;
}

bool CreateMapFrame()
{
    PlaySong(SONG_MENU);
    // A search-tries resource of 0 or less still gives a limit of 1.
    const int32_t limit = std::max(GetResNumber(STR_MAPSEARCHTRIES), 1);
    DrawSetupScreen("Creating Map: " + Percent(mapattempts, limit));
    // The search reveals only the left half. With a limit of 40, 20 attempts give 20 * 225 / 40 =
    // 112 pixels.
    DrawWorld((int32_t)std::min<int64_t>((int64_t)mapattempts * (WORLDWIDTH / 2) / limit, WORLDWIDTH));
    EndFrame();
    CreateMapStep();
    return false;
}

bool SendMapFrame()
{
    daysummary.clear();
    messages.clear();
    PlaySong(SONG_MENU);
    const int32_t size = std::max(mapsize, 1);
    DrawSetupScreen((ishost ? "Sending Map: " : "Downloading Map: ") + Percent(mapattempts, size));
    // The host's half follows the search's; a client's row count comes from the wire, so it is held
    // to the picture.
    if (imgworldfade.IsCreated())
        DrawWorld(ishost ? (int32_t)((int64_t)mapattempts * (WORLDWIDTH / 2) / size + WORLDWIDTH / 2)
                         : (int32_t)((int64_t)mapattempts * WORLDWIDTH / size));
    SendMapStep();
    EndFrame();
    return false;
}

bool CreateNeutralsFrame()
{
    PlaySong(SONG_MENU);
    DrawNeutralsScreen();
    CreateNeutralsStep();
    return false;
}

bool PlaceNeutralsFrame()
{
    // This clears the shopper count on every machine, while the step clears it only on the host.
    shoppers = 0;
    PlaySong(SONG_MENU);
    DrawNeutralsScreen();
    PlaceNeutralsStep();
    return false;
}

bool PreWarlordFrame()
{
    PlaySong(SONG_MENU);
    PreWarlordStep();
    return false;
}

bool SelectWarlordFrame()
{
    PlaySong(SONG_MENU);
    ClearAndDrawBackdrop(imgnewback);
    DrawWarlordSelection();
    DrawSelectWarlordButton();
    EndFrame();
    return false;
}

// Nothing is drawn in this state; the step moves on to the shop once the local warlord has a unit.
bool WaitServerFrame()
{
    WaitForServer();
    WaitServerStep();
    return false;
}
