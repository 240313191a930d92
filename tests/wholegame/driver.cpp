// The player at three keyboards: drives a host and two clients, each a real game program on the
// headless back end, through their screens with scripted keys and clicks (the control channel of
// game/screens/control.h), from the intro to the victory screen. It reads each program's state by the
// channel's probe to decide where to click, as a person reads the screen, and never changes the game
// in any other way.
//
// Whenever the programs still in the game are all quiet (each watching, waiting or in a unit turn the
// driver has not acted in yet, nothing left to send), their state digests must be equal.
//
// The game ends one of the ways of `endings` below (named on the command line): the others leave, or
// their warlords fall to the guards, one after another or the last two in one turn of the guards; or
// the host plays alone until his warlord falls. Every machine still in the game sees the victory screen
// (or, when nobody is to win, the notice that the game is over), and after each "OK" (the winner's
// first when a client wins, else in table order) the others still see it; each then reaches the main
// menu and stays there. A host left alone in the game is told at once, without a move of his: the
// victory, or, his warlord fallen, that the game is over. From the end on no turn passes and no day begins on any machine (whose turn it is and the day stay as the end
// left them). Then a second game gathers: the host hosts again and both clients join it (those who sat
// out the first game in the main menu too).
//
//   wholegame_driver <ending> <shots folder> <host folder> <client folder> <client folder>
//
// Each folder holds the program's control files in ctl/. Exit code 0 when the game ran to its victory
// screen with every digest equal and the second game gathered, 1 otherwise.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum { MAPCLOCK = 100000000 };   // ms on the host's clock when the map is made
enum { REPLYSECONDS = 240, QUIETROUNDS = 3, UNEQUALROUNDS = 40, MAXROUNDS = 80000, ACTIONSPERTURN = 12, AFTERWINROUNDS = 200 };
// Rounds a host left alone in the game may take to show its end, acting on nothing but notices.
enum { ALONEROUNDS = 200 };
// The day by which each ending must have come: the players who leave do so on the second day; a
// warlord that seeks battle takes longer to fall.
enum { LASTDAYLEAVING = 6, LASTDAYFALLING = 30 };
// Frames a machine is watched after an "OK" elsewhere, or after its own: what the ended game would
// still do (a turn, a day, a notice) shows within them.
enum { AFTEROKFRAMES = 120 };

// The screen states the driver acts in or waits on.
enum {
    GS_ERROR = 2, GS_MAINMENU = 3, GS_NAME = 7, GS_ENTERIP = 8, GS_LOBBY = 1, GS_WARLORD = 15, GS_SHOP = 17,
    GS_DEPLOY = 20, GS_UNITTURN = 24, GS_WATCH = 25, GS_WAITPLAYERS = 26, GS_COMPTURN = 32, GS_COMPUNIT = 33,
    GS_MENU = 37, GS_OPTIONS = 43, GS_VICTORYSCREEN = 48, GS_SELECTMONEY = 50, GS_ENDTURNCONFIRM = 57,
    GS_DAYSUMMARY = 64, GS_INTRO = 60,
};
// Key codes.
enum { KEY_ESCAPE = 1, KEY_TAB = 15, KEY_RETURN = 28, KEY_LCONTROL = 29, KEY_SPACE = 57, KEY_G = 34, KEY_P = 25 };

struct Probe {
    std::map<std::string, std::string> fields;
    int Num(const std::string& key, int fallback = -1) const
    {
        const auto it = fields.find(key);
        return it == fields.end() || it->second.empty() ? fallback : std::atoi(it->second.c_str());
    }
    std::string Text(const std::string& key) const
    {
        const auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
    // A field "x,y": false when missing.
    bool Point(const std::string& key, int* x, int* y) const
    {
        const std::string t = Text(key);
        return !t.empty() && std::sscanf(t.c_str(), "%d,%d", x, y) == 2;
    }
};

struct Peer {
    std::string name;
    std::string dir;
    std::streamoff read = 0;
    std::string partial;
    std::deque<std::string> replies;
    int seq = 0;
    bool ingame = true;                 // still playing (has not left)
    Probe last;
    int actions = 0;                    // actions this turn
    int turnday = -1, turnphase = -1;
    bool bought = false;                // the shop's purchases of this day are made
    int shopday = -1;
    // From the first look at the end (the victory screen, or the notice that the game is over): the
    // day, the phase and the turn's holder then, which nothing changes any more.
    bool ended = false;
    int endday = -1, endphase = -1, endholder = -1;
    bool joined = false;                // has joined a game: the join screen keeps the address
};

// Who leaves the game by the in-game menu, from the second day on: Bo, then Ann.
enum Leaving {
    LEAVE_NONE,
    LEAVE_WATCHING,     // each while another player acts
    LEAVE_HOSTTURN,     // each in the host's turn
    // Once the host's warlord fell, in Ann's next turn, which she holds: Bo, then Ann herself (so she
    // never begins a turn alone, which would win her the game).
    LEAVE_HOSTFELL,
};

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

std::string shots;
std::vector<Peer> peers;
const Ending* ending = nullptr;

// The game ends with nobody's victory, every warlord fallen: the notice that it is over on every
// machine still in it.
bool EndsOver()
{
    return !*ending->winner && ending->leave == LEAVE_NONE;
}

[[noreturn]] void Fail(const std::string& why)
{
    std::cout << "FAILED: " << why << std::endl;
    for (const Peer& p : peers)
        std::cout << "  " << p.name << ": last probe gs=" << p.last.Text("gs") << " day=" << p.last.Text("day")
                  << " phase=" << p.last.Text("phase") << std::endl;
    std::exit(1);
}

void Send(Peer& p, const std::string& line)
{
    std::ofstream out(p.dir + "/ctl/commands", std::ios::app);
    out << line << '\n';
}

void ReadReplies(Peer& p)
{
    std::ifstream in(p.dir + "/ctl/replies", std::ios::binary);
    if (!in)
        return;
    in.seekg(p.read);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    p.read += (std::streamoff)text.size();
    p.partial += text;
    for (size_t end = p.partial.find('\n'); end != std::string::npos; end = p.partial.find('\n')) {
        p.replies.push_back(p.partial.substr(0, end));
        p.partial.erase(0, end + 1);
    }
}

// Waits for a reply line that starts with prefix; the line.
std::string Expect(Peer& p, const std::string& prefix)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(REPLYSECONDS);
    for (;;) {
        ReadReplies(p);
        while (!p.replies.empty()) {
            std::string line = p.replies.front();
            p.replies.pop_front();
            if (line.rfind("error", 0) == 0)
                Fail(p.name + " did not understand: " + line);
            if (line.rfind(prefix, 0) == 0)
                return line;
        }
        if (Clock::now() > end)
            Fail(p.name + " never answered \"" + prefix + "\"");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Await(Peer& p, const std::string& condition)
{
    Send(p, "wait " + condition);
    Expect(p, condition);
}

// The program's state after the frames already asked of it have run.
const Probe& Look(Peer& p)
{
    const std::string tag = "probe " + std::to_string(++p.seq);
    Send(p, "wait frames 2");
    Send(p, tag);
    std::istringstream words(Expect(p, tag + " ").substr(tag.size() + 1));
    p.last.fields.clear();
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos)
            p.last.fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return p.last;
}

void Click(Peer& p, int x, int y)
{
    Send(p, "click " + std::to_string(x) + " " + std::to_string(y));
}

void Keys(Peer& p, const std::string& keys)
{
    Send(p, "keys " + keys);
}

// A picture of the player's screen, once for each name.
void Shot(Peer& p, const std::string& name)
{
    static std::set<std::string> taken;
    if (!taken.insert(p.name + name).second)
        return;
    const std::string path = shots + "/wholegame-" + ending->name + "-" + p.name + "-" + name + ".png";
    Send(p, "shot " + path);
    Expect(p, "shot " + path);
}

Peer& Host()
{
    return peers[0];
}

Peer& Named(const std::string& name)
{
    for (Peer& p : peers)
        if (p.name == name)
            return p;
    Fail("no player " + name);
}

int LastDay()
{
    return ending->leave != LEAVE_NONE && ending->falls.empty() ? LASTDAYLEAVING : LASTDAYFALLING;
}

// Out of the game: his warlord has fallen, and his army with him (known once the warlords are chosen).
bool Out(const Peer& p)
{
    return p.last.Num("units", 1) == 0;
}

bool KeepsHome(const Peer& p)
{
    return p.name == ending->home;
}

// The players whose warlords fell, in the order they fell, and the turn each was seen fallen in
// ("day.phase.holder" as the host had it).
std::vector<std::string> fallen;
std::vector<std::string> fallturns;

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

// The player's warlord seeks battle now: he is the next of the ending's falls, or one of those who
// are to fall together once the others before them fell.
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

// From the main menu into the host's lobby: the host hosts, the first clients join, each typing the
// address or taking the one the entry keeps from his last join.
void Gather(size_t joining)
{
    Click(Host(), 400, 100);    // the host icon
    Await(Host(), "gs " + std::to_string(GS_LOBBY));
    for (size_t i = 1; i <= joining && i < peers.size(); i++) {
        Peer& p = peers[i];
        Click(p, 256, 156);     // the join icon
        Await(p, "gs " + std::to_string(GS_ENTERIP));
        if (!p.joined) {
            Send(p, "type 127.0.0.1");
            Send(p, "wait frames 2");
        }
        p.joined = true;
        Keys(p, std::to_string(KEY_RETURN));
        Await(p, "gs " + std::to_string(GS_LOBBY));
        Await(Host(), "players " + std::to_string(i + 1));
    }
}

// From the intro to the main menu, and into the lobby.
void Arrive()
{
    // The intro ends by itself after a while: each program was told before it started to end it with
    // a key (tests/play/players.sh), and says so from its first frame.
    for (Peer& p : peers) {
        Expect(p, "gs " + std::to_string(GS_INTRO));
        Await(p, "gs " + std::to_string(GS_NAME));
        Send(p, "type " + p.name);
        Send(p, "wait frames 2");   // the typed letters are taken between frames
        Click(p, 695, 570);     // "Accept"
        Await(p, "gs " + std::to_string(GS_MAINMENU));
    }
    Gather(ending->clients);
    for (size_t i = ending->clients + 1; i < peers.size(); i++)
        peers[i].ingame = false;
}

// The host starts the game with $600; everybody chooses his warlord in table order.
void SetUp()
{
    // Alone, with the key for a game alone held down.
    if (ending->clients == 0)
        Keys(Host(), "67 x20");
    Click(Host(), 695, 570);    // "Start Game"
    // The map and the mines are drawn from the host's clock: the same clock each run, the same land,
    // so that the armies meet what they are to fight within the days.
    Send(Host(), "wait gs " + std::to_string(GS_SELECTMONEY));
    Send(Host(), "clock " + std::to_string(ending->mapclock));
    Click(Host(), 400, 125);    // "$600"
    Expect(Host(), "gs " + std::to_string(GS_SELECTMONEY));
    for (Peer& p : peers)
        if (p.ingame)
            Await(p, "gs " + std::to_string(GS_WARLORD));
    Shot(Host(), "warlords");
    for (size_t i = 0; i < peers.size(); i++) {
        Peer& p = peers[i];
        if (!p.ingame)
            continue;
        // A different warlord each: the next name in the list, then the button.
        const int rows = std::max(Look(p).Num("warlords", 1), 1);
        const int row = 490 / rows;
        const int name = (ending->firstwarlord + (int)i) % (int)peers.size();
        Click(p, 100, 50 + row * name + row / 2);
        Send(p, "wait frames 2");
        Click(p, 625, 500);     // "Select Warlord"
        // Wait until the host knows his warlord, so that the host numbers them in table order.
        for (int tries = 0; Look(p).Num("units", 0) < 1; tries++)
            if (tries > 500)
                Fail(p.name + "'s warlord never came");
    }
}

bool Quiet(const Probe& probe)
{
    const int gs = probe.Num("gs");
    return probe.Num("queue") == 0 && (gs == GS_UNITTURN || gs == GS_WATCH || gs == GS_WAITPLAYERS);
}

std::string Arrow(const std::string& dir)
{
    return dir == "L" ? "203" : dir == "R" ? "205" : dir == "U" ? "200" : "208";
}

int attacks = 0, casts = 0;     // made through the screens

// One decision in the local unit turn.
void ActInUnitTurn(Peer& p, const Probe& probe)
{
    if (probe.Num("day") != p.turnday || probe.Num("phase") != p.turnphase) {
        p.turnday = probe.Num("day");
        p.turnphase = probe.Num("phase");
        p.actions = 0;
    }
    int x, y;
    if (p.actions++ >= ACTIONSPERTURN) {
        Keys(p, std::to_string(KEY_LCONTROL) + " " + std::to_string(KEY_SPACE));   // the whole turn ends
        return;
    }
    if (probe.Point("spell", &x, &y)) {
        int tx, ty;
        probe.Point("spelltarget", &tx, &ty);
        casts++;
        Click(p, x, y);         // the spell's icon in the unit panel
        Send(p, "wait frames 3");
        Shot(p, "spell-aimed");
        Click(p, tx, ty);
        return;
    }
    if (probe.Point("target", &x, &y)) {
        attacks++;
        Keys(p, std::to_string(KEY_TAB));
        Send(p, "wait frames 3");
        Shot(p, "attack-marked");
        Click(p, x, y);
        return;
    }
    // The warlord keeps to his camp and strikes only what comes near: his fall ends the game for his
    // player. One that is to fall goes for the guards (not for the armies of those who are to stay).
    const bool warlord = probe.Num("warlord", 0) != 0;
    const std::string step = KeepsHome(p) ? std::string()
        : !warlord                        ? probe.Text("step")
        : SeeksBattle(p)                  ? probe.Text("guardstep")
                                          : std::string();
    if (!step.empty()) {
        Keys(p, Arrow(step));
        return;
    }
    // A warlord to fall that finds no way to the guards (water between, a guard he cannot see beside
    // him) wanders, a different way each time, until one comes in reach.
    if (warlord && SeeksBattle(p)) {
        static const char* const ways[4] = {"L", "U", "R", "D"};
        Keys(p, Arrow(ways[(p.actions + probe.Num("day", 0)) % 4]));
        return;
    }
    Keys(p, std::to_string(KEY_SPACE));     // this unit is done
}

void Shop(Peer& p, const Probe& probe)
{
    const int day = probe.Num("day");
    if (p.shopday != day) {
        p.shopday = day;
        p.bought = false;
    }
    int x, y;
    // Ann recruits casters, the others the cheapest soldiers.
    const bool found = p.name == "Ann" ? probe.Point("caster", &x, &y) || probe.Point("cheapest", &x, &y)
                                       : probe.Point("cheapest", &x, &y);
    // A warlord sent to fall goes alone, and one kept home stays alone.
    if (!p.bought && found && !SeeksBattle(p) && !KeepsHome(p)) {
        Click(p, x, y);
        Send(p, "wait frames 2");
        Click(p, 690, 425);     // "Buy This Unit"
        Send(p, "wait frames 2");
        if (p.name == "Hal")
            Shot(p, "shop");
        Click(p, 690, 425);
        p.bought = true;
        return;
    }
    Click(p, 690, 490);         // "Done"
}


// Whose turn the host holds once the last player left, as it was before he went: the holder's index
// moves down when his record went before it, and none holds it when it was the leaver's own.
int holderafterleave = -1;

// Leaving in the middle of the game: Esc, then the menu's "Quit Current Game". The host's game goes on
// meanwhile: the day may end before the key or the click is read, on a screen where Esc opens no menu,
// or closing the menu; he then leaves at a later chance.
void Leave(Peer& p)
{
    const int you = p.last.Num("you"), holder = Host().last.Num("holder");
    Keys(p, std::to_string(KEY_ESCAPE));
    if (Look(p).Num("gs") != GS_MENU)
        return;
    Shot(p, "menu");
    Click(p, 400, 150);
    for (int tries = 0;; tries++) {
        const int gs = Look(p).Num("gs");
        if (gs == GS_MAINMENU)
            break;
        if (gs == GS_WATCH || gs == GS_UNITTURN || gs == GS_DAYSUMMARY || gs == GS_SHOP || gs == GS_DEPLOY)
            return;
        if (tries > 500)
            Fail(p.name + " never left the game by the menu (gs " + std::to_string(gs) + ")");
    }
    std::cout << p.name << " left the game" << std::endl;
    p.ingame = false;
    holderafterleave = holder == you ? -1 : holder > you ? holder - 1 : holder;
}

// Who leaves when: Bo from the second day on, Ann after him, by the ending's way (see Leaving). The
// host, alone with the neutral side, is told at once that the game is won, or over.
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

// The things a player does once in the game, to see that they work through the screens: the options
// by their key, the menu opened and closed, the end-turn box from the unit panel's button.
struct Sights {
    bool options = false, menu = false, endturnbox = false, summary = false, deploy = false;
};
Sights seen;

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

// One decision for a player whose screen waits for him; true when he did something.
bool Act(Peer& p, const Probe& probe, bool quiet)
{
    int x, y;
    switch (probe.Num("gs")) {
    case GS_ERROR:
        if (probe.Num("ended", 0))
            return false;       // the notice that the game is over: acknowledged at the end
        Click(p, 400, 550);     // "OK" of the error screen (a player left)
        return true;
    case GS_SHOP:
        Shop(p, probe);
        return true;
    case GS_DEPLOY:
        if (!probe.Point("legal", &x, &y))
            return false;
        if (!seen.deploy && p.name == "Hal") {
            seen.deploy = true;
            Send(p, "move " + std::to_string(x) + " " + std::to_string(y));
            Send(p, "wait frames 2");
            Shot(p, "deploy");
        }
        Click(p, x, y);
        return true;
    case GS_DAYSUMMARY:
        if (!seen.summary && p.name == "Hal") {
            seen.summary = true;
            Shot(p, "summary");
            Click(p, 105, 515);     // the graph's page button
            Send(p, "wait frames 2");
            Shot(p, "summary-kills");
        }
        Click(p, 105, 570);         // "Done"
        return true;
    case GS_ENDTURNCONFIRM:
        Shot(p, "endturn");
        Click(p, 400, 225);         // "End Turn"
        return true;
    case GS_MENU:
        Click(p, 400, 350);         // "Cancel"
        return true;
    case GS_OPTIONS:
        Click(p, 400, 255);         // the grid on
        Send(p, "wait frames 2");
        Shot(p, "options");
        Click(p, 400, 480);         // "Accept"
        return true;
    case GS_VICTORYSCREEN:
        return false;
    case GS_WATCH:
        return false;
    case GS_UNITTURN:
        if (!quiet)
            return false;
        // Her turn is held for the others' leaving, and her own.
        if (ending->leave == LEAVE_HOSTFELL && p.name == "Ann" && Out(Host()))
            return false;
        if (!seen.menu && p.name == "Hal") {
            seen.menu = true;
            Keys(p, std::to_string(KEY_ESCAPE));
            return true;
        }
        if (!seen.endturnbox && p.name == "Ann") {
            seen.endturnbox = true;
            Click(p, 25, 130);      // the unit panel's "End Turn"
            return true;
        }
        ActInUnitTurn(p, probe);
        return true;
    default:
        return false;
    }
}

// What a player does besides his game: leaving it, or, watching the others play, a look at the options.
bool ActBesides(Peer& p, const Probe& probe, bool quiet)
{
    if (LeavesNow(p, probe) && (quiet || probe.Num("gs") == GS_WATCH)) {
        Leave(p);
        return true;
    }
    if (probe.Num("gs") != GS_WATCH)
        return false;
    if (!seen.options && p.name == "Bo") {
        seen.options = true;
        Keys(p, std::to_string(KEY_P));
        return true;
    }
    return false;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: wholegame_driver <ending> <shots> <host dir> <client dir> <client dir>\n";
        return 2;
    }
    for (const Ending& e : endings)
        if (argv[1] == std::string(e.name))
            ending = &e;
    if (!ending) {
        std::cerr << "no such ending: " << argv[1] << "\n";
        return 2;
    }
    shots = argv[2];
    const char* names[3] = {"Hal", "Ann", "Bo"};
    for (int i = 0; i < 3; i++) {
        Peer p;
        p.name = names[i];
        p.dir = argv[3 + i];
        peers.push_back(p);
    }
    Arrive();
    SetUp();
    Play();
    Finish();
    return 0;
}
