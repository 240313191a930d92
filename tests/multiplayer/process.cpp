/*
 * Brings a test's game program up without a screen and into a multiplayer game, either hosting on
 * a port picked at random or joining a given port on the loopback address. StartHeadlessGame comes
 * first: it loads the text and spells, then starts the headless platform with the game's window
 * procedure. Each function names its caller on stderr and returns true on failure.
 */
#include "process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "game/main/winmain.h"
#include "game/magic/binding.h"
#include "game/model/catalogue.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/net/link.h"
#include "game/screens/states.h"
#include "game/shell/shell.h"
#include "game/shell/sound.h"
#include "platform/clock.h"
#include "platform/window.h"

bool StartHeadlessGame(const std::string& who)
{
    if (LoadGameText() || CreateSpells()) {
        std::cerr << who << ": the catalogue would not load\n";
        return true;
    }
    // The game's window procedure takes the pass's messages, on the headless back end.
    if (StartPlatform(BACKEND_HEADLESS) || CreateMainWindow("Gorvanel", GameWndProc)) {
        std::cerr << who << ": no headless window\n";
        return true;
    }
    candraw = 0;
    appactive = 1;
    soundon = 0;
    return false;
}

bool HostOnFreePort(const std::string& portfile)
{
    // A free port: another test may hold the first one tried.
    for (int tries = 0; tries < 200; tries++) {
        // The port always lies in 20000..59999. The clock, the try number times 7919 and rand()
        // are mixed so that processes started together, or retrying, pick different ports.
        netport = 20000 + (int)((GetTicks() / 16 + (uint32_t)tries * 7919u + (uint32_t)std::rand()) % 40000);
        if (!HostGame())
            break;
        // A failed try clears netport and returns to the main menu. So netport is 0 after the loop
        // only when all 200 tries failed.
        netport = 0;
        gs = GAME_MAINMENU;
    }
    if (netport == 0) {
        std::cerr << "host: no free port\n";
        return true;
    }
    // The port is written to a side file and then renamed into place, so a joiner polling portfile
    // finds either no file or the whole number.
    std::ofstream out(portfile + ".tmp");
    out << netport << '\n';
    out.close();
    std::filesystem::rename(portfile + ".tmp", portfile);
    return false;
}

bool JoinOnPort(const std::string& who, int port)
{
    netport = port;
    // The state is set to connecting before JoinHost is called; JoinHost returns false once
    // joining has begun.
    gs = GAME_CONNECTING;
    if (!JoinHost("127.0.0.1"))
        return false;
    std::cerr << who << ": could not start joining\n";
    return true;
}
