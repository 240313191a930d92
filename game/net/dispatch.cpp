#include "game/net/dispatch.h"

#include "game/model/state.h"
#include "game/model/winner.h"
#include "game/net/chatroute.h"
#include "game/net/droplog.h"
#include "game/net/frame.h"
#include "game/net/handlers.h"
#include "game/net/kinds.h"
#include "game/net/link.h"
#include "game/shell/debuglog.h"
#include "platform/socket.h"

namespace {

enum { TEXTMAX = MAXBODY - 1 };         // a message's text: a frame without its length byte and ';'

MessageObserver observer = nullptr;

} // namespace

// clang-format off
const KindRule kindrules[] = {
    {MSG_CONNECT,         "CONNECT",         FROM_PENDING,                          5, TEXTMAX, HandleConnect},
    {MSG_VERSION,         "VERSION",         FROM_HOST,                             5, 5,       HandleVersion},
    {MSG_CREATEPLAYER,    "CREATEPLAYER",    FROM_HOST,                             3, TEXTMAX, HandleCreatePlayer},
    {MSG_DROPPLAYER,      "DROPPLAYER",      FROM_HOST,                             2, 2,       HandleDropPlayer},
    {MSG_CHAT,            "CHAT",            FROM_HOST | FROM_CLIENT,               3, TEXTMAX, HandleChat},
    {MSG_SETGS,           "SETGS",           FROM_HOST,                             2, 2,       HandleSetGs},
    {MSG_STOP,            "STOP",            FROM_CLIENT,                           1, 1,       HandleStop},
    {MSG_MAPDATA,         "MAPDATA",         FROM_HOST,                             3, TEXTMAX, HandleMapData},
    {MSG_WORLDTYPE,       "WORLDTYPE",       FROM_HOST,                             2, 2,       HandleWorldType},
    {MSG_WARLORDSELECTED, "WARLORDSELECTED", FROM_HOST | FROM_CLIENT | FROM_SELF,   5, 5,       ObeyWarlordSelected},
    {MSG_CREATEUNIT,      "CREATEUNIT",      FROM_HOST,                             7, 7,       HandleCreateUnit},
    {MSG_DEPLOYUNIT,      "DEPLOYUNIT",      FROM_HOST | FROM_CLIENT | FROM_SELF,   7, 7,       HandleDeployUnit},
    {MSG_BEGINNEXTTURN,   "BEGINNEXTTURN",   FROM_CLIENT | FROM_SELF,               2, 2,       ObeyBeginNextTurn},
    {MSG_NEXTTURN,        "NEXTTURN",        FROM_HOST,                             2, 2,       HandleNextTurn},
    {MSG_ADVANCEDAY,      "ADVANCEDAY",      FROM_HOST,                             1, 1,       HandleAdvanceDay},
    {MSG_MOVEREQUEST,     "MOVEREQUEST",     FROM_CLIENT | FROM_SELF,               5, 5,       ObeyMoveRequest},
    {MSG_MOVE,            "MOVE",            FROM_HOST,                             5, 6,       HandleMove},
    {MSG_NEXTUNIT,        "NEXTUNIT",        FROM_HOST | FROM_CLIENT | FROM_SELF,   3, 3,       ObeyNextUnit},
    {MSG_UPGRADEUNIT,     "UPGRADEUNIT",     FROM_HOST | FROM_SELF,                 3, 3,       HandleUpgradeUnit},
    {MSG_ATTACKREQUEST,   "ATTACKREQUEST",   FROM_CLIENT | FROM_SELF,               5, 5,       ObeyAttackRequest},
    {MSG_ATTACK,          "ATTACK",          FROM_HOST,                             9, 9,       HandleAttack},
    {MSG_SPELLREQUEST,    "SPELLREQUEST",    FROM_CLIENT | FROM_SELF,               6, 7,       ObeySpellRequest},
    {MSG_CASTSPELL,       "CASTSPELL",       FROM_HOST,                             7, 7,       HandleCastSpell},
    {MSG_RESIST,          "RESIST",          FROM_HOST,                             6, 6,       HandleResist},
    {MSG_GAMESETTING,     "GAMESETTING",     FROM_HOST,                             2, 2,       HandleGameSetting},
    {MSG_KILLUNIT,        "KILLUNIT",        FROM_HOST,                             4, 4,       HandleKillUnit},
    {MSG_ADDEXPERIENCE,   "ADDEXPERIENCE",   FROM_HOST | FROM_CLIENT,               4, 4,       HandleAddExperience},
    {MSG_DONESHOPPING,    "DONESHOPPING",    FROM_HOST | FROM_CLIENT | FROM_SELF,   1, 1,       ObeyDoneShopping},
    {MSG_WINNER,          "WINNER",          FROM_HOST | FROM_CLIENT | FROM_SELF,   2, 2,       HandleWinner},
    {MSG_SETMONEY,        "SETMONEY",        FROM_HOST,                             2, 2,       HandleSetMoney},
    {MSG_FORCESETMONEY,   "FORCESETMONEY",   FROM_HOST,                             3, 13,      HandleForceSetMoney},
};
// clang-format on
const size_t kindrulecount = sizeof kindrules / sizeof kindrules[0];

const KindRule* FindKindRule(char kind)
{
    for (const KindRule& rule : kindrules)
        if (rule.kind == kind)
            return &rule;
    return nullptr;
}

namespace {

// Where a message from a connection came from, and on the host who sent it (-1 for none).
uint8_t SourceOf(int32_t socket, int32_t* sender)
{
    *sender = -1;
    if (!ishost)
        return socket != NO_SOCKET && socket == mainsocket ? FROM_HOST : 0;
    if ((*sender = PlayerOfSocket(socket)) >= 0)
        return FROM_CLIENT;
    return IsPendingSocket(socket) ? FROM_PENDING : 0;
}

// The row of a message its source may send, at that length; null when refused (logged, and why in
// *why).
const KindRule* CheckMessage(const std::string& text, int32_t socket, uint8_t source, Refusal* why)
{
    const std::string what = " g=" + LoggedMessage(text) + '\n';
    const KindRule* const rule = text.empty() ? nullptr : FindKindRule(text[0]);
    if (!rule) {
        LogDrop(socket, "unknown kind", "ERROR: Couldn't interpret this message." + what);
        *why = REFUSED_UNKNOWNKIND;
        return nullptr;
    }
    // A won game is over here: what the others still say of it changes nothing until it is left.
    if (gamewon) {
        LogDrop(socket, "after the win", std::string("The game is won: ") + rule->name + " ignored." + what);
        *why = REFUSED_AFTERWIN;
        return nullptr;
    }
    // The first thing a joining client hears is the join's answer; until then nothing else counts.
    if (!ishost && !joinanswered) {
        if (rule->kind != MSG_CREATEPLAYER && rule->kind != MSG_VERSION) {
            LogDrop(socket, "early", std::string("ERROR: ") + rule->name + " message before the answer to the join; ignored." + what);
            *why = REFUSED_EARLY;
            return nullptr;
        }
        joinanswered = 1;
    }
    if (!(rule->from & source)) {
        LogDrop(socket, std::string(rule->name) + " sender",
                std::string("ERROR: ") + rule->name + " message from a sender that may not send it (socket "
                    + std::to_string(socket) + "); ignored." + what);
        *why = REFUSED_SENDER;
        return nullptr;
    }
    if (text.size() < rule->minlength || text.size() > rule->maxlength) {
        LogDrop(socket, std::string(rule->name) + " length",
                std::string("ERROR: ") + rule->name + " message of " + std::to_string(text.size()) + " bytes; expected "
                    + std::to_string(rule->minlength) + ".." + std::to_string(rule->maxlength) + ". Ignored." + what);
        *why = REFUSED_LENGTH;
        return nullptr;
    }
    return rule;
}

// A message from a connection: checked, then obeyed by its kind's handler. frame: the whole frame it
// came in, for the trace; empty for none.
Refusal TakeMessage(const std::string& text, int32_t socket, const std::string& frame)
{
    int32_t sender = -1;
    const uint8_t source = SourceOf(socket, &sender);
    Refusal why = REFUSED_NONE;
    const KindRule* const rule = CheckMessage(text, socket, source, &why);
    if (!rule)
        return why;
    // Only frames that are taken are traced: a peer repeating a refused one adds nothing to the log.
    if (!frame.empty())
        debuglog << "DoMessage: g=" << LoggedFrame(frame) << '\n';
    EndDrops(socket);       // a run of refusals ends with a message taken
    debuglog << "ProcessMessage: g=" << LoggedMessage(text) << '\n';
    why = rule->handler(Incoming{text, socket, sender, source});
    if (observer)
        observer(text, sender);
    return why;
}

} // namespace

Refusal DoMessage(const std::string& frame, int32_t socket, intptr_t)
{
    const char* why = nullptr;
    if (!FrameIsSound(frame, &why)) {
        // The length byte cut the frame, so a frame not ending in ';' means the sender is broken:
        // whatever its fields say cannot be trusted.
        LogDrop(socket, "broken frame",
                std::string("ERROR: Incomplete message or data stream!  Possible instability ahead. (") + why
                    + ") g=" + LogText(frame) + '\n');
        return REFUSED_FRAME;
    }
    return TakeMessage(frame.substr(1, frame.size() - 2), socket, frame);
}

Refusal ProcessMessage(const std::string& text, int32_t socket, intptr_t)
{
    return TakeMessage(text, socket, std::string());
}

Refusal ProcessOwnMessage(const std::string& text, int32_t player)
{
    Refusal why = REFUSED_NONE;
    const KindRule* const rule = CheckMessage(text, NO_SOCKET, ishost ? FROM_SELF : 0, &why);
    if (!rule)
        return why;
    debuglog << "Act: g=" << LogText(text) << '\n';
    return rule->handler(Incoming{text, NO_SOCKET, player, FROM_SELF});
}

void SetMessageObserver(MessageObserver watch)
{
    observer = watch;
}
