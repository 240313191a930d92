/*
 * Draws the main menu's star and runs its eight icon buttons. DoSoundButton is called for each
 * icon on each frame. It tracks hover and press in menuhover and menupressed, plays a sound on
 * entering and on pressing, and calls the callback when the press is let go over the same icon.
 * Under a lit icon it first fills the octagon and that icon's arrow. All polygons are drawn on the
 * text DC between BeginText and EndText.
 */
#include "game/view/menustar.h"

#include <string>

#include "game/shell/gdiobjects.h"
#include "game/shell/images.h"
#include "game/shell/input.h"
#include "game/shell/sound.h"
#include "game/view/drawing.h"
#include "game/view/pointer.h"

// The values are exact, including the three arrow corners a pixel off the star's own points.
const GdiPoint menustar[8] = { { 400, 127 }, { 541, 464 }, { 202, 324 }, { 541, 185 },
                               { 398, 522 }, { 260, 183 }, { 597, 327 }, { 260, 466 } };
// Filled together with each lit arrow, so the centre lights up with whichever icon is hovered.
const GdiPoint menucentre[8] = { { 400, 244 }, { 458, 268 }, { 482, 324 }, { 456, 385 },
                                 { 403, 407 }, { 341, 381 }, { 318, 325 }, { 343, 267 } };
// Indexed like menuiconpos: icon 0's triangle points at (400,127), the star's top point, below the
// top icon.
const GdiPoint menuarrows[MENUICONS][3] = {
    { { 400, 127 }, { 458, 268 }, { 343, 267 } }, { { 260, 183 }, { 400, 244 }, { 318, 325 } },
    { { 400, 244 }, { 541, 185 }, { 482, 324 } }, { { 318, 325 }, { 403, 407 }, { 260, 466 } },
    { { 403, 407 }, { 482, 324 }, { 540, 464 } }, { { 341, 381 }, { 456, 385 }, { 398, 522 } },
    { { 459, 268 }, { 456, 385 }, { 597, 327 } }, { { 343, 267 }, { 340, 381 }, { 202, 324 } },
};
// At 100 by 50, icon 0 spans (350,75) to (450,125), centred on x 400 above the star's top point.
const GdiPoint menuiconpos[MENUICONS] = { { 350, 75 }, { 206, 131 }, { 495, 131 }, { 206, 469 },
                                          { 495, 469 }, { 350, 525 }, { 602, 302 }, { 98, 299 } };
uint8_t menuhover[MENUICONS] = {};
uint8_t menupressed[MENUICONS] = {};

namespace {

// Guards every array index by icon and logs a bad one.
bool IsIcon(const int32_t icon)
{
    if (icon >= 0 && icon < MENUICONS)
        return true;
    LogBadInput("ERROR: There is no menu icon " + std::to_string(icon) + ".");
    return false;
}

} // namespace

bool DrawArrowPolygon(const int32_t icon)
{
    if (!IsIcon(icon))
        return false;
    // The pen is null, so the navy fills have no outline.
    BeginText(FONT_BOARDLARGE);
    SelectDCPen(textdc, StockPen(STOCK_NULLPEN));
    SelectDCBrush(textdc, navybrush);
    DrawPolygon(textdc, menucentre, 8);
    DrawPolygon(textdc, menuarrows[icon], 3);
    EndText();
    return false;
}

bool DrawPolygonFrame()
{
    // The brush is null, so only the yellow outline is drawn.
    BeginText(FONT_BOARDLARGE);
    SelectDCPen(textdc, yellowpen);
    SelectDCBrush(textdc, StockBrush(STOCK_NULLBRUSH));
    DrawPolygon(textdc, menustar, 8);
    EndText();
    return false;
}

bool DoSoundButton(const int32_t icon, const ButtonCallback callback, const int32_t a, const int32_t b)
{
    if (!IsIcon(icon))
        return false;
    const int32_t x = menuiconpos[icon].x;
    const int32_t y = menuiconpos[icon].y;
    // Away from the icon, the odd cell (unlit) is drawn and hover and press are both cleared, so
    // leaving while the button is held cancels the click.
    if (!MouseOn({ x, y, x + MENUICONWIDTH, y + MENUICONHEIGHT })) {
        DrawSheetCell(x, y, 2 * icon + 1, imgmenuicons, MENUICONWIDTH, MENUICONHEIGHT, 2);
        menuhover[icon] = 0;
        menupressed[icon] = 0;
        return false;
    }
    // The hover sound plays once on entry, not on every frame.
    if (!menuhover[icon]) {
        menuhover[icon] = 1;
        PlaySfx(".\\Sound\\GSButton.wav");
    }
    // The arrow goes down first so the icon cell is drawn over it.
    DrawArrowPolygon(icon);
    DrawSheetCell(x, y, 2 * icon, imgmenuicons, MENUICONWIDTH, MENUICONHEIGHT, 2);
    // While held, the press sound plays once and the call returns false on every frame until
    // release.
    if (LeftButtonDown()) {
        if (!menupressed[icon]) {
            menupressed[icon] = 1;
            PlaySfx(".\\Sound\\GSOK.wav");
        }
        return false;
    }
    // A release over the icon with no press recorded, such as one that began elsewhere, does
    // nothing.
    if (!menupressed[icon])
        return false;
    // The press is cleared before the callback, whose result is ignored; true comes back even with
    // a null callback.
    menupressed[icon] = 0;
    if (callback)
        callback(a, b);
    return true;
}

void ForgetMenuPresses()
{
    // Clears only the presses; hover stays, so no entry sound repeats.
    for (uint8_t& pressed : menupressed)
        pressed = 0;
}
