// The end of a game: the winner is declared on every machine, or the game is over with none.
#pragma once
#include <cstdint>
#include <string>

extern std::string winnername;          // the winner's display name, for the victory screen
// The game has a winner, or ended with none: nothing of it runs any more on this machine (no turn, day
// or message) until it is left. Cleared with the game.
extern uint8_t gamewon;
// The win test is on: the last warlord standing wins. Off for a game alone, which ends only when its
// player's warlord falls.
extern uint8_t wincheck;

void DeclareWinner(int32_t winner);     // victory or defeat sound, winnername, gamewon, GAME_VICTORY
void EndWithoutWinner();                // gamewon: the game is over here, and nobody won it
// No human player's warlord is left in the game: it is over here, nobody won, and the notice says so,
// then the main menu.
void EndWithNoWarlord();
// Host: ends the game on every machine when the deaths just resolved leave no human player's warlord
// standing; when a turn passes, also when one alone stands (while the win test is on): he has won.
// True when the game ended.
bool EndIfLastWarlordFell(bool turnpasses);
