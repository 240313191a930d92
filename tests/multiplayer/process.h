// What the multi-process tests' game programs share: the game's start-up without a window, and their
// way into a game, hosting on a free port or joining one on this machine.
#pragma once
#include <string>

// In the game directory, with the debug log opened: the catalogue and the spells, the headless
// platform and the game's window procedure, nothing drawn, no sound. True on failure, said on stderr.
bool StartHeadlessGame(const std::string& who);
// Hosts on a port free now and writes it to portfile once the game listens; joins the host on this
// machine's port, its state GAME_CONNECTING. True on failure, said on stderr.
bool HostOnFreePort(const std::string& portfile);
bool JoinOnPort(const std::string& who, int port);
