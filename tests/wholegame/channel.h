// The driver's channel to each game program: the control files in its folder's ctl/ (the channel of
// game/screens/control.h). Commands go into ctl/commands, one a line; the program's replies come back
// in ctl/replies, read as they grow. The driver reads a program's state by the channel's probe, as a
// person reads the screen, and never changes the game in any other way.
#pragma once
#include <deque>
#include <ios>
#include <map>
#include <string>
#include <vector>

// One answer of the probe: its fields "key=value".
struct Probe {
    std::map<std::string, std::string> fields;
    int Num(const std::string& key, int fallback = -1) const;
    std::string Text(const std::string& key) const;
    // A field "x,y": false when missing.
    bool Point(const std::string& key, int* x, int* y) const;
};

// A game program and the player at its keyboard.
struct Peer {
    // The channel.
    std::string name;
    std::string dir;
    std::streamoff read = 0;
    std::string partial;
    std::deque<std::string> replies;
    int seq = 0;
    Probe last;
    // The player's own notes.
    bool ingame = true;                 // still playing (has not left)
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

// The screen states (the probe's gs) the driver acts in or waits on.
enum {
    GS_ERROR = 2, GS_MAINMENU = 3, GS_NAME = 7, GS_ENTERIP = 8, GS_LOBBY = 1, GS_WARLORD = 15, GS_SHOP = 17,
    GS_DEPLOY = 20, GS_UNITTURN = 24, GS_WATCH = 25, GS_WAITPLAYERS = 26, GS_COMPTURN = 32, GS_COMPUNIT = 33,
    GS_MENU = 37, GS_OPTIONS = 43, GS_VICTORYSCREEN = 48, GS_SELECTMONEY = 50, GS_ENDTURNCONFIRM = 57,
    GS_DAYSUMMARY = 64, GS_INTRO = 60,
};
// Key codes.
enum { KEY_ESCAPE = 1, KEY_TAB = 15, KEY_RETURN = 28, KEY_LCONTROL = 29, KEY_SPACE = 57, KEY_G = 34, KEY_P = 25 };

// The programs, in table order: Hal's (the host's), Ann's, Bo's.
extern std::vector<Peer> peers;
// The start of every picture's path: its folder, and the run's name.
extern std::string shots;

// Says why the run failed, with each program's last probe, and ends the driver with 1.
[[noreturn]] void Fail(const std::string& why);
// Appends a command line.
void Send(Peer& p, const std::string& line);
// Waits for a reply line that starts with prefix; the line. A reply "error" fails the run.
std::string Expect(Peer& p, const std::string& prefix);
// Asks the program to wait for condition, and waits for it to say that it holds.
void Await(Peer& p, const std::string& condition);
// The program's state after the frames already asked of it have run.
const Probe& Look(Peer& p);
void Click(Peer& p, int x, int y);
// A chord of key codes pressed together, separated by spaces; "x20" after them holds it for 20 reads.
void Keys(Peer& p, const std::string& keys);
// A picture of the player's screen, once for each name.
void Shot(Peer& p, const std::string& name);

Peer& Host();
// The player of that name; fails the run when there is none.
Peer& Named(const std::string& name);
