#include "endings.h"

#include <algorithm>
#include <iostream>

namespace {

// The day by which each ending must have come: the players who leave do so on the second day; a
// warlord that seeks battle takes longer to fall.
enum { LASTDAYLEAVING = 6, LASTDAYFALLING = 30 };

const Ending endings[] = {
    {"rivalsleave", "Hal", LEAVE_WATCHING, {}, "", 0},
    // The host keeps the warlord that heals: the guards near his camp could take another.
    {"hostwins", "Hal", LEAVE_NONE, {"Ann", "Bo"}, "Hal", 2},
    // Bo wins while the host has long been out of the game.
    {"hostout", "Bo", LEAVE_NONE, {"Hal", "Ann"}, "", 0},
    // Bo wins as the host's last army falls.
    {"hostlast", "Bo", LEAVE_NONE, {"Ann", "Hal"}, "", 0},
    // Both rivals leave while the host plays his turn: he wins before he ends it.
    {"hostturn", "Hal", LEAVE_HOSTTURN, {}, "", 0},
    // The host's warlord falls; then Bo and Ann leave in her turn: the game is over on the host.
    {"hostfell", "", LEAVE_HOSTFELL, {"Hal"}, "", 0},
    // A game alone whose warlord falls to the guards: it is over at once.
    {"alone", "", LEAVE_NONE, {"Hal"}, "", 0, 0},
    // The host's warlord seeks the guards, the others keep to their camps, where the guards come for
    // them: Ann's falls, then the host's and Bo's in one turn of the guards, and it is over for all.
    {"together", "", LEAVE_NONE, {"Hal", "Ann", "Bo"}, "", 0, 2, 2, 100450000u},
};

} // namespace

const Ending* ending = nullptr;
std::vector<std::string> fallen;
std::vector<std::string> fallturns;

const Ending* FindEnding(const std::string& name)
{
    for (const Ending& e : endings)
        if (name == e.name)
            return &e;
    return nullptr;
}

bool EndsOver()
{
    return !*ending->winner && ending->leave == LEAVE_NONE;
}

int LastDay()
{
    return ending->leave != LEAVE_NONE && ending->falls.empty() ? LASTDAYLEAVING : LASTDAYFALLING;
}

bool Out(const Peer& p)
{
    return p.last.Num("units", 1) == 0;
}

bool KeepsHome(const Peer& p)
{
    return p.name == ending->home;
}

void NoteFalls(const std::vector<Peer*>& playing)
{
    for (const Peer* p : playing)
        if (Out(*p) && std::find(fallen.begin(), fallen.end(), p->name) == fallen.end()) {
            const Probe& host = Host().last;
            std::cout << p->name << "'s warlord fell on day " << p->last.Num("day") << ", phase " << host.Text("phase")
                      << ", in the turn of player " << host.Text("holder") << std::endl;
            fallen.push_back(p->name);
            fallturns.push_back(host.Text("day") + "." + host.Text("phase") + "." + host.Text("holder"));
        }
}

bool SeeksBattle(const Peer& p)
{
    const size_t group = ending->falls.size() - (size_t)ending->together;
    for (size_t i = 0; i < ending->falls.size(); i++) {
        const std::string& name = ending->falls[i];
        if (name == p.name)
            return true;
        if (!Out(Named(name)) && i < group)
            return false;
    }
    return false;
}

bool LeavesNow(const Peer& p, const Probe& probe)
{
    const int gs = probe.Num("gs");
    if (ending->leave == LEAVE_NONE || probe.Num("day") < 2 || !(p.name == "Bo" || (p.name == "Ann" && !peers[2].ingame)))
        return false;
    switch (ending->leave) {
    case LEAVE_WATCHING:
        return gs == GS_WATCH;
    case LEAVE_HOSTTURN:
        // The host is at his units: his turn holds (he is the first player).
        return gs == GS_WATCH && probe.Num("holder") == 0 && Host().last.Num("gs") == GS_UNITTURN;
    case LEAVE_HOSTFELL:
        return Out(Host()) && Named("Ann").last.Num("gs") == GS_UNITTURN
            && (p.name == "Bo" ? gs == GS_WATCH && probe.Num("holder") == Named("Ann").last.Num("you") : gs == GS_UNITTURN);
    default:
        return false;
    }
}
