// The index checks every rule, the network's checks and the screens share.
#include "game/model/queries.h"
#include "game/model/units.h"
#include "tests/game/model/rules_fixture.h"

namespace {

class QueriesTest : public RulesTest {};

TEST_F(QueriesTest, APlayerAndAUnitAreIndexesOfTheTables)
{
    // Two humans and the neutral side; player 1 has two units, the others none.
    ASSERT_EQ(p.size(), 3u);
    ASSERT_GE(CreateUnit(1, 3, 3, 1, 0), 0);
    ASSERT_GE(CreateUnit(1, 4, 4, 1, 0), 0);
    struct Case {
        int32_t player, unit;
        bool isplayer, isunit;
    };
    const Case cases[] = {
        {-1, 0, false, false}, {0, 0, true, false}, {1, -1, true, false}, {1, 0, true, true},
        {1, 1, true, true},    {1, 2, true, false}, {2, 0, true, false},  {3, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << ", unit " << c.unit);
        EXPECT_EQ(IsValidPlayer(c.player), c.isplayer);
        EXPECT_EQ(IsUnit(c.player, c.unit), c.isunit);
    }
}

} // namespace
