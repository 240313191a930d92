/*
 * Decides which sockets get a framed copy of a message. SendToPlayer builds the frame with
 * BuildFrame and hands copies to QueueFrame, so nothing is sent at once; the send queue delivers
 * it later. The other functions build on SendToPlayer or QueueFrame, and the two host relays put
 * back the ';' the receiver removed.
 */
#include "game/net/routing.h"

#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/net/chatroute.h"
#include "game/net/frame.h"
#include "game/net/link.h"
#include "game/net/sendqueue.h"
#include "game/shell/debuglog.h"
#include "platform/socket.h"

int32_t SendToPlayer(const std::string& body, int32_t player)
{
    // An empty result means the body could not be framed, so nothing is queued.
    const std::string frame = BuildFrame(body);
    if (frame.empty())
        return 0;
    debuglog << "Sending string " << LoggedFrame(frame) << '\n';

    if (!ishost) {
        if (mainsocket == NO_SOCKET) {
            debuglog << "ERROR: Not connected; message not sent.\n";
            return 0;
        }
        // On a client, player is ignored: every message goes to the host, which routes it on.
        QueueFrame(frame, mainsocket);
        return 0;
    }
    if (player == -1) {
        for (size_t i = 0; i < p.size(); i++) {
            // A player whose connection is already closed is on his way out: nothing reaches him.
            if (p[i].hostplayer || p[i].neutral || p[i].socket == NO_SOCKET)
                continue;
            debuglog << "Routed message to socket #" << i << " of value " << p[i].socket << '\n';
            QueueFrame(frame, p[i].socket);
        }
        return 0;
    }
    if (!IsValidPlayer(player)) {
        debuglog << "ERROR: Message addressed to player " << player << ", who does not exist.\n";
        return 0;
    }
    // A result of 1 tells the caller the target is the host's own record; nothing is queued.
    if (p[player].hostplayer)
        return 1;
    if (p[player].neutral || p[player].socket == NO_SOCKET) {
        debuglog << "ERROR: Player " << player << " has no connection; message not sent.\n";
        return 0;
    }
    QueueFrame(frame, p[player].socket);
    return 0;
}

void SendToSocket(const std::string& body, int32_t socket, bool closeafter)
{
    const std::string frame = BuildFrame(body);
    if (frame.empty() || socket == NO_SOCKET)
        return;
    debuglog << "Sending string " << LoggedFrame(frame) << ") to socket " << socket << '\n';
    QueueFrame(frame, socket, closeafter);
}

int32_t SendCode(char code, int32_t player)
{
    // For example, code 'x' sends the body "x;".
    return SendToPlayer(std::string{code, ';'}, player);
}

void RerouteMessage(const std::string& body)
{
    if (!ishost)
        return;
    SendToPlayer(body + ';', -1);
}

void RelayToOthers(const std::string& body, int32_t sender)
{
    if (!ishost)
        return;
    // SendToPlayer is called once per recipient, so the frame is rebuilt for each one.
    for (size_t i = 0; i < p.size(); i++)
        if ((int32_t)i != sender && !p[i].hostplayer && !p[i].neutral && p[i].socket != NO_SOCKET)
            SendToPlayer(body + ';', (int32_t)i);
}
