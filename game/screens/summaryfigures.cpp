/*
 * Figures for the day summary's graph pages: kills, gold mines held, and assets.
 * DaySummaryFromGame builds one row indexed by summary slot rather than by player. FigureLeader
 * names the single leader of a page. SummarySound picks a sound from the leaders of every page. A
 * player's slot is his code minus FIRSTCODE, and neutral players get none.
 */
#include "game/screens/summaryfigures.h"

#include <algorithm>

#include "game/model/mines.h"
#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/model/strids.h"
#include "game/model/strings.h"

namespace {

bool Competes(int32_t player)
{
    return IsValidPlayer(player) && !p[player].neutral && !p[player].units.empty();
}

// Any page other than kills and mines uses the assets slots, as FigureValue's default does.
int32_t* FigureSlots(DaySummaryRow& row, int32_t page)
{
    return page == PAGE_KILLS ? row.kills : page == PAGE_MINES ? row.mines : row.assets;
}

} // namespace

int32_t SummarySlot(int32_t player)
{
    if (!IsValidPlayer(player) || p[player].neutral)
        return -1;
    const int32_t number = p[player].code - FIRSTCODE;
    // For example, code FIRSTCODE + 2 gives slot 2. A code below FIRSTCODE, or one past the last
    // slot, gives -1.
    return number >= 0 && number < SUMMARYSLOTS ? number : -1;
}

int32_t UnitPrice(int32_t type)
{
    // The price is taken by type modulo TYPESPERLEVEL, so type t and type t + TYPESPERLEVEL cost
    // the same.
    return GetResNumber((uint32_t)(STR_UNITCOST + type % TYPESPERLEVEL));
}

int32_t FigureValue(int32_t player, int32_t page)
{
    if (!IsValidPlayer(player))
        return 0;
    switch (page) {
    case PAGE_KILLS:
        return p[player].kills;
    case PAGE_MINES:
        return CountMines(player);
    default: {
        // Assets are gold plus the price of every unit held: 100 gold and two units of 50 give
        // 200.
        int32_t assets = p[player].gold;
        for (const Unit& u : p[player].units)
            assets += UnitPrice(u.type);
        return assets;
    }
    }
}

DaySummaryRow DaySummaryFromGame()
{
    DaySummaryRow row;
    for (int32_t page = 0; page < GRAPHPAGES; page++)
        std::fill(FigureSlots(row, page), FigureSlots(row, page) + SUMMARYSLOTS, (int32_t)SLOT_EMPTY);
    for (size_t i = 0; i < p.size(); i++) {
        const int32_t player = (int32_t)i;
        const int32_t slot = SummarySlot(player);
        if (slot < 0)
            continue;
        for (int32_t page = 0; page < GRAPHPAGES; page++)
            FigureSlots(row, page)[slot] = p[i].units.empty() ? (int32_t)SLOT_NOUNITS : FigureValue(player, page);
    }
    return row;
}

int32_t FigureLeader(int32_t page)
{
    // best starts at -1, so a lone competitor leads even with 0. Only players who are not neutral
    // and have units compete.
    int32_t best = -1, leader = -1;
    for (size_t i = 0; i < p.size(); i++) {
        const int32_t player = (int32_t)i;
        if (!Competes(player))
            continue;
        const int32_t value = FigureValue(player, page);
        if (value > best) {
            best = value;
            leader = player;
        } else if (value == best) {
            // A tie clears the leader, but a later, higher value sets one again. Values 5, 5, 3
            // give -1, while 5, 5, 7 give the third player.
            leader = -1;
        }
    }
    return leader;
}

const char* SummarySound(int32_t local, const int32_t (&leaders)[GRAPHPAGES])
{
    bool anyleader = false;
    // Leading any page gives the good sound. Otherwise someone else leading gives the bad one, and
    // no leader at all gives the third.
    for (const int32_t leader : leaders) {
        if (leader >= 0 && leader == local)
            return ".\\Sound\\GSGoodSummary.wav";
        anyleader = anyleader || leader >= 0;
    }
    return anyleader ? ".\\Sound\\GSBadSummary.wav" : ".\\Sound\\GSConnect.wav";
}
