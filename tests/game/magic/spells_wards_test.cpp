// Ward and dispel spells, cast through the resolution on the host and replayed on a client: the ward
// each leaves (turns, kind, modifiers), what it changes at once, and what Exorcize ends.
#include "game/magic/spells.h"
#include "game/magic/spellsteps.h"
#include "game/magic/wardslots.h"
#include "game/model/stats.h"
#include "game/model/wards.h"
#include "spells_fixture.h"

namespace {

// What a ward slot should hold; a stat's modifier left out of a row is expected to be 0.
struct WardWant {
    int32_t turns, kind;
    uint8_t announce;
    // Default member initializers let each row name only the stats it changes. Designated
    // initializers must keep this declaration order: turns, kind, announce, then attack through
    // resist.
    int32_t attack = 0, life = 0, moves = 0, range = 0, actions = 0, mana = 0, stealth = 0, resist = 0;
};

// Starts from a zeroed StatMods, so any stat not copied below is expected to be 0 in the slot.
StatMods WantedMods(const WardWant& want)
{
    StatMods mods{};
    mods[STAT_ATTACK] = want.attack;
    mods[STAT_LIFE] = want.life;
    mods[STAT_MOVES] = want.moves;
    mods[STAT_RANGE] = want.range;
    mods[STAT_ACTIONS] = want.actions;
    mods[STAT_MANA] = want.mana;
    mods[STAT_STEALTH] = want.stealth;
    mods[STAT_RESIST] = want.resist;
    return mods;
}

// Every check runs even after one fails. The modifier loop covers all NUMSTATS entries and tags
// each failure with its stat index.
void ExpectWard(const Ward& w, const WardWant& want)
{
    EXPECT_TRUE(w.inuse);
    EXPECT_EQ(w.flag, 0);
    EXPECT_EQ(w.turns, want.turns);
    EXPECT_EQ(w.kind, want.kind);
    EXPECT_EQ(w.announce, want.announce);
    const StatMods mods = WantedMods(want);
    for (int k = 0; k < NUMSTATS; k++)
        EXPECT_EQ(w.mods[k], mods[k]) << "stat " << k;
}

} // namespace

TEST_F(SpellTest, WardSpellsOnOneUnit)
{
    // Caster: player 0's soldier (ids[0]) at (5, 5); its friend (ids[1]) at (4, 5); an enemy (ids[2]) at
    // (6, 5). Soldiers: 3 moves, 2 actions.
    const auto on = [](int32_t player) {
        // on(player) notes the caster, its friend and the enemy, so ids[0], ids[1] and ids[2] hold
        // them in that order. The setup aims at the friend when player is 0 and at the enemy
        // otherwise, with the caster's unit in the second field.
        return [player](Ids& ids) {
            const int32_t c = Note(ids, 0, 5, 5);
            const int32_t f = Note(ids, 0, 4, 5);
            const int32_t e = Note(ids, 1, 6, 5);
            return Target{ 0, c, player, player == 0 ? f : e };
        };
    };
    Run({
        { "stealth +2", "Invisibility", on(0),
          [](const Ids& ids) {
              ExpectWard(Id(ids[1]).wards[0], { .turns = 3, .kind = -1, .announce = 1, .stealth = 2 });
          } },
        { "attack +2, moves +1 at once", "Vigilance", on(0),
          [](const Ids& ids) {
              ExpectWard(Id(ids[1]).wards[0], { .turns = 3, .kind = -1, .announce = 1, .attack = 2, .moves = 1 });
              // The move bonus applies at once: the friend's 3 moves become 4.
              EXPECT_EQ(Id(ids[1]).moves, 4);
          } },
        { "actions +2 at once", "DoubleStrike", on(0),
          [](const Ids& ids) {
              ExpectWard(Id(ids[1]).wards[0], { .turns = 3, .kind = -1, .announce = 1, .actions = 2 });
              // The soldier's 2 actions plus the ward's 2 give hits of 4.
              EXPECT_EQ(Id(ids[1]).hits, 4);
          } },
        { "attack -3, moves -2", "Curse",
          [&](Ids& ids) {
              const Target t = on(1)(ids);
              // The enemy is left with 1 move, so Curse's -2 takes it to -1; moves are not clamped
              // at zero.
              U(1, t.b).moves = 1;
              return t;
          },
          [](const Ids& ids) {
              ExpectWard(Id(ids[2]).wards[0], { .turns = 3, .kind = -1, .announce = 1, .attack = -3, .moves = -2 });
              EXPECT_EQ(Id(ids[2]).moves, -1);
          } },
        { "moves -4 for a turn", "Sluggishness", on(1),
          [](const Ids& ids) {
              ExpectWard(Id(ids[2]).wards[0], { .turns = 1, .kind = -1, .announce = 1, .moves = -4 });
              // 3 moves minus 4 gives -1 here as well.
              EXPECT_EQ(Id(ids[2]).moves, -1);
          } },
        { "the target's strength to the caster", "PowerDrain", on(1),
          [](const Ids& ids) {
              ExpectWard(Id(ids[2]).wards[0], { .turns = 3, .kind = -1, .announce = 1, .attack = -2, .moves = -2 });
              // The caster gets the mirror of the target's ward: +2 attack and +2 moves.
              ExpectWard(Id(ids[0]).wards[0], { .turns = 3, .kind = -1, .announce = 1, .attack = 2, .moves = 2 });
              // 3 moves minus PowerDrain's 2 leaves 1.
              EXPECT_EQ(Id(ids[2]).moves, 1);
          } },
        { "no moves and no actions", "Petrify", on(1),
          [](const Ids& ids) {
              ExpectWard(Id(ids[2]).wards[0], { .turns = 1, .kind = 7, .announce = 1, .moves = -3, .actions = -2 });
              // Petrify's modifiers equal a soldier's 3 moves and 2 actions, so both drop to
              // exactly 0.
              EXPECT_EQ(Id(ids[2]).moves, 0);
              EXPECT_EQ(Id(ids[2]).hits, 0);
          } },
        { "petrified again: one turn more, no second ward", "Petrify",
          [&](Ids& ids) {
              const Target t = on(1)(ids);
              // Petrifies once during setup, so the cast under test is the second one. It
              // lengthens the existing ward from 1 turn to 2 instead of filling slot 1.
              SpellPetrify(0, t.cu, 1, t.b, 0, 0);
              return t;
          },
          [](const Ids& ids) {
              EXPECT_EQ(Id(ids[2]).wards[0].turns, 2);
              EXPECT_FALSE(Id(ids[2]).wards[1].inuse);
          } },
        { "by day: attack -4", "Solar", on(1),
          [](const Ids& ids) {
              ExpectWard(Id(ids[2]).wards[0], { .turns = 1, .kind = -1, .announce = 1, .attack = -4 });
          } },
        { "at night: heals 4, no ward", "Solar",
          [&](Ids& ids) {
              const Target t = on(1)(ids);
              // With turncount set to 2 the case counts as night, and the enemy at 3 hp heals by 4
              // to 7.
              turncount = 2;
              U(1, t.b).hp = 3;
              return t;
          },
          [](const Ids& ids) {
              EXPECT_EQ(Id(ids[2]).hp, 7);
              EXPECT_FALSE(Id(ids[2]).wards[0].inuse);
          } },
        { "attack -2 around, the caster's own too; the target's range -2", "Subdual", on(1),
          [](const Ids& ids) {
              // The area part leaves a kind 0, unannounced ward on every unit in reach, including
              // the caster. The range penalty is a separate announced ward in the target's next
              // slot.
              ExpectWard(Id(ids[2]).wards[0], { .turns = 1, .kind = 0, .announce = 0, .attack = -2 });
              ExpectWard(Id(ids[2]).wards[1], { .turns = 1, .kind = -1, .announce = 1, .range = -2 });
              ExpectWard(Id(ids[0]).wards[0], { .turns = 1, .kind = 0, .announce = 0, .attack = -2 });
              EXPECT_FALSE(Id(ids[1]).wards[0].inuse);  // two squares off
          } },
        { "every own unit: mana +1, attack and moves +1", "Will", on(0),
          [](const Ids& ids) {
              EXPECT_EQ(Id(ids[1]).mana, 6);
              // The caster starts at 5 mana like its friend: 5 + 1 - 1 = 5.
              EXPECT_EQ(Id(ids[0]).mana, 5);     // +1, then 1 paid for the cast
              ExpectWard(Id(ids[1]).wards[0], { .turns = 0, .kind = 0, .announce = 0, .attack = 1, .moves = 1 });
              EXPECT_EQ(Id(ids[1]).moves, 4);
              EXPECT_FALSE(Id(ids[2]).wards[0].inuse);
          } },
        { "poison and every ward gone", "Exorcize",
          [&](Ids& ids) {
              const Target t = on(1)(ids);
              U(1, t.b).poison = 2;
              // Poison plus two wards of different kinds, so Exorcize has several things to end.
              AddWard(1, t.b, 3, 0, 2, 0, 1, 0, 0, 0, 0, 0, -1, 1);
              AddWard(1, t.b, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0);
              return t;
          },
          [](const Ids& ids) {
              const Unit& t = Id(ids[2]);
              EXPECT_EQ(t.poison, 0);
              for (const Ward& w : t.wards)
                  EXPECT_FALSE(w.inuse);
              // With the wards gone the enemy's moves are back at the soldier's 3.
              EXPECT_EQ(t.moves, 3);
              // 25 experience is paid only when something was ended; the next case, with nothing
              // to end, expects 0.
              EXPECT_EQ(Id(ids[0]).experience, 25);
          } },
        { "nothing to end: no experience", "Exorcize", on(1),
          [](const Ids& ids) { EXPECT_EQ(Id(ids[0]).experience, 0); } },
        { "a summoned unit loses its lifetime and dies", "Exorcize",
          [&](Ids& ids) {
              const Target t = on(1)(ids);
              // A LIFETIMEWARD on the enemy; ending it removes the unit, and the caster is still
              // paid 25.
              AddWard(1, t.b, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, LIFETIMEWARD, 1);
              return t;
          },
          [](const Ids& ids) {
              EXPECT_FALSE(Exists(ids[2]));
              EXPECT_EQ(Id(ids[0]).experience, 25);
          } },
    });
}

TEST_F(SpellTest, WardSpellsWithoutRoom)
{
    const int32_t c = Put(0, 5, 5);
    const int32_t t = Put(1, 6, 5);
    // Fills every slot of the target, so no further ward fits.
    for (int k = 0; k < MAXWARDS; k++)
        AddWard(1, t, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0);
    // The copy lets the moves after the cast be compared with the moves before it.
    const Unit before = U(1, t);
    log.clear();
    // The cast still reports success even though no ward could be added. It leaves moves unchanged
    // and logs the message checked below.
    EXPECT_TRUE(SpellCurse(0, c, 1, t, 0, 0));
    EXPECT_EQ(U(1, t).moves, before.moves);
    EXPECT_TRUE(Logged("Couldn't add ward!  No room remaining."));
    // The caster still gains its half of PowerDrain.
    EXPECT_TRUE(SpellPowerDrain(0, c, 1, t, 0, 0));
    EXPECT_TRUE(U(0, c).wards[0].inuse);
    // Only the caster's half lands: 3 moves plus 2 gives 5.
    EXPECT_EQ(U(0, c).moves, 5);
    // Will goes on with the next unit.
    const int32_t friendly = Put(0, 4, 5);
    for (int k = 0; k < MAXWARDS; k++)
        AddWard(0, c, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0);
    SpellWill(0, c, 0, 0, 0, 0);
    EXPECT_TRUE(U(0, friendly).wards[0].inuse);
    // A unit that does not exist is left alone.
    EXPECT_FALSE(SpellVigilance(0, c, 1, 9, 0, 0));
    // A target player of 4 is refused in the same way.
    EXPECT_FALSE(SpellExorcize(0, c, 4, 0, 0, 0));
}
