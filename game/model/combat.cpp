/*
 * Resolves one unit's attack on another in four ability phases. Offensive handlers can only raise
 * the base attack damage and defensive ones can only lower it; the damage is then cut on trees for
 * non-melee attackers, clamped, and dealt, and the after-attack and after-defence handlers run
 * last. Every handler call goes through RunPhaseSlot, which marks the running slot in the shared
 * rolling record so CombatMayRoll can recognise it, and records in triggermasks the slots whose
 * handler set handlerfired. Units are found again by id between phases because handlers may move
 * or remove them. ValidateAttack is the host's check before AttackAndPost runs the combat and
 * posts the masks.
 */
#include "game/model/combat.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "game/model/abilityslots.h"
#include "game/model/announce.h"
#include "game/model/damage.h"
#include "game/model/death.h"
#include "game/model/experience.h"
#include "game/model/localplayer.h"
#include "game/model/names.h"
#include "game/model/outbox.h"
#include "game/model/queries.h"
#include "game/model/rangemarks.h"
#include "game/model/sight.h"
#include "game/model/state.h"
#include "game/model/stats.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/model/turns.h"
#include "game/shell/debuglog.h"

// Filled by RunPhaseSlot during DoCombat; AttackAndPost reads them right after the combat returns.
uint32_t triggermasks[COMBATPHASES] = { 0, 0, 0, 0 };
uint8_t handlerfired = 0;

namespace {

enum : int32_t { TREES = 1, MELEE = 1, ATTACKALERT = -4 };

// The slot DoCombat is calling right now; only its handler may draw a chance (CombatMayRoll).
struct RollingSlot {
    int32_t id = -1;                    // the owner's unit id; -1 outside a call
    int32_t slot = -1;
    int32_t kind = -1;                  // the phase's ability kind
};
// Reset to its defaults after each handler call, so outside a call its id is -1 and CombatMayRoll
// refuses.
RollingSlot rolling;

// The phases, with the kind of ability each runs and whose slots.
constexpr int32_t phasekinds[COMBATPHASES] = { ABILITY_OFFENSIVE, ABILITY_DEFENSIVE, ABILITY_AFTERATTACK,
                                               ABILITY_AFTERDEFENCE };

// A handler may add, move or remove units: after it, a unit is named by its id again.
bool Refind(int32_t id, int32_t* player, int32_t* unit)
{
    // On false the outputs still hold FindUnit's negative player, so callers stop using them.
    const UnitRef found = FindUnit(id);
    *player = found.player;
    *unit = found.unit;
    return found.player >= 0;
}

void LogExecuting(int32_t player, int32_t unit, int32_t slot, int32_t damage)
{
    const Unit& u = p[player].units[unit];
    const AbilityInfo& ability = abilities[u.abilities[slot]];
    debuglog << "Executing ability " << GetString(STR_ABILITYTITLE + ability.number) << " for " << PlayerName(player)
             << "'s unit #" << unit << "(" << GetString(STR_UNITNAME + u.type) << ") sub=" << damage << '\n';
}

// Calls the handler of an offensive or defensive slot directly, as the damage phases do.
int32_t CallDamageHandler(int32_t player, int32_t unit, int32_t slot, int32_t other, int32_t otherunit, int32_t damage,
                          int32_t permit)
{
    LogExecuting(player, unit, slot, damage);
    // The slot's kind was already checked with UnitHasAbilityKind, so the slot holds an ability
    // index.
    const AbilityHandler handler = abilities[p[player].units[unit].abilities[slot]].handler;
    // An unbound record behaves as the default ability: it returns 0.
    return handler ? handler(player, unit, other, otherunit, damage, permit) : 0;
}

// One slot of a phase, with the slot marked as the one that may draw. Returns the handler's result.
int32_t RunPhaseSlot(int32_t phase, int32_t owner, int32_t ownerunit, int32_t slot, int32_t other, int32_t otherunit,
                     int32_t damage, int32_t mask)
{
    // permit is the slot's own bit, not 0 or 1: for slot 3 and mask 0b1010 it is 8, and any
    // nonzero value means the host saw the slot fire.
    const int32_t permit = mask & (1 << slot);
    // Set before the call so CombatMayRoll can match the owner's id, the slot and the phase's kind
    // while the handler runs.
    rolling = { p[owner].units[ownerunit].id, slot, phasekinds[phase] };
    // Cleared so that only this handler's firing is credited to this slot.
    handlerfired = 0;
    int32_t result = 0;
    // The damage phases use the handler's return value; the after phases go through
    // ExecuteAbilitySlot, and result stays 0 for them.
    if (phase == PHASE_OFFENSIVE || phase == PHASE_DEFENSIVE)
        result = CallDamageHandler(owner, ownerunit, slot, other, otherunit, damage, permit);
    else
        ExecuteAbilitySlot(owner, ownerunit, slot, owner, ownerunit, other, otherunit, damage, permit);
    rolling = RollingSlot{};
    // For example, slot 2 firing in PHASE_DEFENSIVE sets bit 4 of triggermasks[1].
    if (handlerfired)
        triggermasks[phase] |= 1u << slot;
    return result;
}

bool OnTrees(int32_t x, int32_t y)
{
    return InBounds(x, y) && map[x][y].terrain == TREES;
}

} // namespace

bool CombatMayRoll(int32_t player, int32_t unit, AbilityHandler self)
{
    // Clients never draw, and neither does any handler called while no phase slot is running.
    if (!ishost || rolling.id < 0 || !IsUnit(player, unit))
        return false;
    const Unit& u = p[player].units[unit];
    // A handler of another unit, such as one this slot's handler sets off, is refused here.
    if (u.id != rolling.id)
        return false;
    const int32_t index = u.abilities[rolling.slot];
    // The slot's kind and its bound handler must both match, so another ability's handler called
    // from inside this one cannot draw, and a null self never matches.
    return UnitHasAbilityKind(player, unit, rolling.slot, rolling.kind) && self && abilities[index].handler == self;
}

void DoCombat(int32_t ap, int32_t au, int32_t dp, int32_t du, int32_t m0, int32_t m1, int32_t m2, int32_t m3)
{
    // A unit attacking itself is refused as well.
    if (!IsUnit(ap, au) || !IsUnit(dp, du) || (ap == dp && au == du)) {
        debuglog << "ERROR: Combat between player " << ap << "'s unit #" << au << " and player " << dp << "'s unit #"
                 << du << ", which are not two units.\n";
        return;
    }
    const int32_t local = YouToInt();
    const int32_t attackerid = p[ap].units[au].id;
    const int32_t defenderid = p[dp].units[du].id;

    // The victim sees where the blow came from.
    if (dp == local)
        RevealSquare(local, p[ap].units[au].x, p[ap].units[au].y);
    // Centres on the defender, then on the attacker, but only on squares the local player has
    // explored.
    if ((ap == local || dp == local) && autofocus) {
        const Unit& a = p[ap].units[au];
        const Unit& d = p[dp].units[du];
        const int32_t ax = a.x, ay = a.y, dx = d.x, dy = d.y;
        if (IsSquareExplored(local, dx, dy))
            AnnounceCentre(dx, dy);
        if (IsSquareExplored(local, ax, ay))
            AnnounceCentre(ax, ay);
    }

    // Cleared here so the masks describe this combat alone; they keep their values until the next
    // DoCombat.
    std::fill(std::begin(triggermasks), std::end(triggermasks), 0u);
    debuglog << "Combat beginning.\n";
    ClearRange();

    int32_t damage = GetStat(ap, au, STAT_ATTACK);
    debuglog << "Damage=" << damage << "\nBeginning offensive abilities\n";
    // Checks by index and stops early once either unit is no longer at its index.
    for (int32_t k = 0; k < MAXABILITIES && IsUnit(ap, au) && IsUnit(dp, du); k++) {
        if (!UnitHasAbilityKind(ap, au, k, ABILITY_OFFENSIVE))
            continue;
        debuglog << "Found an ability for the attacker.\n";
        // An offensive result can only raise the damage: with attack 5 and results 3 and 8, the
        // damage ends at 8.
        damage = std::max(damage, RunPhaseSlot(PHASE_OFFENSIVE, ap, au, k, dp, du, damage, m0));
    }
    // If either unit is gone, the combat ends here with no damage dealt, no experience given and
    // no actions spent.
    if (!Refind(attackerid, &ap, &au) || !Refind(defenderid, &dp, &du))
        return;

    debuglog << "Beginning defensive abilities.\n";
    for (int32_t k = 0; k < MAXABILITIES && IsUnit(ap, au) && IsUnit(dp, du); k++) {
        if (!UnitHasAbilityKind(dp, du, k, ABILITY_DEFENSIVE))
            continue;
        debuglog << "Found an ability for the defender.  Predamage=" << damage << '\n';
        // A defensive result can only lower the damage: with damage 8 and results 6 and 10, the
        // damage ends at 6.
        damage = std::min(damage, RunPhaseSlot(PHASE_DEFENSIVE, dp, du, k, ap, au, damage, m1));
        debuglog << "Postdamage=" << damage << '\n';
    }
    if (!Refind(attackerid, &ap, &au) || !Refind(defenderid, &dp, &du))
        return;

    // A melee blow (range exactly 1) reaches into the trees undamped; anything else loses a point.
    if (OnTrees(p[dp].units[du].x, p[dp].units[du].y) && GetStat(ap, au, STAT_RANGE) != MELEE) {
        damage--;
        debuglog << "On tree, damaged damped.\n";
    }
    // Clamped after the tree penalty, so a ranged blow of 1 onto trees drops to 0 and comes back
    // to 1, and anything above MAXCOMBATDAMAGE is capped there.
    damage = std::clamp(damage, 1, static_cast<int32_t>(MAXCOMBATDAMAGE));
    debuglog << "Preparing to do " << damage << " damage to the target.\n";

    {
        const Unit& a = p[ap].units[au];
        const Unit& d = p[dp].units[du];
        if (IsSquareExplored(local, a.x, a.y) || IsSquareExplored(local, d.x, d.y)) {
            // The sound is chosen by the attacker's type modulo TYPESPERLEVEL and plays only if
            // the local player has explored either square.
            const int32_t sound = GetResNumber(STR_UNITATTACKSOUND + a.type % TYPESPERLEVEL);
            AnnounceSound(GetString(STR_ATTACKSOUNDFILE + sound));
        }
    }
    AnnounceEffect(dp, du, 0, 0, 0);
    // HurtUnit only lowers hit points; whether the defender dies is decided after the after
    // phases.
    HurtUnit(dp, du, damage);

    debuglog << "Beginning postcombat offensive abilities.\n";
    // Both units are found again before every slot because each handler may move or remove either
    // one; once one is gone, the phase stops.
    for (int32_t k = 0; k < MAXABILITIES; k++) {
        if (!Refind(attackerid, &ap, &au) || !Refind(defenderid, &dp, &du))
            break;
        if (!UnitHasAbilityKind(ap, au, k, ABILITY_AFTERATTACK))
            continue;
        debuglog << "Found an ability for the attacker..\n";
        RunPhaseSlot(PHASE_AFTERATTACK, ap, au, k, dp, du, damage, m2);
    }
    debuglog << "Beginning postcombat defensive abilities.\n";
    for (int32_t k = 0; k < MAXABILITIES; k++) {
        if (!Refind(attackerid, &ap, &au) || !Refind(defenderid, &dp, &du))
            break;
        if (!UnitHasAbilityKind(dp, du, k, ABILITY_AFTERDEFENCE))
            continue;
        debuglog << "Found an ability for the defender.\n";
        RunPhaseSlot(PHASE_AFTERDEFENCE, dp, du, k, ap, au, damage, m3);
    }

    // Units are only ever taken away by the death list, between main-loop passes; still, nothing below
    // touches a unit the handlers may have done away with.
    const bool attacker = Refind(attackerid, &ap, &au);
    const bool defender = Refind(defenderid, &dp, &du);
    // Every machine credits the attacker with the target's life as experience, but only the host
    // queues the kill.
    if (defender && p[dp].units[du].hp < 1) {
        debuglog << "Killed the target.\n";
        if (attacker)
            AddExperience(ap, au, GetLifeStat(dp, du));
        if (ishost)
            KillUnit(dp, du, ap);
    }
    if (attacker) {
        Unit& a = p[ap].units[au];
        // Moves drop to 0 only when the actions are used up exactly: for example, 2 actions minus
        // ATTACKACTIONS gives 0.
        a.hits -= ATTACKACTIONS;
        if (a.hits == 0)
            a.moves = 0;
        // For example, 4 damage with expperdamage 3 and expbonus 1 gives 13 experience.
        AddExperience(ap, au, damage * expperdamage + p[ap].expbonus);
    }
    AnnounceCommandDone();
    if (attacker)
        p[ap].units[au].rocks--;
    AnnounceMinimap(YouToInt());
    if (defender)
        AlertCamps(p[dp].units[du].x, p[dp].units[du].y, ATTACKALERT);
    debuglog << "Finished combat.\n";
    if (attacker)
        AnnouncePicture(ap, au);
}

void AttackAndPost(int32_t ap, int32_t au, int32_t dp, int32_t du)
{
    if (!IsUnit(ap, au) || !IsUnit(dp, du))
        return;
    // Named before the combat, which may remove either.
    const int32_t attacker = p[ap].units[au].id;
    const int32_t target = p[dp].units[du].id;
    DoCombat(ap, au, dp, du, 0, 0, 0, 0);
    // Copied right after DoCombat, before anything else can clear the masks, and cast to the
    // signed form PostAttack takes.
    const int32_t masks[COMBATPHASES] = { static_cast<int32_t>(triggermasks[0]), static_cast<int32_t>(triggermasks[1]),
                                          static_cast<int32_t>(triggermasks[2]), static_cast<int32_t>(triggermasks[3]) };
    PostAttack(attacker, target, masks);
}

bool WithinRange(int32_t fx, int32_t fy, int32_t tx, int32_t ty, int32_t range)
{
    if (!InBounds(fx, fy) || !InBounds(tx, ty))
        return false;
    // The product is widened to 64 bits so a large range cannot overflow. At range 2 the limit is
    // 25: two straight steps (20) pass, as do one diagonal and one straight (24), but two
    // diagonals (28) do not.
    return WalkCost(fx, fy, tx, ty) <= static_cast<int64_t>(range) * RANGESTEP + RANGESLACK;
}

Refusal ValidateAttack(int32_t sender, int32_t ap, int32_t au, int32_t dp, int32_t du)
{
    if (!IsUnit(ap, au) || !IsUnit(dp, du)) {
        debuglog << "ERROR: Invalid unit pair.\n";
        return REFUSED_NOUNIT;
    }
    if (ap != sender) {
        debuglog << "ERROR: Player " << sender << " attacked with a unit of player " << ap << ".\n";
        return REFUSED_NOTYOURS;
    }
    // The turn that runs, not the screen's idea of it: between days nobody holds one.
    if (ap != turnholder) {
        debuglog << "ERROR: Player " << ap << " attacked while the turn is player " << turnholder << "'s.\n";
        return REFUSED_NOTYOURTURN;
    }
    if (dp == ap) {
        debuglog << "ERROR: Player " << ap << " attacked his own unit.\n";
        return REFUSED_OWNUNIT;
    }
    const Unit& a = p[ap].units[au];
    const Unit& d = p[dp].units[du];
    // The attacker needs both actions the attack costs, not just one.
    if (a.hits < ATTACKACTIONS) {
        debuglog << "ERROR: The attacker has " << a.hits << " actions left.\n";
        return REFUSED_NOACTIONS;
    }
    if (a.rocks < 1) {
        debuglog << "ERROR: The attacker has no rock charges left.\n";
        return REFUSED_NOROCKS;
    }
    // An attacker already on the death list may not strike again before it is removed.
    if (IsUnitDying(ap, au)) {
        debuglog << "ERROR: The attacker is dying.\n";
        return REFUSED_DYING;
    }
    // Its kill is paid already; a second blow would pay it again.
    if (IsUnitDying(dp, du)) {
        debuglog << "ERROR: The target is dying already.\n";
        return REFUSED_TARGETDYING;
    }
    // A unit never attacks its own square.
    if ((a.x == d.x && a.y == d.y) || !WithinRange(a.x, a.y, d.x, d.y, GetStat(ap, au, STAT_RANGE))) {
        debuglog << "ERROR: The target is out of the attacker's range.\n";
        return REFUSED_OUTOFRANGE;
    }
    return REFUSED_NONE;
}
