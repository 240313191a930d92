/*
 * Answers board and unit questions by reading p and map directly, changing nothing. Searches run
 * players then units in index order, so UnitIdAt and FindUnit return the first match.
 */
#include "game/model/queries.h"

#include <cstddef>

#include "game/model/state.h"

bool InBounds(const int32_t x, const int32_t y)
{
    return x >= 0 && x < mapsize && y >= 0 && y < mapsize;
}

bool IsSquareExplored(int32_t, const int32_t x, const int32_t y)
{
    return InBounds(x, y) && map[x][y].explored;
}

bool IsValidPlayer(const int32_t player)
{
    return player >= 0 && static_cast<size_t>(player) < p.size();
}

bool IsUnit(const int32_t player, const int32_t unit)
{
    // IsValidPlayer is checked first, so p[player] is never indexed out of range.
    return IsValidPlayer(player) && unit >= 0 && static_cast<size_t>(unit) < p[player].units.size();
}

bool StillInGame(const int32_t player)
{
    // A warlordtype of 0 keeps a player with no units in the game, as before a warlord is chosen.
    return IsValidPlayer(player) && !p[player].neutral && (p[player].warlordtype == 0 || !p[player].units.empty());
}

int32_t UnitIdAt(const int32_t x, const int32_t y)
{
    for (const Player& player : p)
        for (const Unit& unit : player.units)
            if (unit.x == x && unit.y == y)
                return unit.id;
    return -1;
}

UnitRef FindUnit(const int32_t id)
{
    for (size_t i = 0; i < p.size(); i++)
        for (size_t u = 0; u < p[i].units.size(); u++)
            if (p[i].units[u].id == id)
                return { static_cast<int32_t>(i), static_cast<int32_t>(u) };
    return { -1, -1 };
}

bool IsSquareFree(int32_t, int32_t, const int32_t x, const int32_t y, int32_t)
{
    if (!InBounds(x, y))
        return false;
    // Every unit on the square blocks it; nothing here checks whether it is dying.
    for (const Player& player : p)
        for (const Unit& u : player.units)
            if (u.x == x && u.y == y)
                return false;
    return map[x][y].counter2 == 0;
}
