#include "game/net/door.h"

#include "game/model/cast.h"
#include "game/model/catalogue.h"
#include "game/model/ids.h"
#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/net/builders.h"
#include "game/net/dispatch.h"
#include "game/net/frame.h"
#include "game/net/kinds.h"
#include "game/net/routing.h"
#include "game/shell/debuglog.h"
#include "platform/socket.h"

int32_t Act(const std::string& request, int32_t player)
{
    // As a received message: the kind character first, no ';'.
    if (request.size() < 2 || request.back() != ';') {
        debuglog << "ERROR: An action that cannot travel is refused.\n";
        return REFUSED_LENGTH;
    }
    const std::string text = request.substr(0, request.size() - 1);
    if (ishost)
        return ProcessOwnMessage(text, player);
    // What the host takes from no client is not sent: it could only be refused there.
    const KindRule* const rule = FindKindRule(text[0]);
    if (!rule || !(rule->from & FROM_CLIENT)) {
        debuglog << "ERROR: " << (rule ? rule->name : LogText(text.substr(0, 1)).c_str())
                 << " is no action a client sends; only the host takes it.\n";
        return rule ? REFUSED_HOSTONLY : REFUSED_UNKNOWNKIND;
    }
    SendToPlayer(request, -1);
    return ACT_SENT;
}

int32_t Deploy(int32_t player, int32_t type, int32_t x, int32_t y)
{
    // A type no client ever hears of (a warlord's) is no client's to place: only the host makes one.
    if (!ishost && UnitHasFlag(type, '~')) {
        debuglog << "ERROR: Unit type " << type << " is not placed from a client.\n";
        return REFUSED_HOSTONLY;
    }
    // The camps round it wake where the unit is made, by the placement's handler on every machine.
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
