// Small queries on the board and the units.
#pragma once
#include <cstdint>

struct UnitRef {
    int32_t player;                     // index in p, -1 when not found
    int32_t unit;                       // index in that player's units, -1 when not found
};

bool InBounds(int32_t x, int32_t y);    // (x, y) lies on the map
bool IsValidPlayer(int32_t player);     // 0 <= player < number of records in p
bool IsUnit(int32_t player, int32_t unit); // player is valid and 0 <= unit < his number of units
// A player of the game still in it: a human whose warlord has not fallen (one still choosing his has no
// units yet). Not the neutral side, nor an index that names no record.
bool StillInGame(int32_t player);
bool IsSquareExplored(int32_t player, int32_t x, int32_t y);   // on the map and explored (player unused)
int32_t UnitIdAt(int32_t x, int32_t y); // id of the first unit on (x, y) (players, then units, in order); -1 none
UnitRef FindUnit(int32_t id);           // the unit with that id, searched in the same order; (-1, -1) none
// No unit of any player (dying ones too) stands on (x, y) and its forcefield counter is exactly 0. The
// system's free-square test: moves, deployment and the computer player call it with (any, any, x, y,
// any), and it is the spells' target test of kind 4 (the target tests' shape). Off the map: false.
bool IsSquareFree(int32_t cp, int32_t cu, int32_t x, int32_t y, int32_t extra);

// The on-move words: the mover is named as player x MOVERPLAYER + unit (word 5); word 6 is 0 for a
// real step and MOVECOSTONLY when only the step's cost is asked (the computer player weighing a step):
// then no ability changes the map or the mover.
enum : int32_t { MOVERPLAYER = 1000, MOVECOSTONLY = 1 };
