/*
 * Adds the neutral computer side unless a record already bears the neutral flag; the host then
 * posts the last record's index in p to every client.
 */
#include "game/model/players.h"

#include <cstdint>

#include "game/model/announce.h"
#include "game/model/outbox.h"
#include "game/model/state.h"
#include "game/shell/debuglog.h"

bool AddComputerPlayer()
{
    for (const Player& player : p)
        if (player.neutral) {
            debuglog << "ERROR: The neutral side is in the game already.\n";
            return false;
        }
    AnnounceSound(".\\Sound\\GSNeutral.wav");
    debuglog << "Adding AI Player\n";
    AddNeutralRecord();
    if (ishost)
        PostCreateComputerPlayer(static_cast<int32_t>(p.size()) - 1, 0);
    return false;
}
