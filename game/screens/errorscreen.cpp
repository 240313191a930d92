#include "game/screens/errorscreen.h"

#include <utility>

#include "game/screens/states.h"
#include "game/shell/display.h"
#include "game/shell/fonts.h"
#include "game/shell/images.h"
#include "game/shell/shell.h"
#include "game/shell/sound.h"
#include "game/view/drawing.h"
#include "game/view/text.h"
#include "platform/gdi.h"

namespace {

constexpr int32_t ERRORMARGIN = 24;     // from each side of the screen to the error text

} // namespace

std::string errortitle;
std::string errortext;
int32_t aftererror = GAME_TOMAINMENU;

void ShowErrorScreen(std::string title, std::string text, const int32_t next)
{
    PlaySfx(".\\Sound\\GSError.wav");
    errortext = std::move(text);
    errortitle = std::move(title);
    // The error screen as its own next state would never let the player out: keep the one before.
    if (next != GAME_ERRORSCREEN)
        aftererror = next;
    gs = GAME_ERRORSCREEN;
}

void DrawErrorScreen()
{
    if (!candraw || !backbuffer)
        return;
    ClearBackBuffer();
    DrawSurface(0, 0, imgback);
    BeginText(FONT_BOARDLARGE);
    // A title wider than the frame (a player's long name) is drawn smaller, whole inside it.
    SelectFittingFont(FONT_BOARDLARGE, { errortitle }, SCREENWIDTH - 2 * ERRORMARGIN);
    const uint32_t titleflags = TEXT_CENTRE | TEXT_VCENTRE | TEXT_SINGLELINE;
    SetDCTextColour(textdc, MakeColour(0, 0, 0));
    DrawDCText(textdc, errortitle, PixelRect{1, 1, SCREENWIDTH + 1, 51}, titleflags);
    SetDCTextColour(textdc, MakeColour(255, 0, 0));
    DrawDCText(textdc, errortitle, PixelRect{0, 0, SCREENWIDTH, 50}, titleflags);
    SelectDCFont(textdc, fonts[FONT_MEDIUM]);
    SetDCTextColour(textdc, MakeColour(255, 255, 255));
    // Wrapped inside the background's frame, with a margin: a line the width of the screen would lie on it.
    DrawDCText(textdc, errortext, PixelRect{ERRORMARGIN, 100, SCREENWIDTH - ERRORMARGIN, 500}, TEXT_CENTRE | TEXT_WORDBREAK);
    EndText();
}
