/*
 * Places neutral guards round the gold mines and wakes camps near a fresh deployment.
 * GuardNextMine advances the shared campcounter, draws a point budget for the first mine on
 * minelist and calls PlaceGuard until the budget or the passes run out. PlaceGuard reads
 * campcounter as the guard's group and returns what it spent, and GuardNextMine takes that off the
 * budget. The mine leaves the list only after its guards are placed.
 */
#include "game/model/camps.h"

#include <algorithm>

#include "game/model/catalogue.h"
#include "game/model/mines.h"
#include "game/model/queries.h"
#include "game/model/setup.h"
#include "game/model/sight.h"
#include "game/model/state.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/model/upgrade.h"
#include "game/shell/debuglog.h"
#include "platform/random.h"

int32_t campcounter = 0;

namespace {

// Retry bounds: passes per mine, type draws and square draws per guard. UPGRADECHANCE makes one
// affordable guard in four, on average, an upgraded one.
enum { GUARDPASSES = 500, TYPEDRAWS = 500, SQUARETRIES = 10, UPGRADECHANCE = 4 };
enum { FIRSTCAMP = 1, LASTCAMP = 254 };     // camp 0 is "no camp", 0xFF a unit of none

} // namespace

int32_t PlaceGuard(int32_t neutral, int32_t mx, int32_t my, int32_t budget, int32_t cap)
{
    // Worked example: budget 7 and cap 5 give Random() % 5 + 2, a value from 2 to 6. Budget and
    // cap must be positive for the modulo, which GuardNextMine ensures.
    const int32_t points = Random() % std::min(budget, cap) + 2;
    int32_t k = -1;
    for (int32_t draw = 0; draw < TYPEDRAWS && k < 0; draw++) {
        // An empty list still divides by 1, and pick 0 then fails the size check, so k stays -1.
        const int32_t pick = Random() % std::max<int32_t>((int32_t)neutralpoints.size(), 1);
        if (pick < (int32_t)neutralpoints.size() && neutralpoints[pick].points == points)
            k = pick;
    }
    if (k < 0)
        return 0;
    int32_t x = -1, y = -1;
    bool found = false;
    for (int32_t tries = 0; tries < SQUARETRIES && !found; tries++) {
        // Each coordinate is the mine's plus 1, 0 or -1, so each draw picks one of the nine
        // squares centred on the mine.
        x = mx + 1 - Random() % 3;
        y = my + 1 - Random() % 3;
        found = InBounds(x, y) && IsSquareFree(0, 0, x, y, 0);
    }
    if (!found)
        return 0;
    const int32_t u = CreateUnitAndPost(neutral, x, y, neutralpoints[k].type, 0);
    // A negative u means no unit was made; the points below are counted as spent all the same.
    if (u >= 0) {
        p[neutral].units[u].group = (uint8_t)campcounter;
        p[neutral].units[u].alerted = 0;
    }
    // Worked example: budget 5 with points 3 gives 2 < 3, so the guard is never upgraded and 3 is
    // returned. Budget 8 with points 3 has one draw in four return 6.
    if (budget - points < points || Random() % UPGRADECHANCE != 0)
        return points;
    if (u >= 0)
        QueueUpgrade(neutral, u);
    return 2 * points;
}

bool GuardNextMine()
{
    // Wraps from 254 back to 1, so the number fits the uint8_t group field and never takes 0 or
    // 0xFF.
    campcounter = campcounter >= LASTCAMP ? FIRSTCAMP : campcounter + 1;
    const int32_t neutral = (int32_t)p.size() - 1;
    if (minelist.empty() || neutral < 0 || !p[neutral].neutral)
        return false;
    const MineSquare mine = minelist.front();
    debuglog << "There are " << minelist.size() << " mines left.\n";
    // The max with 1 keeps a zero or negative range from dividing by zero; the random part is then
    // 0.
    int32_t budget = GetResNumber(STR_NEUTRALBUDGET) + Random() % std::max(GetResNumber(STR_NEUTRALBUDGETRANGE), 1);
    debuglog << "Total sum of units: " << budget << '\n';
    const int32_t cap = std::max(GetResNumber(STR_NEUTRALUNITCAP), 1);
    // A pass that places nothing spends nothing, so GUARDPASSES alone ends the loop when no type
    // or square can be found.
    for (int32_t pass = 0; pass < GUARDPASSES && budget > 0; pass++) {
        const int32_t spent = PlaceGuard(neutral, mine.x, mine.y, budget, cap);
        if (spent == 0)
            continue;
        budget -= spent;
        debuglog << "##Total is now " << budget << '\n';
    }
    minelist.erase(minelist.begin());
    return true;
}

void AlertCampsRoundDeployment(int32_t x, int32_t y)
{
    const UnitRef there = FindUnit(UnitIdAt(x, y));
    if (there.player >= 0)
        WakeCamp(there.player, there.unit);
    // The third column is AlertCamps' third argument: 10 for the four orthogonal squares, 6 for
    // the diagonals.
    const int32_t near[8][3] = {{1, 0, 10}, {-1, 0, 10}, {0, 1, 10}, {0, -1, 10},
                                {1, 1, 6},  {-1, 1, 6},  {1, -1, 6}, {-1, -1, 6}};
    for (const auto& n : near)
        AlertCamps(x + n[0], y + n[1], n[2]);
}
