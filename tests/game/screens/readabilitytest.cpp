/*
 * Judges the texts a recorded frame drew: each must meet its contrast goal and keep off other
 * texts, the screen's edges and the frame colours of three background pictures. Check repeats the
 * judgement for every button caption with the mouse over it. Fresh rebuilds the whole fixture
 * before a screen is set up, so each judged screen starts from SetUp's globals.
 */
#include "tests/game/screens/readabilitytest.h"

#include <algorithm>

#include "game/model/players.h"
#include "game/model/state.h"
#include "game/screens/buttons.h"
#include "game/shell/display.h"
#include "game/shell/images.h"
#include "game/view/geometry.h"
#include "tests/readability/readability.h"

const std::vector<uint32_t> Readability::framecolours = { 0xD4A848, 0xFAE6A8, 0x6E4C16, 0x7A1A16 };
const std::vector<uint32_t> Readability::pagecolours = { 0xA08048, 0xC8A870 };

bool Readability::IsCaption(const DrawnText& t)
{
    // A caption is recognised only by size: a text whose rect is exactly one button wide and high;
    // a text of any other size gets the ordinary goal.
    return t.rect.right - t.rect.left == BUTTONWIDTH && t.rect.bottom - t.rect.top == BUTTONHEIGHT;
}

double Readability::Goal(const DrawnText& t)
{
    return ContrastGoal(t, IsCaption(t));
}

std::vector<std::string> Readability::TextsOnUnits(const std::vector<DrawnText>& drawn)
{
    std::vector<std::string> onunits;
    for (const DrawnText& t : drawn) {
        if (t.surface != backbuffer)
            continue;
        int32_t bright = 0;
        for (const Player& player : p)
            for (const Unit& u : player.units) {
                const ScreenPoint at = SquareToScreen(u.x, u.y);
                // The loops cover only where the text's ink box and the unit's square overlap, so
                // a unit the text does not touch adds nothing to the count.
                for (int32_t y = std::max(t.ink.top, at.y); y < std::min(t.ink.bottom, at.y + SQUARESIZE); y++)
                    for (int32_t x = std::max(t.ink.left, at.x); x < std::min(t.ink.right, at.x + SQUARESIZE); x++) {
                        // under holds the ink box row by row; with ink from (100, 50) to (140,
                        // 60), the pixel at (105, 52) is entry 2 * 40 + 5 = 85.
                        const uint32_t pixel = t.under[(size_t)(y - t.ink.top) * (t.ink.right - t.ink.left) + x - t.ink.left];
                        bright += (pixel >> 16 & 255) > 0x40 || (pixel >> 8 & 255) > 0x40 || (pixel & 255) > 0x40;
                    }
            }
        if (bright)
            onunits.push_back("'" + t.text + "' on " + std::to_string(bright) + " bright pixels of units");
    }
    return onunits;
}

void Readability::Check(const std::string& screen)
{
    const std::vector<DrawnText> drawn = Record();
    Judge(screen, drawn);
    for (const DrawnText& t : drawn) {
        if (!IsCaption(t) || t.surface != backbuffer)
            continue;
        // Moving to the centre of the caption's rect hovers its button; the mouse stays over the
        // last caption when the loop ends.
        MoveTo((t.rect.left + t.rect.right) / 2, (t.rect.top + t.rect.bottom) / 2);
        std::vector<DrawnText> hovered;
        // Only this caption's copies in the hovered frame are judged, so the frame's other texts
        // are not reported a second time.
        for (DrawnText& h : Record())
            if (h.text == t.text)
                hovered.push_back(std::move(h));
        Judge(screen + " hovering '" + t.text + "'", hovered);
    }
}

void Readability::Fresh(const std::function<void()>& setup)
{
    // TearDown before SetUp restarts the platform and the globals, so the new screen starts from
    // SetUp's values rather than the previous screen's.
    TearDown();
    SetUp();
    setup();
    Park();
    Frames(3);
}

void Readability::Judge(const std::string& screen, const std::vector<DrawnText>& drawn)
{
    EXPECT_FALSE(drawn.empty()) << screen;
    for (const std::string& faint : FaintTexts(drawn, Goal))
        ADD_FAILURE() << screen << ": faint " << faint;
    for (const std::string& overlap : OverlappingTexts(drawn, backbuffer))
        ADD_FAILURE() << screen << ": " << overlap;
    for (const std::string& atedge : TextsAtTheEdge(drawn, backbuffer, SCREENMARGIN))
        ADD_FAILURE() << screen << ": " << atedge;
    const struct {
        const Surface& picture;
        const std::vector<uint32_t>& colours;
        int32_t x, y;
    } backgrounds[] = { { imgback, framecolours, 0, 0 }, { imgshop, framecolours, 5, 30 }, { imghelp, pagecolours, 0, 0 } };
    for (const auto& b : backgrounds)
        for (const std::string& crossing : TextsOnFrames(drawn, backbuffer, b.picture.GetSurface(), b.colours, b.x, b.y))
            ADD_FAILURE() << screen << ": " << crossing;
}
