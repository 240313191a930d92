/*
 * Checks and carries out spell casts. ValidateCast judges a player's request against the running
 * turn, the caster's known spells, actions, mana, square and range, using SpellTargetValid for the
 * target. On the host, ResolveSpell draws one resistance roll for unit-target spells and then runs
 * either ResistSpell or CastSpellEffect, posting the outcome. CastSpellEffect announces the cast
 * and runs the spell's own handler. Because that handler may move, add or remove units, it
 * afterwards finds the caster, the target and the turn's acting unit again by id before charging
 * actions and mana.
 */
#include "game/model/cast.h"

#include <cstddef>
#include <string>

#include "game/model/announce.h"
#include "game/model/catalogue.h"
#include "game/model/combat.h"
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
#include "platform/random.h"

namespace {

// Spell classes above 3 are never resisted. CASTALERT is the strength AlertCamps gets at a unit
// target's square.
enum : int32_t { MAXRESISTEDCLASS = 3, CASTALERT = -4 };

bool IsSpell(int32_t spell)
{
    return spell >= 0 && static_cast<size_t>(spell) < spells.size();
}

// The square a cast lands on: the target unit's for a unit target, else (a, b).
void TargetSquare(int32_t a, int32_t b, int32_t spell, int32_t* x, int32_t* y)
{
    // For a unit target, (a, b) must already be a valid unit; every caller checks it first.
    if (IsUnitTarget(spell)) {
        *x = p[a].units[b].x;
        *y = p[a].units[b].y;
    } else {
        *x = a;
        *y = b;
    }
}

// The acting unit of the turn, named by id, so that it can be found again after units moved in lists.
int32_t ActingUnitId()
{
    // -1 when the turn has no valid acting unit.
    return IsUnit(currplayer, currunit) ? p[currplayer].units[currunit].id : -1;
}

void RepointActingUnit(int32_t id)
{
    if (id < 0)
        return;
    // If the turn's player still owns the unit, currunit follows it to its new index. Otherwise
    // currunit falls back to that player's first unit, or -1 when none is left.
    const UnitRef acting = FindUnit(id);
    if (acting.player == currplayer)
        currunit = acting.unit;
    else
        currunit = IsUnit(currplayer, 0) ? 0 : -1;
}

} // namespace

bool IsUnitTarget(int32_t spell)
{
    // Kinds below UNITTARGETKINDS aim at a unit and the rest at a square. spell must already be a
    // valid index.
    return spells[spell].target < UNITTARGETKINDS;
}

bool SpellResisted(int32_t resistance, int32_t resistclass, int32_t roll)
{
    // chance is resistance + 1, at least 1. Resistance 3 gives chance 4, which resists when roll %
    // 4 is 1, 2 or 3. Resistance 0 gives chance 1, so roll % 1 is 0 and the spell is never
    // resisted.
    const int32_t chance = resistance >= 1 ? resistance + 1 : 1;
    return roll % chance != 0 && resistclass <= MAXRESISTEDCLASS;
}

Refusal SpellTargetValid(int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t spell)
{
    if (!IsSpell(spell) || !IsUnit(cp, cu)) {
        debuglog << "ERROR: Spell " << spell << " cast by player " << cp << "'s unit #" << cu << ", which is not one.\n";
        return IsSpell(spell) ? REFUSED_NOUNIT : REFUSED_NOSPELL;
    }
    if (IsUnitTarget(spell) ? !IsUnit(a, b) : !InBounds(a, b)) {
        debuglog << "ERROR: Spell target " << a << ", " << b << " does not exist.\n";
        return IsUnitTarget(spell) ? REFUSED_NOUNIT : REFUSED_OFFMAP;
    }
    const TargetTest test = spells[spell].test;
    // A spell without a test handler refuses every target.
    if (!test || !test(cp, cu, a, b, 0)) {
        debuglog << "ERROR: Spell " << spell << " cannot be aimed at " << a << ", " << b << ".\n";
        return REFUSED_BADTARGET;
    }
    return REFUSED_NONE;
}

Refusal ValidateCast(int32_t sender, int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t spell)
{
    if (!IsSpell(spell) || !IsUnit(cp, cu)) {
        debuglog << "ERROR: Invalid spell request.\n";
        return IsSpell(spell) ? REFUSED_NOUNIT : REFUSED_NOSPELL;
    }
    if (cp != sender) {
        debuglog << "ERROR: Player " << sender << " cast with a unit of player " << cp << ".\n";
        return REFUSED_NOTYOURS;
    }
    // The turn that runs, not the screen's idea of it: between days nobody holds one.
    if (cp != turnholder) {
        debuglog << "ERROR: Player " << cp << " cast while the turn is player " << turnholder << "'s.\n";
        return REFUSED_NOTYOURTURN;
    }
    const Unit& c = p[cp].units[cu];
    bool known = false;
    // The caster knows the spell if any of its slots holds it.
    for (const int32_t slot : c.spells)
        known = known || slot == spell;
    if (!known) {
        debuglog << "ERROR: The caster does not know spell " << spell << ".\n";
        return REFUSED_UNKNOWNSPELL;
    }
    // hits serves as the caster's action count: a cast needs CASTACTIONS of them plus the spell's
    // mana.
    if (c.hits < CASTACTIONS || c.mana < spells[spell].mana) {
        debuglog << "ERROR: The caster lacks the actions or the mana for spell " << spell << ".\n";
        return REFUSED_NOACTIONS;
    }
    if (!InBounds(c.x, c.y) || (map[c.x][c.y].bits & CLAIMMASK) != NOCLAIM || IsUnitDying(cp, cu)) {
        debuglog << "ERROR: The caster cannot cast here.\n";
        // A dying caster is reported as dying even when its square also fails.
        return IsUnitDying(cp, cu) ? REFUSED_DYING : REFUSED_CASTINGPLACE;
    }
    if (const Refusal why = SpellTargetValid(cp, cu, a, b, spell))
        return why;
    // A dying target's kill is paid already; a second would pay it again.
    if (IsUnitTarget(spell) && IsUnitDying(a, b)) {
        debuglog << "ERROR: The spell's target is dying already.\n";
        return REFUSED_TARGETDYING;
    }
    int32_t tx, ty;
    TargetSquare(a, b, spell, &tx, &ty);
    const int32_t range = spells[spell].range;
    const bool own = tx == c.x && ty == c.y;
    // A target on the caster's own square is taken only by a range 0 spell; any other square goes
    // by WithinRange.
    if (own ? range != 0 : !WithinRange(c.x, c.y, tx, ty, range)) {
        debuglog << "ERROR: Spell target " << tx << ", " << ty << " is out of range.\n";
        return REFUSED_OUTOFRANGE;
    }
    return REFUSED_NONE;
}

bool ResolveSpell(int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t extra, int32_t spell)
{
    if (!ishost) {
        debuglog << "ERROR: Only the host resolves spells.\n";
        return false;
    }
    // A target that no longer passes resolves nothing and returns false.
    if (SpellTargetValid(cp, cu, a, b, spell))
        return false;
    const int32_t kind = spells[spell].target;
    // The ids are taken before the effect runs, because the posts after it must name units whose
    // list positions may have changed.
    const int32_t casterid = p[cp].units[cu].id;
    if (kind < UNITTARGETKINDS) {
        const int32_t targetid = p[a].units[b].id;
        // One draw for every unit-target cast, whatever the spell's class.
        const int32_t roll = Random();
        if (SpellResisted(GetStat(a, b, STAT_RESIST), spells[spell].resist, roll)) {
            ResistSpell(cp, cu, a, b, spell);
            PostResist(targetid, casterid, spell);
            return true;
        }
        handlerfired = 0;
        CastSpellEffect(cp, cu, a, b, spell, extra, 0);
        PostCastAtUnit(casterid, targetid, spell, kind);
        return true;
    }
    handlerfired = 0;
    CastSpellEffect(cp, cu, a, b, spell, extra, 0);
    PostCastAtSquare(casterid, a, b, spell, kind);
    return true;
}

bool ResistSpell(int32_t cp, int32_t cu, int32_t tp, int32_t tu, int32_t spell)
{
    if (!IsSpell(spell) || !IsUnit(cp, cu)) {
        debuglog << "ERROR: A resisted spell " << spell << " of player " << cp << "'s unit #" << cu
                 << ", which is not one.\n";
        return false;
    }
    const int32_t local = YouToInt();
    // The message plays only when the local player has explored the target's square.
    if (IsUnit(tp, tu) && IsSquareExplored(local, p[tp].units[tu].x, p[tp].units[tu].y)) {
        AnnounceSound(".\\Sound\\GSResist.wav");
        AnnounceFeed(local, "The target resisted the spell!", FEEDWHITE, 0);
    }
    ClearRange();
    AnnounceCommandDone();
    Unit& c = p[cp].units[cu];
    // A resisted cast still costs its mana and actions.
    c.mana -= spells[spell].mana;
    c.hits -= CASTACTIONS;
    if (c.hits < 1)
        c.moves = 0;
    // Kind 0 plays on unit tu of player tp.
    AnnounceEffect(tp, tu, 0, RESISTANIMCELL, 0);
    AnnouncePause(CASTPAUSEMS);
    AnnouncePicture(cp, cu);
    return true;
}

bool CastSpellEffect(int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t spell, int32_t extra, int32_t last)
{
    if (!IsSpell(spell) || !IsUnit(cp, cu) || (IsUnitTarget(spell) ? !IsUnit(a, b) : !InBounds(a, b))) {
        debuglog << "ERROR: Spell " << spell << " of player " << cp << "'s unit #" << cu << " at " << a << ", " << b
                 << " names no caster or target.\n";
        return false;
    }
    const SpellInfo& info = spells[spell];
    const bool unittarget = IsUnitTarget(spell);
    const int32_t local = YouToInt();
    const int32_t casterid = p[cp].units[cu].id;
    // -1 for square spells, so the target lookup below is skipped.
    const int32_t targetid = unittarget ? p[a].units[b].id : -1;
    const int32_t actingid = ActingUnitId();
    int32_t tx, ty;
    TargetSquare(a, b, spell, &tx, &ty);

    // The target square is lit and the board redrawn only if the local player has explored it.
    if (IsSquareExplored(local, tx, ty)) {
        map[tx][ty].visible = 1;
        map[tx][ty].explored = 1;
        needredraw = 1;
        AnnounceBoard();
    }
    {
        const Unit& c = p[cp].units[cu];
        // The local player's view passes over its own caster before it follows the target.
        if (cp == local)
            AnnounceFollow(c.x, c.y);
        AnnounceFollow(tx, ty);
    }
    AnnouncePause(CASTPAUSEMS);
    ClearRange();

    {
        const Unit& c = p[cp].units[cu];
        if (IsSquareExplored(local, c.x, c.y)) {
            const std::string line = PlayerPossessive(cp) + " " + GetString(STR_UNITNAME + c.type) + " cast "
                + GetString(STR_SPELLTITLE + info.number) + "!";
            AnnounceFeed(local, line, FEEDWHITE, 0);
        }
        // The victim sees who cast.
        if (unittarget && a == local)
            RevealSquare(local, c.x, c.y);
        if (IsSquareExplored(local, c.x, c.y) || IsSquareExplored(local, tx, ty))
            AnnounceSound((std::string(".\\Sound\\SP") + GetString(STR_SPELLNAME + info.number) + ".wav").c_str());
    }
    // The target kind doubles as the effect kind, which decides whether (a, b) is read as a unit
    // or a square.
    AnnounceEffect(a, b, info.target, info.anim, 0);

    handlerfired = 0;
    if (info.effect)
        info.effect(cp, cu, a, b, extra, last);

    // The handler may have moved, added or removed units: caster and target are named by id again.
    RepointActingUnit(actingid);
    // A caster the handler removed is charged nothing and gains no experience.
    const UnitRef caster = FindUnit(casterid);
    if (caster.player >= 0) {
        Unit& c = p[caster.player].units[caster.unit];
        c.hits -= CASTACTIONS;
        c.mana -= info.mana;
        if (c.hits == 0)
            c.moves = 0;
    }
    AnnouncePause(CASTPAUSEMS);
    if (caster.player >= 0)
        AddExperience(caster.player, caster.unit, info.castexp + p[caster.player].spellexpbonus);
    if (unittarget) {
        // The alert goes to where the target now stands, or, if it is gone, to the square the
        // spell was aimed at.
        const UnitRef target = FindUnit(targetid);
        if (target.player >= 0) {
            const Unit& t = p[target.player].units[target.unit];
            tx = t.x;
            ty = t.y;
        }
        AlertCamps(tx, ty, CASTALERT);
        if (target.player >= 0)
            AnnouncePicture(target.player, target.unit);
    }
    // The minimap is refreshed for the local player's view after every cast, whatever the target.
    AnnounceMinimap(local);
    if (caster.player >= 0)
        AnnouncePicture(caster.player, caster.unit);
    return false;
}
