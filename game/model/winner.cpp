#include "game/model/winner.h"

#include <cstddef>

#include "game/model/announce.h"
#include "game/model/localplayer.h"
#include "game/model/names.h"
#include "game/model/outbox.h"
#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/shell/debuglog.h"

std::string winnername;
uint8_t gamewon = 0;
uint8_t wincheck = 1;

void DeclareWinner(const int32_t winner)
{
    AnnounceSound(winner == YouToInt() ? ".\\Sound\\GSVictory.wav" : ".\\Sound\\GSLose.wav");
    winnername = PlayerName(winner);
    gamewon = 1;
    gs = GAME_VICTORY;
}

void EndWithoutWinner()
{
    gamewon = 1;
}

void EndWithNoWarlord()
{
    EndWithoutWinner();
    AnnounceError("Game Over", "No player's warlord is left in the game.  Nobody has won.\n\nThis game is over.",
                  GAME_LEAVEGAME);
}

bool EndIfLastWarlordFell(const bool turnpasses)
{
    // Only in a game under way: its neutral side, last in p, has joined.
    if (!ishost || gamewon || p.empty() || !p.back().neutral)
        return false;
    int32_t standing = 0, last = -1;
    for (size_t i = 0; i < p.size(); i++)
        if (!p[i].neutral && StillInGame((int32_t)i)) {
            standing++;
            last = (int32_t)i;
        }
    // Nobody is left to take a turn: the guards would play day after day for nobody. The neutral
    // record, named as the winner, tells every client that nobody won.
    if (standing == 0) {
        debuglog << "No player's warlord stands: the game is over.\n";
        PostWinner((int32_t)p.size() - 1);
        EndWithNoWarlord();
        return true;
    }
    // The last one standing wins as the turn passes: he need not outlive the guards' turn and a whole
    // day to his own turn's start for it.
    if (standing == 1 && wincheck && turnpasses) {
        debuglog << "Only " << PlayerName(last) << "'s warlord stands: the game is won.\n";
        PostWinner(last);
        DeclareWinner(last);
        return true;
    }
    return false;
}
