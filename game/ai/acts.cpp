/*
 * Carries out the computer player's chosen action for one unit: an attack or spell on a target
 * unit, a spell on a square around the caster, or one step towards the target. Each request passes
 * the same validation a player's request does before it goes through Act. A refused attack or step
 * takes the target off the list through BlockTarget. A refused spell sets its slot's bit in
 * refusedactions.
 */
#include "game/ai/acts.h"

#include <cstddef>

#include "game/ai/actioncost.h"
#include "game/ai/aistate.h"
#include "game/model/cast.h"
#include "game/model/catalogue.h"
#include "game/model/combat.h"
#include "game/model/moves.h"
#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/net/builders.h"
#include "game/net/door.h"
#include "game/shell/debuglog.h"

namespace {

// The spell the action names; the unit's slot holds a valid index (the action choice checked it).
int32_t SlotSpell(int32_t player, int32_t unit, const ComputerAction& action)
{
    // action.action is a slot index into the unit's spells, not a spell number.
    return p[player].units[unit].spells[action.action];
}

// The spell's own test first, with the computer player's kind word, so that a spell that cannot take
// the target is put aside quietly; then every rule of a player's cast.
bool MayCast(int32_t player, int32_t unit, int32_t spell, int32_t a, int32_t b, int32_t kind)
{
    const TargetTest test = spells[spell].test;
    // A spell with no test counts as refused. ValidateCast returns nonzero when it refuses.
    return test && test(player, unit, a, b, kind) && !ValidateCast(player, player, unit, a, b, spell);
}

void RefuseSpell(const ComputerAction& action)
{
    debuglog << "Spell slot " << action.action << " refused; it is not tried again this turn.\n";
    // One bit per slot index.
    refusedactions |= 1u << action.action;
}

} // namespace

void ActOnTarget(int32_t player, int32_t unit, const ComputerAction& action, int32_t tp, int32_t tu)
{
    const int32_t target = p[tp].units[tu].id;
    if (action.action == ACTION_ATTACK) {
        if (ValidateAttack(player, player, unit, tp, tu)) {
            debuglog << "The attack was refused, so take it off the list..\n";
            BlockTarget(target);
            return;
        }
        Act(BuildAttackRequest(p[player].units[unit].id, target), player);
    } else {
        const int32_t spell = SlotSpell(player, unit, action);
        // The kind word is 0 for a unit target, whereas CastNearCaster passes action.kind.
        if (!MayCast(player, unit, spell, tp, tu, 0)) {
            RefuseSpell(action);
            return;
        }
        Act(SpellRequest(player, unit, tp, tu, spell), player);
    }
    debuglog << "Acted on " << target << '\n';
}

void CastNearCaster(int32_t player, int32_t unit, const ComputerAction& action, int32_t sx, int32_t sy)
{
    const Unit& u = p[player].units[unit];
    // Squares are tried towards the target first, then level with the caster, then away from it.
    // For a caster at (5, 5) with sx 1 and sy -1, the first tried is (6, 4) and the last (4, 6).
    const int32_t xs[3] = { u.x + sx, u.x, u.x - sx };
    const int32_t ys[3] = { u.y + sy, u.y, u.y - sy };
    for (const int32_t cx : xs)
        for (const int32_t cy : ys) {
            if (!InBounds(cx, cy) || !IsSquareFree(player, unit, cx, cy, 0))
                continue;
            const int32_t spell = SlotSpell(player, unit, action);
            if (MayCast(player, unit, spell, cx, cy, action.kind))
                Act(SpellRequest(player, unit, cx, cy, spell), player);
            else
                RefuseSpell(action);
            debuglog << "Spelled at " << cx << "," << cy << '\n';
            // Only the first in-bounds free square is tried; a refusal there does not move on to
            // the next.
            return;
        }
    debuglog << "No free square to cast at.\n";
    RefuseSpell(action);
}

void StepTowards(int32_t player, int32_t unit, int32_t tp, int32_t tu, int32_t sx, int32_t sy)
{
    const int32_t target = p[tp].units[tu].id;
    const Unit& u = p[player].units[unit];
    if (u.moves < 1) {
        BlockTarget(target);
        return;
    }
    // One candidate step along each axis; with sx or sy 0 that step stays on the unit's own
    // square.
    const int32_t costx = ActionCost(player, unit, u.x + sx, u.y);
    const int32_t costy = ActionCost(player, unit, u.x, u.y + sy);
    if (costx == COSTIMPOSSIBLE && costy == COSTIMPOSSIBLE) {
        debuglog << "Blocked on all counts!  Try for another target.\n";
        BlockTarget(target);
        return;
    }
    debuglog << "src.x=" << u.x << "\tsrc.y=" << u.y << '\n';
    // Equal costs choose the step along y.
    const bool alongx = costx < costy;
    const int32_t x = alongx ? u.x + sx : u.x;
    const int32_t y = alongx ? u.y : u.y + sy;
    debuglog << "dest.x=" << x << "\tdest.y=" << y << '\n';
    if (!InBounds(x, y)) {
        debuglog << "Somehow that's not in the map.  Next!\n";
        BlockTarget(target);
        // Unlike the other blocks, an off-map step also ends the unit's turn.
        EndComputerUnit();
        return;
    }
    // A player's step is checked the same way (free square, no forcefield, moves left).
    if (ValidateMove(player, unit, x, y)) {
        debuglog << "We're blocked, so take it off the list..\n";
        BlockTarget(target);
        return;
    }
    debuglog << "Moving to new location.\n";
    // Anything but ACT_DONE counts as a refusal.
    if (Act(BuildMoveRequest(u.id, x, y), player) != ACT_DONE) {
        debuglog << "The step was refused, so take it off the list..\n";
        BlockTarget(target);
        return;
    }
    debuglog << "Finished move.\nReturning.\n";
}
