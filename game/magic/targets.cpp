/*
 * Target predicates for spells, each a check of global state that reads the target only after
 * IsUnit, InBounds or IsSquareFree has accepted it, since && stops at the first false.
 * TargetTestForKind turns a spell's numeric target kind into one of these functions through a
 * table offset by its lowest kind. A kind outside the table falls back to refusing everything.
 */
#include "game/magic/targets.h"

#include <cstddef>

#include "game/model/mapgen.h"
#include "game/model/queries.h"
#include "game/model/records.h"
#include "game/model/state.h"
#include "game/model/stats.h"

namespace {

enum : int32_t { WEAKHP = 6, WARLORDINDEX = 0 };

// Caster and target both exist and belong to the same player.
bool IsOwn(int32_t cp, int32_t a, int32_t b)
{
    // Only the target is checked for existence; the caster is represented only by its player
    // number cp.
    return IsUnit(a, b) && a == cp;
}

bool IsEnemy(int32_t cp, int32_t a, int32_t b)
{
    return IsUnit(a, b) && a != cp;
}

} // namespace

bool DefaultSpellTarget(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

bool TargetAny(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return true;
}

bool TargetOwnUnit(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    return IsOwn(cp, a, b);
}

bool TargetEnemyUnit(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    return IsEnemy(cp, a, b);
}

bool TargetNonWarlordEnemy(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    if (!IsUnit(a, b))
        return false;
    // A neutral target is accepted before the player and index tests, so its unit 0 passes, even
    // when a equals cp.
    if (p[a].neutral)
        return true;
    // Otherwise both must hold: for caster 1, a = 2 with b = 0 is refused as a warlord, and a = 1
    // is refused as the caster's own.
    return a != cp && b != WARLORDINDEX;
}

bool TargetOwnMobileUnit(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    // Reads the stored stat array rather than GetStat, so wards that lower moves do not make a
    // unit fail here.
    return IsOwn(cp, a, b) && p[a].units[b].stat[STAT_MOVES] > 0;
}

bool TargetOwnUnitTurnFlagClear(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    return IsOwn(cp, a, b) && p[a].units[b].turnflag == 0;
}

bool TargetOwnHurtUnit(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    // Compared with GetStat's life, so a ward that raises life can make a unit at full base hp
    // count as hurt.
    return IsOwn(cp, a, b) && p[a].units[b].hp < GetStat(a, b, STAT_LIFE);
}

bool TargetWeakEnemy(int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t extra)
{
    return TargetNonWarlordEnemy(cp, cu, a, b, extra) && p[a].units[b].hp < WEAKHP;
}

bool TargetEnemyWithMana(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    return IsEnemy(cp, a, b) && p[a].units[b].mana > 0;
}

bool TargetOwnNonWarlord(int32_t cp, int32_t, int32_t a, int32_t b, int32_t)
{
    return IsOwn(cp, a, b) && b != WARLORDINDEX;
}

bool TargetInnerSquare(int32_t, int32_t, int32_t x, int32_t y, int32_t)
{
    // Strict bounds also reject off-map squares; on a 10-square map only 1..8 pass on each axis.
    return x > 0 && y > 0 && x < mapsize - 1 && y < mapsize - 1;
}

bool TargetFreeTimedSquare(int32_t cp, int32_t cu, int32_t x, int32_t y, int32_t extra)
{
    return IsSquareFree(cp, cu, x, y, extra) && map[x][y].timed != 0;
}

bool TargetTimedSquare(int32_t, int32_t, int32_t x, int32_t y, int32_t)
{
    return InBounds(x, y) && map[x][y].timed != 0;
}

bool TargetFreeTreeSquare(int32_t cp, int32_t cu, int32_t x, int32_t y, int32_t extra)
{
    return IsSquareFree(cp, cu, x, y, extra) && map[x][y].terrain == TERRAIN_TREES;
}

bool TargetTreeSquare(int32_t, int32_t, int32_t x, int32_t y, int32_t)
{
    return InBounds(x, y) && map[x][y].terrain == TERRAIN_TREES;
}

bool TargetFreeTerrain2Square(int32_t cp, int32_t cu, int32_t x, int32_t y, int32_t extra)
{
    return IsSquareFree(cp, cu, x, y, extra) && map[x][y].terrain == TERRAIN_ROUGH;
}

TargetTest TargetTestForKind(int32_t kind)
{
    // Indexed by kind + 6.
    static const TargetTest tests[] = {
        TargetOwnNonWarlord,        // -6
        TargetOwnMobileUnit,        // -5
        TargetOwnUnitTurnFlagClear, // -4
        TargetEnemyWithMana,        // -3
        TargetWeakEnemy,            // -2
        TargetOwnHurtUnit,          // -1
        TargetOwnUnit,              // 0
        TargetEnemyUnit,            // 1
        TargetAny,                  // 2
        TargetNonWarlordEnemy,      // 3
        IsSquareFree,               // 4
        TargetFreeTimedSquare,      // 5
        TargetAny,                  // 6
        TargetFreeTreeSquare,       // 7
        TargetFreeTerrain2Square,   // 8
        TargetInnerSquare,          // 9
        TargetTimedSquare,          // 10
        TargetTreeSquare,           // 11
    };
    // Kind -6 maps to index 0 and kind 11 to index 17, the last of the 18 entries; kind 12 or -7
    // gets DefaultSpellTarget.
    const int32_t first = -6;
    const int32_t count = static_cast<int32_t>(sizeof tests / sizeof tests[0]);
    if (kind < first || kind >= first + count)
        return DefaultSpellTarget;
    return tests[kind - first];
}
