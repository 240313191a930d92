// A placed unit meets the same checks whoever places it: one table of placements, each run as a
// client's request reaching the host and as the host's own through its door. A refused one stands
// nowhere; the client is sent back to his deployment, the host's own screen hears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/states.h"
#include "game/model/strids.h"
#include "game/model/turns.h"
#include "game/net/builders.h"
#include "game/net/dispatch.h"
#include "game/net/door.h"
#include "tests/game/model/rules_fixture.h"

namespace {

enum : int32_t { SOLDIER = 1, WARLORD = 2, PRICE = 60, CAMP = 5, FAR = 15 };

// A square to place on, and who the request names: the deploying player unless a row says otherwise.
struct Placement {
    int32_t player, type, x, y;
};

class DeployChecksTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        TestStrings strings = StandardTestStrings();
        strings[static_cast<uint32_t>(STR_UNITCOST) + SOLDIER] = std::to_string(PRICE);
        Load(strings);
    }

    // Player d deploys in his morning turn, his warlord in his camp, a soldier bought and paid for
    // (the host's in its list, a client's still in his gold); the other human has an army too.
    void Arrange(int32_t d)
    {
        const int32_t other = 1 - d;
        p[d].startx = p[d].starty = CAMP;
        p[other].startx = p[other].starty = FAR;
        AddTestUnit(d, CAMP, CAMP, WARLORD);
        AddTestUnit(other, FAR, FAR, WARLORD);
        p[d].gold = PRICE;
        p[d].bought = {UnitListEntry{SOLDIER, 0, 0, 0}};
        turnholder = currplayer = d;
        turncount = 0;
        gs = d == 0 ? GAME_DEPLOY : GAME_WATCH;
        TakeSentFrames();
    }

    // The placement as d's request: through the host's door for the host, else as received from d's
    // connection. True when the unit stands there (and only there).
    bool Place(int32_t d, const Placement& at)
    {
        const std::string request = BuildDeployUnit(at.player, at.type, 0x0909, at.x, at.y);
        const size_t before = p[at.player].units.size();
        if (d == 0)
            EXPECT_NE(Act(request, 0), ACT_SENT);
        else
            ProcessMessage(request.substr(0, request.size() - 1), p[d].socket, 0);
        const bool placed = p[at.player].units.size() == before + 1;
        if (placed) {
            EXPECT_EQ(p[at.player].units.back().x, at.x);
            EXPECT_EQ(p[at.player].units.back().y, at.y);
        }
        return placed;
    }
};

struct PlacementCase {
    const char* name;
    void (*arrange)(int32_t d);     // d: the deploying player
    Placement (*at)(int32_t d);
    bool placed;
};

Placement Beside(int32_t d)
{
    return {d, SOLDIER, CAMP + 2, CAMP};
}

const PlacementCase placements[] = {
    {"in his morning turn", [](int32_t) {}, Beside, true},
    {"before the day's first turn, the first with an army",
     [](int32_t d) { turnholder = -1; p[1 - d].units.clear(); }, Beside, true},
    {"a type no shop sells", [](int32_t) {}, [](int32_t d) { return Placement{d, WARLORD, CAMP + 2, CAMP}; }, false},
    {"in another player's turn", [](int32_t d) { turnholder = currplayer = 1 - d; }, Beside, false},
    {"in his turn after the morning", [](int32_t) { turncount = 1; }, Beside, false},
    {"before the day's first turn, once he is done",
     [](int32_t d) { turnholder = -1; p[1 - d].units.clear(); p[d].shopped = 1; }, Beside, false},
    {"outside his deployment area", [](int32_t) {}, [](int32_t d) { return Placement{d, SOLDIER, FAR - 2, FAR}; },
     false},
    {"not paid for", [](int32_t d) { p[d].gold = 0; p[d].bought.clear(); }, Beside, false},
    {"onto his warlord", [](int32_t) {}, [](int32_t d) { return Placement{d, SOLDIER, CAMP, CAMP}; }, false},
    {"off the map", [](int32_t) {}, [](int32_t d) { return Placement{d, SOLDIER, 25, CAMP}; }, false},
    {"for the other player", [](int32_t d) { p[1 - d].gold = PRICE; p[1 - d].bought = p[d].bought; },
     [](int32_t d) { return Placement{1 - d, SOLDIER, FAR - 2, FAR}; }, false},
};

TEST_F(DeployChecksTest, APlacementRefusedToAClientIsRefusedToTheHostsOwnScreenToo)
{
    for (const PlacementCase& c : placements)
        for (const int32_t d : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (d == 0 ? ", the host's own" : ", a client's"));
            SetUp();
            Arrange(d);
            c.arrange(d);
            EXPECT_EQ(Place(d, c.at(d)), c.placed);
            if (c.placed)
                continue;
            // A refusal tells nobody of a unit; a refused client at most goes back to his deployment.
            for (const SentFrame& f : TakeSentFrames()) {
                EXPECT_EQ(d, 1);
                EXPECT_EQ(f.socket, p[1].socket);
                EXPECT_EQ(f.Body(), BuildSetGs(GAME_PREPAREDEPLOY));
            }
        }
}

// The host paid for its own units in its shop: one it bought stands though its gold is spent, and
// one it did not buy is refused whatever gold it has.
TEST_F(DeployChecksTest, TheHostsOwnUnitIsPaidForByItsPurchaseNotByItsGold)
{
    Arrange(0);
    p[0].gold = 0;
    EXPECT_TRUE(Place(0, Beside(0)));
    EXPECT_EQ(p[0].gold, 0);
    SetUp();
    Arrange(0);
    p[0].gold = 10 * PRICE;
    p[0].bought.clear();
    EXPECT_FALSE(Place(0, Beside(0)));
}

} // namespace
