/*
 * Plays a spell effect over a board square or over a unit, one sheet cell per frame, each frame a
 * full redraw of the play screen. Animate picks the square through TargetSquare and gives up when
 * drawing is off, the app is inactive, or the square cannot be shown. It then steps the cell
 * forwards or backwards by ANIMCELLSTEP for ANIMFRAMES frames. It ends with one of two close
 * routines, which flip a screen without the effect and prepare the next back buffer. The two
 * public calls differ only in drawing the cell whole or stretched and clipped.
 */
#include "game/view/animate.h"

#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/shell/display.h"
#include "game/shell/images.h"
#include "game/shell/shell.h"
#include "game/view/board.h"
#include "game/view/drawing.h"
#include "game/view/feed.h"
#include "game/view/geometry.h"
#include "game/view/header.h"
#include "game/view/minimap.h"
#include "game/view/unitpanel.h"
#include "platform/clock.h"

namespace {

// Kinds up to UNITKINDS make a and b a player and a unit; higher kinds make them a square. A
// clipped effect is drawn 120 px square and placed 40 px up and left of the square's corner, so it
// overhangs the square.
enum : int32_t { UNITKINDS = 3, CLIPPEDSIZE = 120, CLIPPEDINSET = 40 };

struct Target {
    int32_t x, y;
};

// Where the animation plays: a unit's square (kind 3 or less) or the square itself; false when the
// unit does not exist.
bool TargetSquare(const int32_t a, const int32_t b, const int32_t kind, Target* at)
{
    // Kind 4 with a=10 and b=7 targets square (10,7) with no check here; Animate tests whether it
    // is explored on every frame.
    if (kind > UNITKINDS) {
        *at = { a, b };
        return true;
    }
    // IsUnit must pass before p[a].units[b] is read.
    if (!IsUnit(a, b))
        return false;
    *at = { p[a].units[b].x, p[a].units[b].y };
    return true;
}

bool Explored(const Target& at)
{
    return InBounds(at.x, at.y) && map[at.x][at.y].explored;
}

void DrawFrame(const Target& at, const int32_t cell, const bool clipped)
{
    // Each frame draws the board, the effect, the border, the panel, the minimap when on and the
    // feed, then flips and sleeps, so the whole animation blocks for ANIMFRAMES times ANIMFRAMEMS.
    const int32_t local = YouToInt();
    ClearAndDrawBoard(0, local);
    const ScreenPoint px = SquareToScreen(at.x, at.y);
    if (clipped)
        DrawTileClipped(px.x - CLIPPEDINSET, px.y - CLIPPEDINSET, cell, imgspellanim, CLIPPEDSIZE);
    else
        DrawSheetIcon(px.x, px.y, cell, imgspellanim);
    DrawScreenBorder();
    DrawUnitPanel(currplayer, currunit);
    if (minimapon)
        DrawMinimap();
    DrawMessageFeed(local);
    FlipScreen();
    SleepMs(ANIMFRAMEMS);
}

// The play screen again without the effect, shown; then the next back buffer prepared.
void CloseSquareAnimation()
{
    // The clean screen is flipped first; the back buffer is then redrawn with the minimap, the
    // feed and the border for the frames that follow.
    const int32_t local = YouToInt();
    ClearAndDrawBoard(0, local);
    DrawScreenBorder();
    DrawUnitPanel(currplayer, currunit);
    FlipScreen();
    ClearAndDrawBoard(0, local);
    if (minimapon)
        DrawMinimap();
    DrawMessageFeed(local);
    DrawScreenBorder();
}

// The shown frame here includes the minimap and the feed; the board prepared after the flip is
// drawn for currplayer, not for the local player.
void CloseUnitAnimation()
{
    const int32_t local = YouToInt();
    ClearAndDrawBoard(0, local);
    if (minimapon)
        DrawMinimap();
    DrawScreenBorder();
    DrawUnitPanel(currplayer, currunit);
    DrawMessageFeed(local);
    FlipScreen();
    ClearAndDrawBoard(0, currplayer);
    DrawScreenBorder();
}

bool Animate(const int32_t a, const int32_t b, const int32_t kind, const int32_t first, const uint8_t reverse,
             const bool clipped)
{
    // Every path returns false, a finished animation included, so callers cannot tell from the
    // result whether it played.
    if (!candraw || !appactive)
        return false;
    Target at;
    if (!TargetSquare(a, b, kind, &at))
        return false;
    // For a unit, being explored and on screen is checked once before the loop; for a square,
    // exploration is checked on every frame.
    const bool onunit = kind <= UNITKINDS;
    if (onunit) {
        const ScreenPoint corner = SquareToScreen(at.x, at.y);
        if (!Explored(at) || !IsOnBoard(corner.x, corner.y))
            return false;
    }
    // With a step of 2, 5 frames and first 10, reverse plays cells 18, 16, 14, 12, 10, the forward
    // cells in the opposite order.
    const int32_t step = reverse ? -ANIMCELLSTEP : ANIMCELLSTEP;
    int32_t cell = reverse ? first + ANIMCELLSTEP * (ANIMFRAMES - 1) : first;
    for (int32_t frame = 0; frame < ANIMFRAMES; frame++, cell += step) {
        // The unit's square is read again on every frame so a moving unit is followed; the result
        // is ignored, so a unit that disappears leaves the last square in use.
        if (onunit)
            TargetSquare(a, b, kind, &at);
        else if (!Explored(at))
            return false;
        DrawFrame(at, cell, clipped);
    }
    if (onunit)
        CloseUnitAnimation();
    else
        CloseSquareAnimation();
    return false;
}

} // namespace

// Draws the whole sheet cell at the square's corner.
bool AnimateOnUnit(const int32_t a, const int32_t b, const int32_t kind, const int32_t first, const uint8_t reverse)
{
    return Animate(a, b, kind, first, reverse, false);
}

// Draws the cell stretched to CLIPPEDSIZE and clipped, around the square.
bool AnimateOnUnitClipped(const int32_t a, const int32_t b, const int32_t kind, const int32_t first,
                          const uint8_t reverse)
{
    return Animate(a, b, kind, first, reverse, true);
}
