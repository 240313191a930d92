#include "game/net/joinfailure.h"

#include <algorithm>
#include <cstdint>

#include "game/model/announce.h"
#include "game/model/states.h"
#include "game/net/frame.h"
#include "game/net/kinds.h"
#include "game/net/link.h"
#include "game/shell/debuglog.h"
#include "platform/socket.h"

const char* const addressform =
    "the host's address is four numbers from 0 to 255 with dots between them, as his lobby shows it.";

namespace {

std::string JoinFailureCause(const std::string& address, int error)
{
    // Every cause below names the address: without one there would be no subject.
    if (address.find_first_not_of(' ') == std::string::npos)
        return "No address was typed: type the address of the host's computer.";
    // Whatever the system called it, text that is no address cannot have been reached or refused.
    if (!IsAddressText(address.c_str()))
        return address + " is not an address: " + addressform;
    switch (error) {
    case NETERR_REFUSED:
        return "Nobody is hosting a game at " + address + ".";
    case NETERR_UNREACHABLE:
    case NETERR_NETDOWN:
    case NETERR_BADADDRESS:     // an address of the right form that no connection can use
        return address + " cannot be reached: check the address and the network.";
    case NETERR_TIMEDOUT:
        return "No answer from " + address + ".";
    case NETERR_PROTOCOL:
        return address + " answered, but it is not a Gorvanel game.";
    default:
        return SocketSystemText(error) + ".";
    }
}

} // namespace

// The error screen "Couldn't Connect" with the cause of the failed join to address, then next.
static void AnnounceJoinFailure(const std::string& address, const int error, const int32_t next)
{
    const std::string cause = JoinFailureCause(address, error);
    debuglog << "ERROR: The join to " << address << " failed: " << cause << '\n';
    AnnounceError("Couldn't Connect", "Gorvanel couldn't connect to the destination computer.\n" + cause, next);
}

void FailJoin(int error)
{
    // The failed join must not keep the network started, or every later join would fail.
    NetCleanup();
    AnnounceJoinFailure(hostaddress, error, GAME_JOIN);
}

void RefuseTypedAddress(const std::string& typed)
{
    AnnounceJoinFailure(typed, NETERR_BADADDRESS, GAME_ENTERIP);
}

bool CouldBeJoinAnswer(const std::string& bytes)
{
    if (bytes.empty())
        return true;
    const size_t length = (uint8_t)bytes[0];
    if (length < MINFRAME)
        return false;
    if (bytes.size() < 2)
        return true;
    const char kind = bytes[1];
    if (kind != MSG_CREATEPLAYER && kind != MSG_VERSION)
        return false;
    // The frame's text is all but its length byte and its ';'.
    const KindRule* const rule = FindKindRule(kind);
    if (length < rule->minlength + 2u || length > rule->maxlength + 2u)
        return false;
    if (bytes.find('\0') < std::min(length, bytes.size()))
        return false;
    return bytes.size() < length || bytes[length - 1] == ';';
}
