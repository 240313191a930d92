// The neutral camps: the guards placed round each gold mine, and the camps a deployed unit wakes.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/camps.h"
#include "game/model/mines.h"
#include "game/model/queries.h"
#include "game/model/strids.h"
#include "game/model/units.h"
#include "tests/game/model/rules_fixture.h"

namespace {

constexpr int32_t T_SOLDIER = 1, T_IMP = 3;  // of the standard test strings
constexpr int32_t T_WOLF = 4, T_BEAR = 5;   // guards worth 2 and 3 points
constexpr int32_t BUDGET = 12, CAP = 2;     // guards of 2 or 3 points, 12 points a mine

int32_t Value(int32_t type)
{
    return type == T_WOLF ? 2 : type == T_BEAR ? 3 : 0;
}

bool Queued(int32_t id)
{
    return std::find(upgradequeue.begin(), upgradequeue.end(), id) != upgradequeue.end();
}

class CampsTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        TestStrings s = StandardTestStrings();
        s[STR_UNITCOUNT] = "5";
        AddTestType(s, T_WOLF, "Wolf", { 2, 6, 3, 1, 2, 0, 0, 0 }, 40, "2;");
        AddTestType(s, T_BEAR, "Bear", { 4, 12, 2, 1, 2, 0, 0, 0 }, 60, "3;");
        s[STR_NEUTRALBUDGET] = std::to_string(BUDGET);
        s[STR_NEUTRALBUDGETRANGE] = "1";
        s[STR_NEUTRALUNITCAP] = std::to_string(CAP);
        Load(s);
        neutral = static_cast<int32_t>(p.size()) - 1;
        minelist.clear();
    }
    // What the guards of camp cost: each its value, twice that when it waits for an upgrade.
    int32_t CampCost(uint8_t camp) const
    {
        int32_t cost = 0;
        for (const Unit& u : p[neutral].units)
            if (u.group == camp)
                cost += Value(u.type) * (Queued(u.id) ? 2 : 1);
        return cost;
    }
    int32_t neutral = -1;
};

TEST_F(CampsTest, EachMineGetsANewCampOfGuardsBesideItWorthItsBudget)
{
    const std::vector<MineSquare> mines = {{5, 5}, {14, 14}};
    minelist = mines;
    campcounter = 7;
    for (const MineSquare& mine : mines) {
        const size_t before = p[neutral].units.size();
        ASSERT_TRUE(GuardNextMine());
        const uint8_t camp = static_cast<uint8_t>(campcounter);
        ASSERT_GT(p[neutral].units.size(), before);
        for (size_t g = before; g < p[neutral].units.size(); g++) {
            const Unit& guard = p[neutral].units[g];
            EXPECT_EQ(guard.group, camp);
            EXPECT_EQ(guard.alerted, 0);
            EXPECT_LE(std::abs(guard.x - mine.x), 1);
            EXPECT_LE(std::abs(guard.y - mine.y), 1);
        }
        // Guards are placed until the budget is spent: the last one may overshoot it, by no more than
        // the dearest guard (an upgraded bear).
        EXPECT_GE(CampCost(camp), BUDGET);
        EXPECT_LT(CampCost(camp), BUDGET + 2 * Value(T_BEAR));
    }
    EXPECT_EQ(campcounter, 9);
    EXPECT_TRUE(minelist.empty());
}

TEST_F(CampsTest, WithNoMineOrNoNeutralSideOnlyTheCampNumberMoves)
{
    struct Case {
        const char* name;
        bool mine, neutralside;
        int32_t counter, next;
    };
    const Case cases[] = {
        {"no mine left", false, true, 3, 4},
        {"no neutral side", true, false, 3, 4},
        {"the numbers wrap past the last camp", false, true, 254, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld(2, 20, c.neutralside);
        minelist.clear();
        if (c.mine)
            minelist.push_back({5, 5});
        campcounter = c.counter;
        EXPECT_FALSE(GuardNextMine());
        EXPECT_EQ(campcounter, c.next);
        EXPECT_EQ(minelist.size(), c.mine ? 1u : 0u);
        for (const Player& player : p)
            EXPECT_TRUE(player.units.empty());
    }
}

TEST_F(CampsTest, AGuardCostsItsValueOrTwiceThatAndNothingWhenItFindsNoPlace)
{
    campcounter = 12;
    // A free square by the mine: a guard of the camp, not alerted.
    for (int32_t round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        const size_t before = p[neutral].units.size();
        const int32_t cost = PlaceGuard(neutral, 10, 10, BUDGET, CAP);
        if (cost == 0) {
            EXPECT_EQ(p[neutral].units.size(), before);     // ten tries found no free square
            continue;
        }
        ASSERT_EQ(p[neutral].units.size(), before + 1);
        const Unit& guard = p[neutral].units.back();
        EXPECT_EQ(cost, Value(guard.type) * (Queued(guard.id) ? 2 : 1));
        EXPECT_EQ(guard.group, 12);
        EXPECT_EQ(guard.alerted, 0);
    }
    // Every square round the mine taken: no guard, no cost.
    for (int32_t x = 2; x <= 4; x++)
        for (int32_t y = 2; y <= 4; y++)
            if (IsSquareFree(0, 0, x, y, 0))
                CreateUnit(0, x, y, T_IMP, 0);
    const size_t before = p[neutral].units.size();
    EXPECT_EQ(PlaceGuard(neutral, 3, 3, BUDGET, CAP), 0);
    EXPECT_EQ(p[neutral].units.size(), before);
    // No guard type of the points drawn (a cap of 1 draws 2 points; no type is worth 2): nothing.
    TestStrings s = StandardTestStrings();
    s[STR_UNITCOUNT] = "5";
    AddTestType(s, T_WOLF, "Wolf", { 2, 6, 3, 1, 2, 0, 0, 0 }, 40, "4;");
    AddTestType(s, T_BEAR, "Bear", { 4, 12, 2, 1, 2, 0, 0, 0 }, 60, "3;");
    Load(s);
    EXPECT_EQ(PlaceGuard(neutral, 10, 10, BUDGET, 1), 0);
    EXPECT_TRUE(p[neutral].units.empty());
}

TEST_F(CampsTest, ADeployedUnitWakesTheCampsNearIt)
{
    // A unit placed on (10, 10); a guard of camp 1 at the offset, its camp-mate far off, and a guard
    // of camp 2 far off that nothing reaches.
    struct Case {
        int32_t dx, dy;
        bool wakes;
    };
    const Case cases[] = {
        {1, 0, true}, {0, -2, true}, {2, 1, true}, {-1, 2, true}, {1, 1, true},
        {2, 2, false}, {3, 0, false}, {0, 3, false}, {-3, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        MakeWorld(2, 20);
        ASSERT_GE(CreateUnit(neutral, 10 + c.dx, 10 + c.dy, T_IMP, 0), 0);
        ASSERT_GE(CreateUnit(neutral, 18, 18, T_IMP, 0), 0);
        ASSERT_GE(CreateUnit(neutral, 1, 18, T_IMP, 0), 0);
        ASSERT_GE(CreateUnit(0, 10, 10, T_SOLDIER, 0), 0);
        Player& guards = p[neutral];
        guards.units[0].group = guards.units[1].group = 1;
        guards.units[2].group = 2;
        for (Unit& u : guards.units)
            u.alerted = 0;
        AlertCampsRoundDeployment(10, 10);
        EXPECT_EQ(guards.units[0].alerted, c.wakes ? 1 : 0);
        EXPECT_EQ(guards.units[1].alerted, c.wakes ? 1 : 0);
        EXPECT_EQ(guards.units[2].alerted, 0);
    }
}

} // namespace
