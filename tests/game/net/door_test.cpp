// The one door of a player's actions: a client's action leaves as its request and changes nothing
// here; the host's own goes through the checks a client's request meets, and runs only when they pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/abilityslots.h"
#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/model/turns.h"
#include "game/model/upgrade.h"
#include "game/model/winner.h"
#include "game/net/builders.h"
#include "game/net/door.h"
#include "tests/game/model/rules_fixture.h"
#include "tests/game/support/heard.h"

namespace {

class DoorTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        AddTestUnit(0, 5, 5);
        AddTestUnit(1, 9, 9);
        AddTestUnit(1, 6, 5);
        turnholder = currplayer = 0;
        currunit = 0;
        gs = GAME_UNITTURN;     // another test may have left the game won
    }
    static std::vector<std::string> SentBodies()
    {
        std::vector<std::string> bodies;
        for (const SentFrame& f : TakeSentFrames())
            bodies.push_back(f.Body());
        return bodies;
    }
};

// Each action of the local player, as the screens and the computer player give it.
struct ActionCase {
    const char* name;
    std::string (*request)();
};

const ActionCase actions[] = {
    {"ChoiceOfTheActingUnit", [] { return BuildNextUnit(p[0].units[0].id); }},
    {"Step", [] { return BuildMoveRequest(p[0].units[0].id, 5, 4); }},
    {"Attack", [] { return BuildAttackRequest(p[0].units[0].id, p[1].units[1].id); }},
    {"EndOfTurn", [] { return BuildBeginNextTurn(0); }},
    {"DoneShopping", [] { return BuildDoneShopping(); }},
    {"ClaimToTheWin", [] { return BuildWinner(0); }},
};

TEST_F(DoorTest, OnAClientEveryActionLeavesAsItsRequestAndChangesNothingHere)
{
    BecomeClient(0);
    for (const ActionCase& action : actions) {
        SCOPED_TRACE(action.name);
        const std::string request = action.request();
        const Unit before = p[0].units[0];
        const int32_t hp = p[1].units[1].hp;
        EXPECT_EQ(Act(request, 0), ACT_SENT);
        const std::vector<SentFrame> sent = TakeSentFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Body(), request);
        EXPECT_EQ(sent[0].socket, TESTHOSTSOCKET);
        EXPECT_EQ(p[0].units[0].x, before.x);
        EXPECT_EQ(p[0].units[0].y, before.y);
        EXPECT_EQ(p[0].units[0].moves, before.moves);
        EXPECT_EQ(p[1].units[1].hp, hp);
        EXPECT_EQ(turnholder, 0);
        EXPECT_EQ(turncount, 0);
        EXPECT_EQ(gs, GAME_UNITTURN);
    }
}

TEST_F(DoorTest, OnTheHostTheOwnStepRunsAndEveryClientHearsIt)
{
    const int32_t id = p[0].units[0].id;
    EXPECT_EQ(Act(BuildMoveRequest(id, 5, 4), 0), ACT_DONE);
    EXPECT_EQ(p[0].units[0].y, 4);
    const std::vector<std::string> sent = SentBodies();
    ASSERT_FALSE(sent.empty());
    // With the mover's experience, as the host's own steps and the neutral side's always went.
    EXPECT_EQ(sent.back(), BuildMoveWithExperience(id, 5, 4, p[0].units[0].experience));
}

// The next player's turn sounds once, as it always did; a client's end of turn sounds again for him.
TEST_F(DoorTest, TheHostsOwnEndOfTurnHandsItOnWithoutAnotherPlayersSound)
{
    EXPECT_EQ(Act(BuildBeginNextTurn(0), 0), ACT_DONE);
    EXPECT_EQ(turnholder, 1);
    EXPECT_EQ(SentBodies(), std::vector<std::string>{BuildNextTurn(1)});
    EXPECT_EQ(HeardSounds(), std::vector<std::string>{".\\Sound\\GSEnemy.wav"});
}

// The host's choice of the neutral side's acting unit is every client's to hear; the screen that made it
// has taken the unit here already, so the door neither takes it again nor looks at it.
TEST_F(DoorTest, TheHostsChoiceOfANeutralUnitIsHeardByEveryClientAndTakenNoMoreHere)
{
    const int32_t neutral = (int32_t)p.size() - 1;
    ASSERT_TRUE(p[neutral].neutral);
    AddTestUnit(neutral, 12, 12);
    AddTestUnit(neutral, 13, 12);
    turnholder = currplayer = neutral;
    currunit = 0;
    const int32_t id = p[neutral].units[1].id;
    ClearHeard();
    EXPECT_EQ(Act(BuildNextUnit(id), neutral), ACT_DONE);
    EXPECT_EQ(currunit, 0);
    EXPECT_TRUE(HeardOf("follow").empty());
    EXPECT_EQ(SentBodies(), std::vector<std::string>{BuildNextUnit(id)});
}

// The host's own "done" goes to nobody: it counts itself done while it waits for the others, and
// holds the day's phase until the day's first turn.
TEST_F(DoorTest, TheHostsOwnEndOfShoppingHoldsThePhaseAndSaysNothing)
{
    turncount = 0;
    const int32_t done = shoppers;
    EXPECT_EQ(Act(BuildDoneShopping(), 0), ACT_DONE);
    EXPECT_EQ(turncount, -1);
    EXPECT_EQ(shoppers, done);
    EXPECT_TRUE(SentBodies().empty());
}

// The host alone on the field but for the neutral side has won, with or without an army; while
// another player has one, its claim is refused and nobody hears of it.
TEST_F(DoorTest, TheHostsOwnClaimToTheWinHoldsOnlyWhenNobodyElseIsLeft)
{
    EXPECT_EQ(Act(BuildWinner(0), 0), REFUSED_OTHERSLEFT);
    EXPECT_NE(gs, GAME_VICTORY);
    EXPECT_TRUE(SentBodies().empty());
    p[0].units.clear();
    p[1].units.clear();
    EXPECT_EQ(Act(BuildWinner(0), 0), ACT_DONE);
    EXPECT_EQ(gs, GAME_VICTORY);
    EXPECT_EQ(SentBodies(), std::vector<std::string>{BuildWinner(0)});
}

// An on-move ability of the acting unit that forbids every step.
void ForbidSteps()
{
    abilities.push_back(AbilityInfo{"Rooted", 0, (int32_t)abilities.size() + 1, ABILITY_MOVE,
                                    [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return -1; }});
    p[0].units[0].abilities[0] = (int32_t)abilities.size() - 1;
}

// The checks a client's request meets hold for the host's own actions, those of its kind, source and
// length included: each refused one is refused for its reason, changes nothing and sends nothing.
TEST_F(DoorTest, OnTheHostTheOwnActionsMeetTheChecksOfARequest)
{
    struct RefusalCase {
        const char* name;
        void (*arrange)();
        std::string (*request)();
        Refusal why;
        // What the clients hear of it: a step that passed the checks is tried on every machine, even
        // when the square then turns it back. Null: nothing.
        std::string (*heard)() = nullptr;
    };
    const RefusalCase refusals[] = {
        {"a step out of his turn", [] { turnholder = 1; },
         [] { return BuildMoveRequest(p[0].units[0].id, 5, 4); }, REFUSED_NOTYOURTURN},
        {"a step of another player's unit", [] {}, [] { return BuildMoveRequest(p[1].units[0].id, 9, 8); },
         REFUSED_NOTYOURS},
        {"a step onto a unit", [] {}, [] { return BuildMoveRequest(p[0].units[0].id, 6, 5); }, REFUSED_OCCUPIED},
        {"a step of a unit without moves", [] { p[0].units[0].moves = 0; },
         [] { return BuildMoveRequest(p[0].units[0].id, 5, 4); }, REFUSED_NOMOVES},
        {"a step off the map", [] {}, [] { return BuildMoveRequest(p[0].units[0].id, 5, 40); }, REFUSED_OFFMAP},
        {"a step of two squares", [] {}, [] { return BuildMoveRequest(p[0].units[0].id, 5, 3); }, REFUSED_TOOFAR},
        {"a diagonal step", [] {}, [] { return BuildMoveRequest(p[0].units[0].id, 4, 4); }, REFUSED_DIAGONAL},
        {"a step onto a force field", [] { map[5][4].counter2 = 1; },
         [] { return BuildMoveRequest(p[0].units[0].id, 5, 4); }, REFUSED_FORCEFIELD},
        {"a step an on-move ability forbids", ForbidSteps, [] { return BuildMoveRequest(p[0].units[0].id, 5, 4); },
         REFUSED_FORBIDDEN, [] { return BuildMoveWithExperience(p[0].units[0].id, 5, 4, p[0].units[0].experience); }},
        {"an attack out of his turn", [] { turnholder = 1; },
         [] { return BuildAttackRequest(p[0].units[0].id, p[1].units[1].id); }, REFUSED_NOTYOURTURN},
        {"an attack by another player's unit", [] {},
         [] { return BuildAttackRequest(p[1].units[1].id, p[0].units[0].id); }, REFUSED_NOTYOURS},
        {"an attack out of reach", [] { p[0].units[0].rocks = 1; },
         [] { return BuildAttackRequest(p[0].units[0].id, p[1].units[0].id); }, REFUSED_OUTOFRANGE},
        {"an attack on his own unit", [] { p[0].units[0].rocks = 1; AddTestUnit(0, 4, 5); },
         [] { return BuildAttackRequest(p[0].units[0].id, p[0].units[1].id); }, REFUSED_OWNUNIT},
        {"an attack with one action left", [] { p[0].units[0].rocks = 1; p[0].units[0].hits = 1; },
         [] { return BuildAttackRequest(p[0].units[0].id, p[1].units[1].id); }, REFUSED_NOACTIONS},
        {"an attack without a rock charge", [] { p[0].units[0].rocks = 0; },
         [] { return BuildAttackRequest(p[0].units[0].id, p[1].units[1].id); }, REFUSED_NOROCKS},
        {"an attack by a dying unit", [] { p[0].units[0].rocks = 1; deathlist.push_back({p[0].units[0].id, 1}); },
         [] { return BuildAttackRequest(p[0].units[0].id, p[1].units[1].id); }, REFUSED_DYING},
        {"the end of another player's turn", [] {}, [] { return BuildBeginNextTurn(1); }, REFUSED_NOTYOURS},
        {"the end of his turn out of it", [] { turnholder = 1; }, [] { return BuildBeginNextTurn(0); },
         REFUSED_NOTYOURTURN},
        {"a unit chosen out of his turn", [] { turnholder = 1; },
         [] { return BuildNextUnit(p[0].units[0].id); }, REFUSED_NOTYOURTURN},
        {"another player's unit chosen", [] {}, [] { return BuildNextUnit(p[1].units[0].id); }, REFUSED_NOTYOURS},
        {"another player's unit upgraded", [] {}, [] { return BuildUpgradeUnit(p[1].units[0].id); },
         REFUSED_NOTYOURS},
        {"an upgrade asked on a client", [] { BecomeClient(0); }, [] { return BuildUpgradeUnit(p[0].units[0].id); },
         REFUSED_HOSTONLY},
        {"a message that is no action", [] {}, [] { return BuildNextTurn(1); }, REFUSED_SENDER},
        {"a request cut short", [] {}, [] { return BuildMoveRequest(p[0].units[0].id, 5, 4).substr(0, 3) + ";"; },
         REFUSED_LENGTH},
        {"a character that names no kind", [] {}, [] { return std::string("Z;"); }, REFUSED_UNKNOWNKIND},
        {"a step once the game is won", [] { gamewon = 1; },
         [] { return BuildMoveRequest(p[0].units[0].id, 5, 4); }, REFUSED_AFTERWIN},
    };
    for (const RefusalCase& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        SetUp();
        refusal.arrange();
        const int32_t holder = turnholder;
        EXPECT_EQ(Act(refusal.request(), 0), refusal.why);
        EXPECT_EQ(p[0].units[0].x, 5);
        EXPECT_EQ(p[0].units[0].y, 5);
        EXPECT_EQ(p[1].units[0].y, 9);
        EXPECT_EQ(p[0].units[0].hp, p[0].units[0].stat[STAT_LIFE]);
        EXPECT_EQ(p[1].units[1].hp, p[1].units[1].stat[STAT_LIFE]);
        EXPECT_EQ(turnholder, holder);
        EXPECT_TRUE(upgradequeue.empty());
        // Player 1 is the one client.
        EXPECT_EQ(SentBodies(), refusal.heard ? std::vector<std::string>{refusal.heard()} : std::vector<std::string>{});
    }
}

// The keyboard's upgrade is the host's alone: its own unit is queued (the queue tells every client);
// a client's is refused before it leaves, so nobody hears of it.
TEST_F(DoorTest, TheUpgradeIsTheHostsOwnActionAndNoClientsRequest)
{
    const int32_t id = p[0].units[0].id;
    EXPECT_EQ(Act(BuildUpgradeUnit(id), 0), ACT_DONE);
    EXPECT_EQ(std::vector<int32_t>(upgradequeue.begin(), upgradequeue.end()), std::vector<int32_t>{id});
    EXPECT_TRUE(SentBodies().empty());
    upgradequeue.clear();
    BecomeClient(0);
    EXPECT_EQ(Act(BuildUpgradeUnit(id), 0), REFUSED_HOSTONLY);
    EXPECT_TRUE(SentBodies().empty());
    EXPECT_EQ(p[0].units[0].type, 1) << "a client's unit is not upgraded behind the host's back";
}

} // namespace
