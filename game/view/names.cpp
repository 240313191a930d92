/*
 * Draws the current player's name and gold right-aligned in yellow in the shop's heading; returns
 * true without drawing when there are no players or currplayer is out of range (which is logged),
 * false after drawing.
 */
#include "game/view/names.h"

#include <cstddef>
#include <string>

#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/view/drawing.h"
#include "game/view/text.h"

bool DrawPlayerGold()
{
    if (p.empty())
        return true;
    if (!IsValidPlayer(currplayer)) {
        LogBadInput("ERROR: The shop heading names player " + std::to_string(currplayer) + ", who does not exist.");
        return true;
    }
    BeginText(FONT_BOARDLARGE);
    SetDCTextColour(textdc, COLOUR_YELLOW);
    DrawDCText(textdc, PlayerName(currplayer), { 5, 30, 795, 90 }, TEXT_RIGHT);
    DrawDCText(textdc, GoldText(p[currplayer].gold), { 5, 90, 795, 190 }, TEXT_RIGHT);
    EndText();
    return false;
}
