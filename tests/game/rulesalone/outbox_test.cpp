// The rules hand what they decide to the outbox, in the order they decide it, with no network linked:
// a recording outbox lists each message as one line ("nextturn 1").
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/announce.h"
#include "game/model/death.h"
#include "game/model/moves.h"
#include "game/model/outbox.h"
#include "game/model/players.h"
#include "game/model/setup.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/model/turns.h"
#include "game/model/upgrade.h"
#include "game/shell/shell.h"
#include "tests/game/support/heard.h"
#include "tests/game/support/world.h"

namespace {

std::vector<std::string> posted;

std::string Line(const std::string& kind, std::initializer_list<int32_t> fields)
{
    std::string line = kind;
    for (const int32_t field : fields)
        line += " " + std::to_string(field);
    return line;
}

const Outbox recorder = {
    .setgs = [](int32_t state) { posted.push_back(Line("setgs", {state})); },
    .createcomputerplayer = [](int32_t newest, int32_t created) {
        posted.push_back(Line("createcomputerplayer", {newest, created}));
    },
    .createunit = [](int32_t player, int32_t type, int32_t id, int32_t x, int32_t y) {
        posted.push_back(Line("createunit", {player, type, id, x, y}));
    },
    .nextturn = [](int32_t player) { posted.push_back(Line("nextturn", {player})); },
    .advanceday = [] { posted.push_back("advanceday"); },
    .move = [](int32_t id, int32_t x, int32_t y) { posted.push_back(Line("move", {id, x, y})); },
    .movewithexperience = [](int32_t id, int32_t x, int32_t y, int32_t experience) {
        posted.push_back(Line("movewithexperience", {id, x, y, experience}));
    },
    .upgradeunit = [](int32_t id) { posted.push_back(Line("upgradeunit", {id})); },
    .attack = [](int32_t attacker, int32_t target, const int32_t masks[4]) {
        posted.push_back(Line("attack", {attacker, target, masks[0], masks[1], masks[2], masks[3]}));
    },
    .castatunit = [](int32_t caster, int32_t target, int32_t spell, int32_t kind) {
        posted.push_back(Line("castatunit", {caster, target, spell, kind}));
    },
    .castatsquare = [](int32_t caster, int32_t x, int32_t y, int32_t spell, int32_t kind) {
        posted.push_back(Line("castatsquare", {caster, x, y, spell, kind}));
    },
    .resist = [](int32_t target, int32_t caster, int32_t spell) {
        posted.push_back(Line("resist", {target, caster, spell}));
    },
    .killunit = [](int32_t id, int32_t killer) { posted.push_back(Line("killunit", {id, killer})); },
    .addexperience = [](int32_t id, int32_t amount) { posted.push_back(Line("addexperience", {id, amount})); },
    .forcesetmoney = [](int32_t player, int32_t gold) { posted.push_back(Line("forcesetmoney", {player, gold})); },
    .winner = [](int32_t player) { posted.push_back(Line("winner", {player})); },
};

// Two humans on a 6 x 6 map, each with a soldier (ids 258 and 259), this machine the host playing 0.
class RulesAlone : public testing::Test {
protected:
    void SetUp() override
    {
        candraw = 0;
        ASSERT_FALSE(LoadTestStrings(StandardTestStrings()));
        HearRules();
        PostRulesTo(&recorder);
        posted.clear();
        MakeRulesWorld(2, 6, false);
        AddTestUnit(0, 1, 1);
        AddTestUnit(1, 4, 4);
        p[0].gold = 30;
        p[1].gold = 45;
    }
    void TearDown() override
    {
        PostRulesTo(nullptr);
        ListenToRules(nullptr);
        UnloadTestStrings();
        ResetGameState();
        candraw = 1;
    }
};

struct PostCase {
    const char* name;
    void (*run)();
    std::vector<std::string> expected;
};

const PostCase postcases[] = {
    // What the step's look earned is the owner's news first; then the step, with the experience it left.
    {"TheHostsOwnStepCarriesTheExperience", [] { MoveAndPost(0, 0, 2, 1, true); }, {"addexperience 258 13", "movewithexperience 258 2 1 13"}},
    {"ARequestedStepDoesNot", [] { MoveAndPost(0, 0, 2, 1); }, {"addexperience 258 13", "move 258 2 1"}},
    {"TheHostHandsTheTurnOn",
     [] {
         turnholder = currplayer = 0;
         EndTurn();
     },
     {"nextturn 1"}},
    // The phase moves on before the day's first player is named.
    {"TheLastTurnOfAPhaseAdvancesTheDayFirst",
     [] {
         turncount = 0;
         ServerNextTurn(1);
     },
     {"advanceday", "nextturn 0"}},
    // At the day's end every human's gold, then the day's summary, and no turn.
    {"TheDaysEndSettlesTheGoldThenShowsTheSummary",
     [] {
         turncount = 2;
         ServerNextTurn(1);
     },
     {"advanceday", "forcesetmoney 0 30", "forcesetmoney 1 45", Line("setgs", {GAME_DAYSUMMARYOPEN})}},
    {"AKillIsResolvedOnTheHostsWord",
     [] {
         KillUnit(1, 0, 0);
         ProcessDeaths();
     },
     {"killunit 259 0"}},
    {"TheNeutralSideJoins", [] { AddComputerPlayer(); }, {"createcomputerplayer 2 0"}},
    {"AQueuedUpgradeIsTriedEverywhere",
     [] {
         QueueUpgrade(1, 0);
         ProcessUpgrades();
     },
     {"upgradeunit 259"}},
};

class RulesPost : public RulesAlone, public testing::WithParamInterface<PostCase> {};

TEST_P(RulesPost, InTheOrderTheyDecide)
{
    GetParam().run();
    EXPECT_EQ(posted, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesPost, testing::ValuesIn(postcases),
                         [](const testing::TestParamInfo<PostCase>& info) { return std::string(info.param.name); });

// Without an outbox the rules run the same and nothing is posted.
TEST_F(RulesAlone, WithoutAnOutboxTheRulesRunTheSame)
{
    PostRulesTo(nullptr);
    EXPECT_TRUE(MoveAndPost(0, 0, 2, 1, true));
    EXPECT_EQ(p[0].units[0].x, 2);
    EXPECT_TRUE(posted.empty());
}

} // namespace
