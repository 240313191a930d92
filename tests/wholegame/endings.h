// The ways a game ends, one for each run (named on the command line): the others leave, or their
// warlords fall to the guards, one after another or the last two in one turn of the guards; or the host
// plays alone until his warlord falls. What each asks of the players: who leaves when, whose warlord
// seeks battle, whose army stays in camp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channel.h"

// Who leaves the game by the in-game menu, from the second day on: Bo, then Ann.
enum Leaving {
    LEAVE_NONE,
    LEAVE_WATCHING,     // each while another player acts
    LEAVE_HOSTTURN,     // each in the host's turn
    // Once the host's warlord fell, in Ann's next turn, which she holds: Bo, then Ann herself (so she
    // never begins a turn alone, which would win her the game).
    LEAVE_HOSTFELL,
};

enum { MAPCLOCK = 100000000 };   // ms on the host's clock when the map is made

// One way the game ends.
struct Ending {
    const char* name;
    const char* winner;                 // "": nobody wins, the game is over on the host
    Leaving leave;
    // The players whose warlords seek the guards' battle until they fall, each once the one before him
    // fell; the others' warlords keep to their camps.
    std::vector<std::string> falls;
    const char* home;                   // a player whose army stays in camp: his warlord, alone
    int firstwarlord;                   // the players choose the warlords of the list from this one on
    // How many of the clients join the first game, in table order; the others wait in the main menu
    // for the second. With none the host begins alone (F9 held).
    size_t clients = 2;
    // The last this many falls come in one turn of the guards, in any order, and the warlords fall in
    // any order (those of the list seek battle in its order; the last this many at once).
    int together = 0;
    uint32_t mapclock = MAPCLOCK;       // the host's clock when the map is made: the land played on
};

// The ending of this run, by its name; null when there is none of that name.
const Ending* FindEnding(const std::string& name);
extern const Ending* ending;

// The players whose warlords fell, in the order they fell, and the turn each was seen fallen in
// ("day.phase.holder" as the host had it).
extern std::vector<std::string> fallen;
extern std::vector<std::string> fallturns;

// The game ends with nobody's victory, every warlord fallen: the notice that it is over on every
// machine still in it.
bool EndsOver();
// The day by which the ending must have come.
int LastDay();
// Out of the game: his warlord has fallen, and his army with him (known once the warlords are chosen).
bool Out(const Peer& p);
bool KeepsHome(const Peer& p);
// Notes the warlords of the players still in the game that have fallen since the last look.
void NoteFalls(const std::vector<Peer*>& playing);
// The player's warlord seeks battle now: he is the next of the ending's falls, or one of those who
// are to fall together once the others before them fell.
bool SeeksBattle(const Peer& p);
// Who leaves when: Bo from the second day on, Ann after him, by the ending's way (see Leaving). The
// host, alone with the neutral side, is told at once that the game is won, or over.
bool LeavesNow(const Peer& p, const Probe& probe);
