#include "play.h"

#include <algorithm>
#include <iostream>

#include "endings.h"
#include "moves.h"

namespace {

enum { QUIETROUNDS = 3, UNEQUALROUNDS = 40, MAXROUNDS = 80000, AFTERWINROUNDS = 200 };
// Rounds a host left alone in the game may take to show its end, acting on nothing but notices.
enum { ALONEROUNDS = 200 };
// Frames a machine is watched after an "OK" elsewhere, or after its own: what the ended game would
// still do (a turn, a day, a notice) shows within them.
enum { AFTEROKFRAMES = 120 };

// Watching, waiting or in a unit turn the driver has not acted in yet, with nothing left to send.
bool Quiet(const Probe& probe)
{
    const int gs = probe.Num("gs");
    return probe.Num("queue") == 0 && (gs == GS_UNITTURN || gs == GS_WATCH || gs == GS_WAITPLAYERS);
}

// Digests of the quiet programs: equal, or the game has gone apart.
int quietrounds = 0, unequalrounds = 0, checkpoints = 0;

bool CheckQuiet(const std::vector<Peer*>& playing)
{
    for (const Peer* p : playing)
        if (!Quiet(p->last))
            return quietrounds = 0, false;
    if (++quietrounds < QUIETROUNDS)
        return false;
    const std::string digest = playing.front()->last.Text("digest");
    for (const Peer* p : playing)
        if (p->last.Text("digest") != digest) {
            if (++unequalrounds >= UNEQUALROUNDS) {
                std::string all;
                for (const Peer* q : playing)
                    all += " " + q->name + "=" + q->last.Text("digest");
                Fail("the programs went apart:" + all);
            }
            return false;
        }
    unequalrounds = 0;
    checkpoints++;
    return true;
}

// From the end on nothing of the game moves on the machine: the day, the phase and whose turn it is
// stay as they were at the first look at it (on the victory screen, or the notice that it is over).
void CheckEnd(Peer& p, bool atend)
{
    if (!atend)
        return;
    const int day = p.last.Num("day"), phase = p.last.Num("phase"), holder = p.last.Num("holder");
    if (!p.ended) {
        p.ended = true;
        p.endday = day;
        p.endphase = phase;
        p.endholder = holder;
        return;
    }
    if (day != p.endday || phase != p.endphase || holder != p.endholder)
        Fail(p.name + " went on after the end: day " + std::to_string(day) + ", phase " + std::to_string(phase)
             + ", turn of " + std::to_string(holder) + "; at the end day " + std::to_string(p.endday) + ", phase "
             + std::to_string(p.endphase) + ", turn of " + std::to_string(p.endholder));
}

// The end on the machine's screen: the victory screen, or the notice that the game is over.
bool ShowsTheEnd(const Probe& probe)
{
    const int gs = probe.Num("gs");
    return gs == GS_VICTORYSCREEN || (gs == GS_ERROR && probe.Num("ended", 0));
}

bool AnyVictory(const std::vector<Peer*>& playing)
{
    for (const Peer* p : playing)
        if (p->last.Num("gs") == GS_VICTORYSCREEN)
            return true;
    return false;
}

// Once every player still in the game shows the end (the victory screen with the winner's name, or
// the notice that the game is over when nobody is to win), each acknowledges it, the winner first:
// the others still show it after every "OK" until their own, and each then stays in the main menu.
// False while one does not show it yet.
bool Acknowledge(const std::vector<Peer*>& playing)
{
    const bool won = *ending->winner;
    const int screen = won ? GS_VICTORYSCREEN : GS_ERROR;
    const std::string what = won ? "the victory screen" : "the notice that the game is over";
    for (const Peer* p : playing)
        if (p->last.Num("gs") != screen || !ShowsTheEnd(p->last))
            return false;
    std::vector<Peer*> order = playing;
    std::stable_partition(order.begin(), order.end(), [](const Peer* p) { return p->name == ending->winner; });
    for (size_t i = 0; i < order.size(); i++) {
        Peer& p = *order[i];
        std::cout << p.name << " sees " << (won ? "the victory of " + p.last.Text("winner") : what) << " after "
                  << checkpoints << " checkpoints" << std::endl;
        if (won && p.last.Text("winner") != ending->winner)
            Fail(p.name + " sees the victory of " + p.last.Text("winner") + ", not of " + ending->winner);
        // A while on the screen before the "OK": what the ended game would still do shows by then.
        Await(p, "frames " + std::to_string(AFTEROKFRAMES));
        if (Look(p).Num("gs") != screen)
            Fail(p.name + " left " + what + " before his OK");
        CheckEnd(p, true);
        Shot(p, won ? "victory" : "over");
        Click(p, 400, won ? 560 : 550);     // "OK"
        Await(p, "gs " + std::to_string(GS_MAINMENU));
        p.ingame = false;
        for (size_t j = i + 1; j < order.size(); j++) {
            Await(*order[j], "frames " + std::to_string(AFTEROKFRAMES));
            if (Look(*order[j]).Num("gs") != screen)
                Fail(order[j]->name + " left " + what + " after " + p.name + "'s OK");
            CheckEnd(*order[j], true);
        }
    }
    for (Peer* p : order) {
        Await(*p, "frames " + std::to_string(AFTEROKFRAMES));
        if (Look(*p).Num("gs") != GS_MAINMENU)
            Fail(p->name + " left the main menu after the game ended");
    }
    return true;
}

// The host alone in the game, every rival gone: he is told at once that it ended, acting on nothing but
// its notices, and no turn passed as the last one left. Won, it ends on the victory screen; lost, on
// the notice that the game is over, and then the main menu. True once he is there.
bool AloneToTheEnd(int rounds)
{
    Peer& host = Host();
    const int gs = host.last.Num("gs");
    if (rounds == 1 && ending->leave != LEAVE_WATCHING && host.last.Num("holder") != holderafterleave)
        Fail("a turn passed on the host as the last player left: it is " + host.last.Text("holder") + "'s, not "
             + std::to_string(holderafterleave) + "'s");
    if (rounds > ALONEROUNDS)
        Fail("the host, alone in the game, was not told that it ended (gs " + std::to_string(gs) + ")");
    const bool lost = !*ending->winner;
    if (gs == GS_ERROR) {
        if (lost) {
            CheckEnd(host, true);
            Await(host, "frames " + std::to_string(AFTEROKFRAMES));
            if (Look(host).Num("gs") != GS_ERROR)
                Fail("Hal's notice that the game is over went before his OK");
            CheckEnd(host, true);
            Shot(host, "over");
        }
        Click(host, 400, 550);      // "OK"
    }
    if (gs != GS_MAINMENU || !lost || !host.ended)
        return false;
    std::cout << "Hal was told that the game is over, alone after " << checkpoints << " checkpoints" << std::endl;
    host.ingame = false;
    Await(host, "frames " + std::to_string(AFTEROKFRAMES));
    if (Look(host).Num("gs") != GS_MAINMENU)
        Fail("Hal left the main menu after the game ended");
    return true;
}

// The same programs, with no restart, gather for a new game: the host hosts, both clients join by the
// address they used before; then each leaves the lobby again.
void SecondGame()
{
    Gather(peers.size() - 1);
    Shot(Host(), "second-lobby");
    std::cout << "a second game gathered in the host's lobby" << std::endl;
    for (size_t i = peers.size(); i-- > 0;) {
        Click(peers[i], 105, 570);  // "Leave Game", the host's "Cancel"
        Await(peers[i], "gs " + std::to_string(GS_MAINMENU));
    }
}

} // namespace

void Play()
{
    bool won = false;
    int afterwin = 0, alone = 0, afterfalls = 0;
    for (int round = 0; round < MAXROUNDS; round++) {
        std::vector<Peer*> playing;
        for (Peer& p : peers)
            if (p.ingame) {
                Look(p);
                CheckEnd(p, ShowsTheEnd(p.last));
                playing.push_back(&p);
            }
        if (playing.empty())
            break;
        if (playing.front()->last.Num("day") > LastDay())
            Fail("the game went on past day " + std::to_string(LastDay()));
        NoteFalls(playing);
        if (AnyVictory(playing) && EndsOver())
            Fail("a victory where nobody was to win: " + playing.front()->last.Text("winner"));
        // Nobody's victory: the notice that the game is over, on every machine still in it, soon.
        if (EndsOver() && Acknowledge(playing))
            return;
        if (EndsOver() && fallen.size() == ending->falls.size() && ++afterfalls > ALONEROUNDS)
            Fail("every warlord fell, and the game was not over");
        won = won || AnyVictory(playing);
        // Once won, everybody still in the game sees the victory soon.
        if (won && Acknowledge(playing))
            break;
        if (won && ++afterwin > AFTERWINROUNDS)
            Fail("a player still in the game never saw the victory");
        if (won)
            continue;
        if (ending->leave != LEAVE_NONE && playing.size() == 1 && playing[0] == &Host()) {
            if (AloneToTheEnd(++alone))
                return;
            continue;
        }
        const bool quiet = CheckQuiet(playing);
        bool acted = false;
        for (Peer* p : playing)
            if (!acted && (ActBesides(*p, p->last, quiet) || Act(*p, p->last, quiet)))
                acted = true;       // one player acts at a time; everybody is looked at again
        if (acted)
            quietrounds = 0;
    }
    if (!won)
        Fail("the game did not end");
}

void Finish()
{
    if (checkpoints < 10)
        Fail("only " + std::to_string(checkpoints) + " checkpoints");
    // Within their days the armies meet the guards of the mines near their camps: the soldiers strike
    // them and Ann's casters cast at them, all by clicks.
    if (attacks < 1 || (ending->leave == LEAVE_WATCHING && casts < 1))
        Fail("no attack or no spell was made through the screens");
    // Those who fall together fall in one turn, the guards' (the last record's); then any order will do.
    std::vector<std::string> order = fallen, expected = ending->falls;
    if (ending->together > 0) {
        if (fallen.size() < (size_t)ending->together)
            Fail("only " + std::to_string(fallen.size()) + " warlords fell");
        const size_t first = fallen.size() - (size_t)ending->together;
        for (size_t i = first; i < fallen.size(); i++)
            if (fallturns[i] != fallturns[first]
                || fallturns[i].substr(fallturns[i].rfind('.') + 1) != std::to_string(ending->clients + 1))
                Fail(fallen[i] + "'s warlord did not fall in the same turn of the guards as " + fallen[first] + "'s ("
                     + fallturns[i] + ", " + fallturns[first] + ")");
        std::sort(order.begin(), order.end());
        std::sort(expected.begin(), expected.end());
    }
    if (order != expected)
        Fail("the warlords did not fall in the ending's order (" + std::to_string(fallen.size()) + " fell)");
    for (Peer& p : peers)
        Await(p, "gs " + std::to_string(GS_MAINMENU));
    SecondGame();
    for (Peer& p : peers)
        Send(p, "quit");
    std::cout << "the game ended with " << checkpoints << " checkpoints, every digest equal; " << attacks
              << " attacks and " << casts << " spells cast by clicks" << std::endl;
}
