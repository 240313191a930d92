// The network's side of the test worlds (world.h): the send queue and the host's connection.
#include "tests/game/support/world.h"

#include "game/net/link.h"
#include "game/net/sendqueue.h"
#include "platform/socket.h"

void MakeWorld(int32_t humans, int32_t size, bool neutral)
{
    ClearSendQueue();
    MakeRulesWorld(humans, size, neutral);
    mainsocket = NO_SOCKET;
}

void BecomeHost(int32_t local)
{
    PlaySide(local, true);
    mainsocket = NO_SOCKET;
}

void BecomeClient(int32_t local)
{
    PlaySide(local, false);
    mainsocket = TESTHOSTSOCKET;
}
