// The end of a game: the winner is declared on every machine.
#pragma once
#include <cstdint>
#include <string>

extern std::string winnername;          // the winner's display name, for the victory screen
// The game has a winner, or ended with none: nothing of it runs any more on this machine (no turn, day
// or message) until it is left. Cleared with the game.
extern uint8_t gamewon;

void DeclareWinner(int32_t winner);     // victory or defeat sound, winnername, gamewon, GAME_VICTORY
void EndWithoutWinner();                // gamewon: the game is over here, and nobody won it
