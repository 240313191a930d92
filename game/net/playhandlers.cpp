// The kinds of play: units made and deployed, turns, moves, the next unit, upgrades, attacks, spells,
// kills and experience. Each checks its fields against the game before its rule runs.
#include "game/net/handlers.h"

#include <cstddef>
#include <vector>

#include "game/magic/targets.h"
#include "game/model/announce.h"
#include "game/model/camps.h"
#include "game/model/cast.h"
#include "game/model/catalogue.h"
#include "game/model/combat.h"
#include "game/model/dayphase.h"
#include "game/model/death.h"
#include "game/model/experience.h"
#include "game/model/localplayer.h"
#include "game/model/moves.h"
#include "game/model/queries.h"
#include "game/model/setup.h"
#include "game/model/sight.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/model/turns.h"
#include "game/model/turnstart.h"
#include "game/model/units.h"
#include "game/model/upgrade.h"
#include "game/net/builders.h"
#include "game/net/checks.h"
#include "game/net/codings.h"
#include "game/net/routing.h"
#include "game/shell/debuglog.h"

namespace {

enum { MAXMASK = 31 };
// A placement lies within this range (in the range marks' measure, Range x 10 + 5) of the camp
// square, or within the shorter one of the player's first unit: the deployment screen's marked area.
enum { DEPLOYREACH = 5, DEPLOYREACHNEARFIRST = 2 };
enum : uint32_t { REMOTEMOVEPAUSE = 100 };     // ms after another player's move

// The fields of '/' and '_'.
struct NewUnit {
    int32_t player, type, id, x, y;
};

Refusal ReadNewUnit(const Incoming& in, const char* kind, NewUnit* unit)
{
    MsgReader r(in.text);
    unit->player = r.Num();
    unit->type = r.NumUnsigned();
    unit->id = r.Id();
    unit->x = r.Raw() - 1;
    unit->y = r.Raw() - 1;
    Refusal why;
    if ((why = CheckFields(r.bad, kind)) || (why = CheckPlayer(unit->player, "Invalid Player!"))
        || (why = CheckUnitType(unit->type, "ERROR: No such unit type."))
        || (why = CheckSquare(unit->x, unit->y, "ERROR: Off the map.")))
        return why;
    if (ishost && unit->player != in.sender) {
        debuglog << "ERROR: Player " << in.sender << " placed a unit for player " << unit->player << ".\n";
        return REFUSED_NOTYOURS;
    }
    return REFUSED_NONE;
}

// A placement: a type he can have bought and can pay for, on a free square of his deployment area
// (near his camp or his first unit), while he may deploy: in his morning turn, or before the day's
// first turn when he is the first player with an army (his shop's "Done" takes him straight there)
// until he says he is done. The host's own units were paid for in its shop: one of them must wait in
// its list of bought units; a client's purchases are his machine's, and his gold must pay for it here.
Refusal DeployAllowed(const NewUnit& unit, bool own)
{
    bool buyabletype = false;
    for (const UnitListEntry& entry : buyable)
        buyabletype = buyabletype || entry.type == unit.type;
    const Player& owner = p[unit.player];
    bool bought = false;
    for (const UnitListEntry& entry : owner.bought)
        bought = bought || entry.type == unit.type;
    const bool histurn = turnholder == unit.player && turncount == 0;
    const bool first = turnholder == -1 && NextPlayerWithUnits(0) == unit.player && !owner.shopped;
    const bool inarea = WithinRange(owner.startx, owner.starty, unit.x, unit.y, DEPLOYREACH)
        || (!owner.units.empty()
            && WithinRange(owner.units[0].x, owner.units[0].y, unit.x, unit.y, DEPLOYREACHNEARFIRST));
    const int32_t price = GetResNumber(static_cast<uint32_t>(unit.type % TYPESPERLEVEL + STR_UNITCOST));
    const bool paid = own ? bought : owner.gold >= price;
    if (!buyabletype || !(histurn || first) || !inarea || !paid || !IsSquareFree(unit.player, 0, unit.x, unit.y, 0)) {
        debuglog << "ERROR: Player " << unit.player << " may not deploy unit type " << unit.type << " at " << unit.x
                 << ", " << unit.y << " now.\n";
        return REFUSED_PLACEMENT;
    }
    return REFUSED_NONE;
}

// The bought entry a placed unit came from: the one deployment had selected, else the first of its type.
void SpendBought(int32_t player, int32_t type)
{
    std::vector<UnitListEntry>& bought = p[player].bought;
    size_t k = 0;
    if (hoveritem >= 0 && static_cast<size_t>(hoveritem) < bought.size() && bought[hoveritem].type == type)
        k = static_cast<size_t>(hoveritem);
    else
        while (k < bought.size() && bought[k].type != type)
            k++;
    if (k < bought.size())
        bought.erase(bought.begin() + static_cast<std::ptrdiff_t>(k));
}

// A unit a request names must belong to the player who sent it.
Refusal SenderOwns(const Incoming& in, const UnitRef& unit)
{
    if (!ishost || unit.player == in.sender)
        return REFUSED_NONE;
    debuglog << "ERROR: Player " << in.sender << " gave an order to a unit of player " << unit.player << ".\n";
    return REFUSED_NOTYOURS;
}

// The target of '[' and 'i', after the caster's id: a unit for target kinds below 4, given back as its
// player and unit index, else a square on the map.
Refusal ReadSpellTarget(const Incoming& in, int32_t spell, int32_t* a, int32_t* b)
{
    MsgReader r(in.text);
    r.pos = 3;
    if (spells[spell].target < UNITTARGETKINDS) {
        UnitRef target;
        if (const Refusal why = CheckUnit(r.Id(), &target, "ERROR: p2,u2 is not a unit."))
            return why;
        *a = target.player;
        *b = target.unit;
        return REFUSED_NONE;
    }
    *a = r.Num();
    *b = r.Num();
    return CheckSquare(*a, *b, "ERROR: Spell target off the map.");
}

// The host's answer to an attack or spell request ends the requester's wait; with the menu or the
// options open over the wait, closing them returns to the unit turn instead.
void EndRequestWait()
{
    if (gs == GAME_REQUESTSENT || gs == GAME_WAITRESULT)
        gs = GAME_UNITTURN;
    else if (returngs == GAME_REQUESTSENT || returngs == GAME_WAITRESULT)
        returngs = GAME_UNITTURN;
}

} // namespace

Refusal HandleCreateUnit(const Incoming& in)
{
    NewUnit unit;
    if (const Refusal why = ReadNewUnit(in, "CREATEUNIT", &unit))
        return why;
    if (FindUnit(unit.id).player >= 0) {
        debuglog << "ERROR: A unit with id " << unit.id << " exists already.\n";
        return REFUSED_IDINUSE;
    }
    debuglog << "ACTION: Create Unit\nUnit: " << unit.type << " id " << unit.id << " at (" << unit.x << ", " << unit.y
             << ")\n";
    // Only the host numbers units: it creates them by its own rules, never on a client's word.
    if (ishost) {
        debuglog << "ERROR: Player " << in.sender << " asked the host to create a unit.\n";
        return REFUSED_HOSTONLY;
    }
    CreateUnit(unit.player, unit.x, unit.y, unit.type, unit.id);
    return REFUSED_NONE;
}

namespace {

// The host's rule of a placement, a joined player's or its own.
Refusal ObeyDeployUnit(const Incoming& in)
{
    NewUnit unit;
    if (const Refusal why = ReadNewUnit(in, "DEPLOYUNIT", &unit))
        return why;
    debuglog << "ACTION: Deploy Unit\n";
    // A unit placed in its owner's turn is brought up to date at once, on every machine (its owner's
    // too); one placed before his turn is updated with the rest of his army when the turn begins.
    const bool update = turnholder == unit.player;
    // A refused client is sent back to his deployment, which he left to wait for this answer; the
    // host's own screen stays in its deployment.
    const bool own = in.source == FROM_SELF;
    if (const Refusal why = DeployAllowed(unit, own)) {
        if (!own)
            SendToPlayer(BuildSetGs(GAME_PREPAREDEPLOY), unit.player);
        return why;
    }
    // The host's own id for it; a client's counters in the message mean nothing here.
    const int32_t u = CreateUnit(unit.player, unit.x, unit.y, unit.type, 0);
    AnnounceMinimap(YouToInt());
    if (u < 0) {
        SendToPlayer(BuildSetGs(GAME_PREPAREDEPLOY), unit.player);
        return REFUSED_NOROOM;
    }
    if (!UnitHasFlag(unit.type, '~'))
        SendToPlayer(BuildDeployUnit(unit.player, unit.type, p[unit.player].units[u].id, unit.x, unit.y), -1);
    if (update)
        UpdateUnit(unit.player, u);
    // The camps round it wake here as on every client, whoever placed it: the guards the host plays
    // act on what a client's placement woke.
    AlertCampsRoundDeployment(unit.x, unit.y);
    AnnounceMinimap(YouToInt());
    return REFUSED_NONE;
}

// A client's copy of a placement the host took, with the host's id.
Refusal FollowDeployUnit(const Incoming& in)
{
    NewUnit unit;
    if (const Refusal why = ReadNewUnit(in, "DEPLOYUNIT", &unit))
        return why;
    // The host numbers units itself; its copy must bring an id not yet in use.
    if (FindUnit(unit.id).player >= 0) {
        debuglog << "ERROR: A unit with id " << unit.id << " exists already.\n";
        return REFUSED_IDINUSE;
    }
    debuglog << "ACTION: Deploy Unit\n";
    const int32_t u = CreateUnit(unit.player, unit.x, unit.y, unit.type, unit.id);
    if (u < 0 || p[unit.player].units[u].id != unit.id) {
        debuglog << "ERROR: The unit " << unit.player << ", " << u << " is not a unit!\n";
    } else {
        if (turnholder == unit.player)
            UpdateUnit(unit.player, u);
        AlertCampsRoundDeployment(unit.x, unit.y);
        if (unit.player == YouToInt()) {
            SpendBought(unit.player, unit.type);
            gs = GAME_PREPAREDEPLOY;    // his deployment goes on
        }
    }
    AnnounceMinimap(YouToInt());
    return REFUSED_NONE;
}

} // namespace

Refusal HandleDeployUnit(const Incoming& in)
{
    return ishost ? ObeyDeployUnit(in) : FollowDeployUnit(in);
}

Refusal ObeyBeginNextTurn(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t player = r.Num();
    Refusal why;
    if ((why = CheckFields(r.bad, "BEGINNEXTTURN")) || (why = CheckPlayer(player, "ERROR: Not a player.")))
        return why;
    // Only the player whose turn runs may end it; a late copy must not end the next player's turn, nor
    // one between days (nobody holds a turn then) start the day for everybody.
    if (player != in.sender || player != turnholder) {
        debuglog << "ERROR: Player " << in.sender << " ended the turn of player " << player << " while it is player "
                 << turnholder << "'s.\n";
        return player != in.sender ? REFUSED_NOTYOURS : REFUSED_NOTYOURTURN;
    }
    debuglog << "ACTION: Begin the next player's turn.\n";
    // ServerNextTurn runs the ending player's end-of-turn abilities, once, as every client does. The
    // host's own turn and the neutral side's end without the sound of another player's.
    const bool client = in.source != FROM_SELF;
    if (client)
        currunit = 0;
    ServerNextTurn(player);
    if (client)
        AnnounceSound(".\\Sound\\GSEnemy.wav");
    return REFUSED_NONE;
}

Refusal HandleNextTurn(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t player = r.Num();
    Refusal why;
    if ((why = CheckFields(r.bad, "NEXTTURN")) || (why = CheckPlayer(player, "ERROR: Not a player.")))
        return why;
    debuglog << "ACTION: Next player's turn.\n";
    FollowNextTurn(player);
    return REFUSED_NONE;
}

Refusal HandleAdvanceDay(const Incoming&)
{
    debuglog << "ACTION: Advance the day phase.\n";
    AdvanceDayPhase();
    return REFUSED_NONE;
}

Refusal ObeyMoveRequest(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t id = r.Id();
    const int32_t x = r.Num();
    const int32_t y = r.Num();
    UnitRef unit;
    Refusal why;
    if ((why = CheckFields(r.bad, "MOVEREQUEST")) || (why = CheckUnit(id, &unit, "ERROR: Invalid unit."))
        || (why = SenderOwns(in, unit)) || (why = CheckSquare(x, y, "ERROR: Move off the map.")))
        return why;
    debuglog << "ACTION: Move request\n";
    if (unit.player != turnholder) {
        debuglog << "ERROR: Player " << unit.player << " asked to move while the turn is player " << turnholder
                 << "'s.\n";
        return REFUSED_NOTYOURTURN;
    }
    if ((why = ValidateMove(unit.player, unit.unit, x, y)))
        return why;
    // The host's own steps and the neutral side's carry the mover's experience.
    return MoveAndPost(unit.player, unit.unit, x, y, in.source == FROM_SELF) ? REFUSED_NONE : REFUSED_FORBIDDEN;
}

Refusal HandleMove(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t id = r.Id();
    const int32_t x = r.Num();
    const int32_t y = r.Num();
    UnitRef unit;
    Refusal why;
    if ((why = CheckFields(r.bad, "MOVE")) || (why = CheckUnit(id, &unit, "ERROR: Invalid unit."))
        || (why = CheckSquare(x, y, "ERROR: Move off the map.")))
        return why;
    debuglog << "ACTION: Move\n";
    MoveUnit(unit.player, unit.unit, x, y);
    // Lets the player follow another's moves; only while anything is shown.
    if (unit.player != YouToInt())
        AnnouncePause(REMOTEMOVEPAUSE);
    return REFUSED_NONE;
}

Refusal ObeyNextUnit(const Incoming& in)
{
    MsgReader r(in.text);
    UnitRef unit;
    Refusal why;
    if ((why = CheckFields(r.bad, "NEXTUNIT")) || (why = CheckUnit(r.Id(), &unit, "ERROR: Invalid unit."))
        || (why = SenderOwns(in, unit)))
        return why;
    // Only a unit of the player whose turn runs can be his acting unit.
    if (unit.player != turnholder) {
        debuglog << "ERROR: NEXTUNIT names a unit of player " << unit.player << " while the turn is player "
                 << turnholder << "'s.\n";
        return REFUSED_NOTYOURTURN;
    }
    debuglog << "ACTION: Next Unit\n";
    // The local player's own units are his to choose, and the host's own choice comes from the screen
    // that took the unit already.
    if (unit.player != YouToInt() && in.source != FROM_SELF) {
        currunit = unit.unit;
        if (YouCanSeeUnit(unit.player, unit.unit))
            AnnounceFollow(p[unit.player].units[unit.unit].x, p[unit.player].units[unit.unit].y);
    }
    if (ishost)
        RerouteMessage(in.text);
    return REFUSED_NONE;
}

Refusal HandleUpgradeUnit(const Incoming& in)
{
    MsgReader r(in.text);
    UnitRef unit;
    Refusal why;
    if ((why = CheckFields(r.bad, "UPGRADEUNIT")) || (why = CheckUnit(r.Id(), &unit, "ERROR: Invalid unit."))
        || (why = SenderOwns(in, unit)))
        return why;
    debuglog << "ACTION: Upgrade unit\n";
    // The host queues its own player's upgrade and tells every client when it runs; a client follows.
    if (ishost)
        QueueUpgrade(unit.player, unit.unit);
    else
        UpgradeUnit(unit.player, unit.unit);
    return REFUSED_NONE;
}

Refusal ObeyAttackRequest(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t id1 = r.Id();
    const int32_t id2 = r.Id();
    UnitRef attacker, target;
    Refusal why;
    if ((why = CheckFields(r.bad, "ATTACKREQUEST")) || (why = CheckUnit(id1, &attacker, "ERROR: Invalid unit pair."))
        || (why = CheckUnit(id2, &target, "ERROR: Invalid unit pair.")) || (why = SenderOwns(in, attacker)))
        return why;
    debuglog << "ACTION: Request to attack.\n";
    if ((why = ValidateAttack(in.sender, attacker.player, attacker.unit, target.player, target.unit)))
        return why;
    AttackAndPost(attacker.player, attacker.unit, target.player, target.unit);
    return REFUSED_NONE;
}

Refusal HandleAttack(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t id1 = r.Id();
    const int32_t id2 = r.Id();
    int32_t masks[4];
    bool maskbad = false;
    for (int32_t& mask : masks) {
        mask = r.NumUnsigned();
        maskbad = maskbad || mask > MAXMASK;
    }
    UnitRef attacker, target;
    Refusal why;
    if ((why = CheckFields(r.bad || maskbad, "ATTACK")) || (why = CheckUnit(id1, &attacker, "ERROR: Invalid unit pair."))
        || (why = CheckUnit(id2, &target, "ERROR: Invalid unit pair.")))
        return why;
    debuglog << "ACTION: Attack!\n";
    EndRequestWait();
    DoCombat(attacker.player, attacker.unit, target.player, target.unit, masks[0], masks[1], masks[2], masks[3]);
    return REFUSED_NONE;
}

Refusal ObeySpellRequest(const Incoming& in)
{
    // The spell decides how the target reads, so it is read first, at its fixed place.
    MsgReader r(in.text);
    const int32_t caster = r.Id();
    r.pos = 5;
    const int32_t spell = r.NumUnsigned();
    UnitRef unit;
    int32_t a = -1, b = -1;
    Refusal why;
    if ((why = CheckFields(r.bad, "SPELLREQUEST")) || (why = CheckSpell(spell, "ERROR: Invalid spell!"))
        || (why = CheckUnit(caster, &unit, "ERROR: p1,u1 is not a unit.")) || (why = SenderOwns(in, unit))
        || (why = ReadSpellTarget(in, spell, &a, &b)))
        return why;
    debuglog << "ACTION: Request Spell\n";
    if ((why = ValidateCast(in.sender, unit.player, unit.unit, a, b, spell)))
        return why;
    const int32_t extra = spells[spell].target < UNITTARGETKINDS ? 1 : 0;
    return ResolveSpell(unit.player, unit.unit, a, b, extra, spell) ? REFUSED_NONE : REFUSED_BADTARGET;
}

Refusal HandleCastSpell(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t caster = r.Id();
    r.pos = 5;
    const int32_t spell = r.NumUnsigned();
    UnitRef unit;
    int32_t a = -1, b = -1;
    Refusal why;
    if ((why = CheckFields(r.bad, "CASTSPELL")) || (why = CheckSpell(spell, "ERROR: Bad spell ref."))
        || (why = CheckUnit(caster, &unit, "ERROR: p1,u1 is not a unit.")) || (why = ReadSpellTarget(in, spell, &a, &b)))
        return why;
    debuglog << "ACTION: Cast spell!\n";
    EndRequestWait();
    CastSpellEffect(unit.player, unit.unit, a, b, spell, spells[spell].target, 0);
    return REFUSED_NONE;
}

Refusal HandleResist(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t id1 = r.Id();
    const int32_t id2 = r.Id();
    const int32_t spell = r.NumUnsigned();
    UnitRef target, caster;
    Refusal why;
    if ((why = CheckFields(r.bad, "RESIST")) || (why = CheckSpell(spell, "ERROR: Bad spell ref."))
        || (why = CheckUnit(id1, &target, "p1,u1 is not a unit pair.")) || (why = CheckUnit(id2, &caster, "p2,u2 is not a unit pair.")))
        return why;
    debuglog << "ACTION: Resist\n";
    // The wire names the target first; the rule takes the caster first.
    ResistSpell(caster.player, caster.unit, target.player, target.unit, spell);
    EndRequestWait();
    return REFUSED_NONE;
}

Refusal HandleKillUnit(const Incoming& in)
{
    MsgReader r(in.text);
    const int32_t id = r.Id();
    const int32_t killer = r.Num();
    UnitRef unit;
    Refusal why;
    if ((why = CheckFields(r.bad, "KILLUNIT")) || (why = CheckUnit(id, &unit, "ERROR: Not a unit!"))
        || (why = CheckPlayer(killer, "ERROR: Not a player.")))
        return why;
    debuglog << "ACTION: Kill Unit\n";
    // Resolved at once, where the host resolved it: a next-turn message behind it in the same read
    // must not change which turn the kill falls in.
    KillUnit(unit.player, unit.unit, killer);
    ProcessDeaths();
    return REFUSED_NONE;
}

Refusal HandleAddExperience(const Incoming& in)
{
    // The gain travels as an unsigned small number; a client never sends more than one message carries.
    MsgReader r(in.text);
    const int32_t id = r.Id();
    const int32_t amount = r.NumUnsigned();
    UnitRef unit;
    Refusal why;
    if ((why = CheckFields(r.bad || amount > MAXSENTGAIN, "ADDEXPERIENCE")) || (why = CheckUnit(id, &unit, "ERROR: Invalid unit"))
        || (why = SenderOwns(in, unit)))
        return why;
    // A look's experience is earned on its owner's machine, which added it before it said so.
    if (!ishost && unit.player == YouToInt()) {
        debuglog << "ERROR: Experience for a unit of the local player, who counted it already.\n";
        return REFUSED_NOTYOURS;
    }
    // Paid only for a look the host saw the unit take, once, and up to what that look could earn.
    if (ishost && !TakeLook(id, amount)) {
        debuglog << "ERROR: Player " << in.sender << " claimed " << amount << " exploration experience for unit " << id
                 << " with no look of it that could earn that.\n";
        return REFUSED_UNEARNED;
    }
    debuglog << "ACTION: Add experience.\n";
    AddExperience(unit.player, unit.unit, amount);
    // Every other machine adds it too, once.
    if (ishost && amount > 0)
        RelayToOthers(in.text, in.sender);
    return REFUSED_NONE;
}
