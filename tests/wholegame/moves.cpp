#include "moves.h"

#include <algorithm>
#include <iostream>

#include "endings.h"

int attacks = 0, casts = 0;
int holderafterleave = -1;


namespace {

enum { ACTIONSPERTURN = 12 };

std::string Arrow(const std::string& dir)
{
    return dir == "L" ? "203" : dir == "R" ? "205" : dir == "U" ? "200" : "208";
}

// The things a player does once in the game, to see that they work through the screens: the options
// by their key, the menu opened and closed, the end-turn box from the unit panel's button.
struct Sights {
    bool options = false, menu = false, endturnbox = false, summary = false, deploy = false;
};
Sights seen;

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

} // namespace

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
