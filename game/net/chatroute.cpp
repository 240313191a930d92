#include "game/net/chatroute.h"

#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/net/codings.h"
#include "game/net/frame.h"
#include "game/net/kinds.h"
#include "game/net/lobby.h"
#include "game/net/routing.h"

bool ChatIsForThisMachine(const int32_t from, const int32_t to)
{
    const int32_t me = YouToInt();
    return to == PUBLICCHAT || me == from || me == to;
}

namespace {

// A private chat line between two others, named by its players; "" for any other message.
std::string OthersPrivateLine(const std::string& text)
{
    if (text.empty() || text[0] != MSG_CHAT)
        return "";
    MsgReader r(text);
    const int32_t from = r.Num();
    const int32_t to = r.Num();
    if (r.bad || ChatIsForThisMachine(from, to))
        return "";
    return "(a private chat line of player " + std::to_string(from) + " to player " + std::to_string(to) + ")";
}

} // namespace

std::string LoggedMessage(const std::string& text)
{
    const std::string hidden = OthersPrivateLine(text);
    return hidden.empty() ? LogText(text) : hidden;
}

std::string LoggedFrame(const std::string& frame)
{
    const std::string hidden = frame.empty() ? std::string() : OthersPrivateLine(frame.substr(1));
    return hidden.empty() ? LogText(frame) : hidden;
}

void RelayChat(const std::string& body, const int32_t from, const int32_t to)
{
    if (!ishost)
        return;
    if (to == PUBLICCHAT) {
        RerouteMessage(body);
        return;
    }
    // Back to its sender, as every line goes, and to its addressee; the host's own copy is the one it
    // read.
    SendToPlayer(body + ';', from);
    if (to != from)
        SendToPlayer(body + ';', to);
}
