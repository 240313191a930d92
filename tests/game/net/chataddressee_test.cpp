// The host's check of a chat line's addressee: a line goes to everybody or to one human player in the
// game. One addressed to the neutral side or to an index that names no record is refused and goes
// nowhere, not even back to its sender.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/localplayer.h"
#include "game/model/refusals.h"
#include "game/model/state.h"
#include "game/net/dispatch.h"
#include "game/net/kinds.h"
#include "game/net/link.h"
#include "game/net/sendqueue.h"
#include "nettest.h"
#include "platform/socket.h"

namespace {

enum : int32_t { ANN = 9041, BO = 9042 };

// The host, Ann and Bo in the lobby, and the neutral side's record after them (index 3).
class ChatAddressee : public NetTest {
protected:
    void MakeTable()
    {
        ResetGameState();
        ClearSendQueue();
        AddTestPlayer("Host", NO_SOCKET, true);
        AddTestPlayer("Ann", ANN);
        AddTestPlayer("Bo", BO);
        AddNeutralRecord();
        ishost = 1;
        you = p[0].sizeattime;
        DropLocalPlayerCache();
    }
};

TEST_F(ChatAddressee, ALineForTheNeutralSideOrNoPlayerIsRefused)
{
    const struct Case {
        const char* what;
        int addressee;              // the byte on the wire
        Refusal why;
        std::vector<int32_t> relayed;   // the sockets the line goes to
    } cases[] = {
        { "Bo", 52, REFUSED_NONE, { ANN, BO } },
        { "everybody", 150, REFUSED_NONE, { ANN, BO } },
        { "the neutral side", 53, REFUSED_NOPLAYER, {} },
        { "the index after the records", 54, REFUSED_NOPLAYER, {} },
        { "an index far past the players", 57, REFUSED_NOPLAYER, {} },
        { "index -1", 49, REFUSED_NOPLAYER, {} },
        { "byte 255", 255, REFUSED_NOPLAYER, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTable();
        const std::string frame = Frame(std::string(1, MSG_CHAT) + Bytes({ 51, c.addressee }) + "hi");
        EXPECT_EQ(DoMessage(frame, ANN, 0), c.why);
        std::vector<int32_t> relayed;
        for (const OutgoingMessage& m : QueuedMessages())
            relayed.push_back(m.socket);
        EXPECT_EQ(relayed, c.relayed);
    }
}

} // namespace
