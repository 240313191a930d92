#include "game/net/door.h"

#include "game/model/cast.h"
#include "game/model/catalogue.h"
#include "game/model/ids.h"
#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/net/builders.h"
#include "game/net/frame.h"
#include "game/net/handlers.h"
#include "game/net/routing.h"
#include "game/shell/debuglog.h"
#include "platform/socket.h"

namespace {

// The requests a player acts by, and the host's check and run of each.
struct Order {
    char kind;
    bool (*obey)(const Incoming& in);
};

const Order orders[] = {
    {MSG_MOVEREQUEST, ObeyMoveRequest},
    {MSG_ATTACKREQUEST, ObeyAttackRequest},
    {MSG_SPELLREQUEST, ObeySpellRequest},
    {MSG_BEGINNEXTTURN, ObeyBeginNextTurn},
    {MSG_WARLORDSELECTED, ObeyWarlordSelected},
    {MSG_DEPLOYUNIT, ObeyDeployUnit},
    {MSG_DONESHOPPING, ObeyDoneShopping},
    {MSG_WINNER, ObeyWinner},
    {MSG_NEXTUNIT, ObeyNextUnit},
};

} // namespace

int32_t Act(const std::string& request, int32_t player)
{
    if (!ishost) {
        SendToPlayer(request, -1);
        return ACT_SENT;
    }
    // As a received message: the kind character first, no ';'.
    if (request.size() < 2 || request.back() != ';') {
        debuglog << "ERROR: An action that cannot travel is refused.\n";
        return ACT_REFUSED;
    }
    const std::string text = request.substr(0, request.size() - 1);
    for (const Order& order : orders)
        if (order.kind == text[0]) {
            debuglog << "Act: g=" << LogText(text) << '\n';
            return order.obey(Incoming{text, NO_SOCKET, player}) ? ACT_DONE : ACT_REFUSED;
        }
    debuglog << "ERROR: " << LogText(text.substr(0, 1)) << " is no player's action.\n";
    return ACT_REFUSED;
}

int32_t Deploy(int32_t player, int32_t type, int32_t x, int32_t y)
{
    // A type no client ever hears of (a warlord's) is no client's to place: only the host makes one.
    if (!ishost && UnitHasFlag(type, '~')) {
        debuglog << "ERROR: Unit type " << type << " is not placed from a client.\n";
        return ACT_REFUSED;
    }
    return Act(BuildDeployUnit(player, type, unitidhigh * 256 + unitidlow, x, y), player);
}

int32_t ActingPlayer()
{
    return ishost ? currplayer : YouToInt();
}

std::string SpellRequest(int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t spell)
{
    const int32_t caster = p[cp].units[cu].id;
    return IsUnitTarget(spell) ? BuildSpellRequestAtUnit(caster, p[a].units[b].id, spell)
                               : BuildSpellRequestAtSquare(caster, a, b, spell);
}
