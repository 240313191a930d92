// The receiving side without sockets: frames cut from the byte stream, the checks before any handler
// (kind, source, length), and a table of malformed messages per kind that must change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>

#include "game/magic/targets.h"
#include "game/model/catalogue.h"
#include "game/model/localplayer.h"
#include "game/model/sight.h"
#include "game/model/state.h"
#include "game/model/turns.h"
#include "game/net/dispatch.h"
#include "game/net/droplog.h"
#include "game/net/kinds.h"
#include "game/net/link.h"
#include "game/net/builders.h"
#include "game/net/frame.h"
#include "game/net/receive.h"
#include "game/net/sendqueue.h"
#include "game/model/mines.h"
#include "game/model/states.h"
#include "game/model/names.h"
#include "nettest.h"
#include "platform/clock.h"
#include "platform/socket.h"

namespace {

// Descriptor numbers no test opens: closing them does nothing.
enum { ANN = 9011, BO = 9012, NEWCOMER = 9013, STRANGER = 9099, HOSTLINK = 9021 };

// The game as the tests compare it; with queued, also how many frames wait to be sent.
std::string Digest(bool queued = true)
{
    // Digest writes each player's fields, then his units, then the globals, into one string. A
    // refused message must leave it unchanged. Each field is followed by a separator, so two
    // different states cannot run together into the same text: gold 1 then socket 23 differs from
    // gold 12 then socket 3.
    std::ostringstream d;
    for (const Player& player : p) {
        // The (int) casts print these fields as numbers. A char-sized value would otherwise be
        // streamed as a raw character.
        d << player.name << ',' << player.gold << ',' << (int)player.ready << ',' << player.socket << ','
          << (int)player.hostplayer << ',' << (int)player.neutral << ',' << player.sizeattime << ':';
        // A unit is compared only by its id and square. Its moves, hits or mana are not in the
        // digest, so a change to those alone would not show here.
        for (const Unit& unit : player.units)
            d << unit.id << '@' << unit.x << '.' << unit.y << ' ';
        // The '|' closes each player's record, so one player's units cannot be read as the next
        // player's fields.
        d << '|';
    }
    // These globals cover the turn, the screen, the local player and the pending sockets. When
    // queued is false the queue count is written as 0. That lets a refusal that queues its one
    // answer still compare equal to the state before it.
    d << "gs" << gs << " sh" << shoppers << " names" << (int)shownames << " cp" << currplayer << " cu" << currunit
      << " th" << turnholder << " map" << mapsize << " you" << you << " q" << (queued ? QueuedFrameCount() : 0)
      << " pend" << pendingsockets.size() << " heard" << heard.size() << " dl" << deathlist.size() << " looks"
      << unreportedlooks.size() << " wl";
    // Every player's warlord type is appended after the records, so a WARLORDSELECTED that slipped
    // through changes the digest even if no unit was added.
    for (const Player& player : p)
        d << player.warlordtype << ',';
    return d.str();
}

// The fixture builds one small world, as either the host or a client. Tests and cases then change
// only what they need.
class DispatchTest : public NetTest {
protected:
    // MakeTable sets mainsocket and pendingsockets. They are cleared before NetTest's own
    // teardown, so the next test starts with neither a host link nor a pending newcomer.
    void TearDown() override
    {
        mainsocket = NO_SOCKET;
        pendingsockets.clear();
        NetTest::TearDown();
    }

    // Host, Ann (a unit 258 at 1,1; her turn), Bo (unit 513 at 2,2) on a 12 x 12 map.
    void MakeTable(bool host)
    {
        // The map is 12 squares wide, so coordinate 12 and above is off the map. The cases' 13 and
        // 200 depend on that.
        MakeTestMap(12);
        MakeTestCatalogue();
        // The host's own record is index 0 and has no socket. Ann is index 1 and Bo index 2, which
        // are the wire bytes 51 and 52 (50 plus the index) in the cases below.
        AddTestPlayer("Host", NO_SOCKET, true);
        // Only the host holds a socket per player. On a client both records have NO_SOCKET,
        // because everything comes through HOSTLINK.
        AddTestPlayer("Ann", host ? ANN : NO_SOCKET);
        AddTestPlayer("Bo", host ? BO : NO_SOCKET);
        // Unit ids go on the wire as two bytes, high byte first. So 258 is sent as 1,2 and 513 as
        // 2,1; see U below.
        AddUnitWithId(1, 258, 1, 1);
        AddUnitWithId(2, 513, 2, 2);
        // Ann's unit can attack Bo's (a neighbour) and cast both spells: the requests that should be
        // taken are legal in this world, so only their malformed twins are refused.
        Unit& ann = p[1].units[0];
        // Two hits allow the attack and the cast. The "with one action" cases set this to 1 and
        // expect REFUSED_NOACTIONS.
        ann.hits = 2;
        // One rock is enough to attack. The "without rocks" case sets 0 and expects
        // REFUSED_NOROCKS.
        ann.rocks = 1;
        ann.stat[STAT_RANGE] = 1;
        // Slot 0 holds spell 0 and slot 1 holds spell 1. The "spell the caster lacks" case empties
        // slot 1 with -1.
        ann.spells[0] = 0;
        ann.spells[1] = 1;
        // Every spell accepts any target within 5 squares. One case swaps in TargetNone to see the
        // spell's own test refuse.
        for (SpellInfo& spell : spells) {
            spell.test = TargetAny;
            spell.range = 5;
        }
        // Unclaimed squares let Ann cast from (1,1). The "from a claimed square" case sets that
        // square's bits to 0 and expects REFUSED_CASTINGPLACE.
        for (std::vector<MapSquare>& column : map)
            for (MapSquare& square : column)
                square.bits = 0xF;      // claimed by nobody
        // With her start at (5,5), the DEPLOYUNIT cases' square (5,5) lies in her deployment area.
        p[1].startx = p[1].starty = 5;    // deploying next to her camp
        // Ann is both the current player and the turn holder. BetweenDays sets turnholder to -1 to
        // test requests made outside any turn.
        currplayer = 1;
        turnholder = 1;
        ishost = host;
        // On the host, NEWCOMER is pending, so its frames count as FROM_PENDING, and you is the
        // host's record. On a client, you is Ann, and only HOSTLINK counts as the host.
        if (host) {
            you = p[0].sizeattime;
            pendingsockets = {NEWCOMER};
        } else {
            you = p[1].sizeattime;
            mainsocket = HOSTLINK;
        }
        // The cache is dropped after you is set, so the local player is not taken from an earlier
        // table.
        DropLocalPlayerCache();
        ClearDrops();       // a new table: refusals of an earlier one are not repeats
        // The log is cleared so that Logged sees only this table's lines.
        log.clear();
    }

    void Receive(int32_t socket, const std::string& bytes)
    {
        // The bytes go through the same framing as a socket read. Partial frames are kept per
        // socket until their last byte arrives.
        ReceiveBytes(socket, (const uint8_t*)bytes.data(), bytes.size());
    }
};

} // namespace

// Each "&" frame raises shoppers by one. Two frames in one read must therefore give 2, not 1.
TEST_F(DispatchTest, FramesJoinedAcrossReadsAndSplitWhenCoalesced)
{
    MakeTable(true);
    const std::string two = Frame("&") + Frame("&");
    Receive(ANN, two);
    EXPECT_EQ(shoppers, 2);

    // One frame a byte at a time: dispatched once, when its last byte arrives.
    const std::string chat = Frame(Bytes({'a', 51, 150, 'h', 'i'}));
    // Every byte but the last goes in as a separate read. The frame must wait in Ann's buffer and
    // not be dispatched.
    for (size_t i = 0; i + 1 < chat.size(); i++)
        Receive(ANN, chat.substr(i, 1));
    EXPECT_EQ(BufferedBytes(ANN), chat.size() - 1);
    EXPECT_FALSE(Logged("ACTION: Chat"));
    Receive(ANN, chat.substr(chat.size() - 1));
    EXPECT_TRUE(Logged("ACTION: Chat string \"hi\""));
    EXPECT_EQ(BufferedBytes(ANN), 0u);

    // Three frames cut at odd places.
    const std::string three = Frame("&") + chat + Frame("&");
    // Frame("&") is three bytes (length byte, kind, ';') and the chat frame is seven. The cut at 5
    // falls two bytes into the chat and the cut at 11 one byte into the last frame, giving 2 + 2 =
    // 4 shoppers.
    Receive(ANN, three.substr(0, 5));
    Receive(ANN, three.substr(5, 6));
    Receive(ANN, three.substr(11));
    EXPECT_EQ(shoppers, 4);

    // An empty read adds nothing and dispatches nothing.
    Receive(ANN, "");
    EXPECT_EQ(shoppers, 4);
}

TEST_F(DispatchTest, EachConnectionKeepsItsOwnPartialFrame)
{
    MakeTable(true);
    const std::string f = Frame("&");
    // Ann's first two bytes and Bo's first byte wait in separate buffers. Ann's completion
    // dispatches hers alone, and Bo's count follows only when his rest arrives.
    Receive(ANN, f.substr(0, 2));
    Receive(BO, f.substr(0, 1));
    Receive(ANN, f.substr(2));
    EXPECT_EQ(shoppers, 1);
    Receive(BO, f.substr(1));
    EXPECT_EQ(shoppers, 2);
}

TEST_F(DispatchTest, LengthBytesBelowThreeBreakTheConnection)
{
    // A frame can be no shorter than its length byte, kind and ';'. Each length below three breaks
    // the connection.
    for (const int length : {0, 1, 2}) {
        MakeTable(true);
        const std::string before = Digest();
        // A valid frame follows the bad length byte. It must not be read, because the connection
        // is closed at the break.
        Receive(ANN, Bytes({length, '&', ';'}) + Frame("&"));
        EXPECT_TRUE(Logged("ERROR: Sanity check failed on input stream!")) << length;
        EXPECT_EQ(shoppers, 0) << length;              // nothing after the break is read
        for (const Player& player : p)                  // the connection is gone, and with it Ann
            EXPECT_NE(player.socket, ANN) << length;
        // Only Ann's record is gone; the host and Bo remain, so three records become two.
        EXPECT_EQ(p.size(), 2u) << length;
        EXPECT_NE(before, Digest());
        // The state is reset before the next length, because MakeTable adds its players again.
        ResetGameState();
    }
}

TEST_F(DispatchTest, BrokenFramesAreRefused)
{
    MakeTable(true);
    // Four bytes with length byte 4, but the last byte is not ';'.
    DoMessage(Bytes({4, '&', '&', '&'}), ANN, 0);           // no ';'
    DoMessage(Bytes({5, 'a', 51, 0, ';'}), ANN, 0);          // a zero byte
    DoMessage(Bytes({6, '&', ';'}), ANN, 0);                 // length byte and size differ
    EXPECT_EQ(shoppers, 0);
    EXPECT_TRUE(Logged("ERROR: Incomplete message or data stream!  Possible instability ahead."));
    // After the three refusals the same connection still dispatches a well-formed frame, so none
    // of them closed it.
    DoMessage(Frame("&"), ANN, 0);
    EXPECT_EQ(shoppers, 1);
}

// ProcessMessage takes the body alone, without length byte or ';'. Each unknown kind must leave
// the digest as it was.
TEST_F(DispatchTest, UnknownKindsAreLoggedAndDropped)
{
    MakeTable(true);
    const std::string before = Digest();
    for (const char kind : {'Z', 'y', '0', (char)0xFF, '~'})
        ProcessMessage(std::string(1, kind), ANN, 0);
    // An empty body has no kind byte at all and is refused the same way.
    ProcessMessage("", ANN, 0);
    EXPECT_EQ(Digest(), before);
    EXPECT_TRUE(Logged("ERROR: Couldn't interpret this message."));
}

TEST_F(DispatchTest, HandlerThatClosesTheConnectionStopsItsStream)
{
    MakeTable(true);
    // Outside the lobby a join request is turned away and its connection closed.
    gs = GAME_SHOP;     // a join request outside the lobby is turned away
    // Both join frames arrive in one read. After the first closes the connection, the second must
    // not be dispatched.
    Receive(NEWCOMER, Frame(Bytes({'{', 1, 2, 3, 4, 'C'})) + Frame(Bytes({'{', 1, 2, 3, 4, 'D'})));
    // The refused newcomer is no longer pending, and no player record was added for him.
    EXPECT_TRUE(pendingsockets.empty());
    EXPECT_EQ(p.size(), 3u);
    // The rest of the read is discarded with the connection, not kept in a buffer.
    EXPECT_EQ(BufferedBytes(NEWCOMER), 0u);
    size_t count = 0;
    // Each dispatched frame logs "DoMessage" once, so the count shows that only the first frame
    // ran.
    for (size_t at = log.find("DoMessage"); at != std::string::npos; at = log.find("DoMessage", at + 1))
        count++;
    EXPECT_EQ(count, 1u);
}

// A peer's chat is relayed at up to a line every 100 ms, with two seconds' worth at once; what comes
// faster is dropped, with a line in the log, and the others' chat is not held back by it.
TEST_F(DispatchTest, ChatFromOnePeerIsRateLimited)
{
    // The virtual clock starts at 1000 and moves only by AdvanceClock. This keeps the rate limit's
    // arithmetic exact; UseRealClock restores the real clock at the end.
    UseVirtualClock(1000);
    MakeTable(true);
    const auto say = [this](int32_t socket, int32_t from) {
        // The second byte is the sender, 50 plus his index, and 150 addresses everybody.
        const std::string frame = Frame(Bytes({'a', 50 + from, 150}) + "hi");
        Receive(socket, frame);
    };
    const auto relayed = [] { return QueuedFrameCount() / 2; };     // each line goes to Ann and Bo
    // Thirty lines arrive at the same instant: 21 are relayed and the other 9 are dropped with a
    // log line.
    for (int i = 0; i < 30; i++)
        say(ANN, 1);
    EXPECT_EQ(relayed(), 21u);
    EXPECT_TRUE(Logged("ERROR: Chat from player 1 comes too fast; the line is dropped."));
    // Bo has his own allowance, so his single line is relayed although Ann's are being dropped.
    say(BO, 2);                     // another player's line goes
    EXPECT_EQ(relayed(), 22u);
    // After 250 ms, two of Ann's five lines pass: 22 + 2 = 24 relayed.
    AdvanceClock(250);              // two and a half lines' worth later
    for (int i = 0; i < 5; i++)
        say(ANN, 1);
    EXPECT_EQ(relayed(), 24u);
    UseRealClock();
}

// Each kind from each source: taken only from the sources the message table gives its direction
// (C to H: from a joined player; H to clients: from the host; a joined player's and a relayed kind:
// both; S: the host's own player's action, through its door), written out here so that a wrong row in
// the dispatcher's own table shows.
TEST_F(DispatchTest, SourcesEachKindIsTakenFrom)
{
    // The short names let each row state its sources compactly, as FROM_* bits that are ORed
    // together.
    enum : uint8_t { H = FROM_HOST, C = FROM_CLIENT, P = FROM_PENDING, S = FROM_SELF };
    struct Row {
        char kind;
        uint8_t from;
    };
    const Row rows[] = {
        {.kind = MSG_CONNECT, .from = P},               // a connection that has not joined yet introduces itself
        {.kind = MSG_VERSION, .from = H},
        {.kind = MSG_CREATEPLAYER, .from = H},
        {.kind = MSG_DROPPLAYER, .from = H},
        {.kind = MSG_CHAT, .from = C | H},              // to the host, relayed
        {.kind = MSG_SETGS, .from = H},
        {.kind = MSG_STOP, .from = C},
        {.kind = MSG_MAPDATA, .from = H},
        {.kind = MSG_WORLDTYPE, .from = H},
        {.kind = MSG_WARLORDSELECTED, .from = C | H | S}, // to the host, then to all
        // the host creates every unit; a client asking it to would create one for free
        {.kind = MSG_CREATEUNIT, .from = H},
        {.kind = MSG_DEPLOYUNIT, .from = C | H | S},    // to the host, then to all
        {.kind = MSG_BEGINNEXTTURN, .from = C | S},
        {.kind = MSG_NEXTTURN, .from = H},
        {.kind = MSG_ADVANCEDAY, .from = H},
        {.kind = MSG_MOVEREQUEST, .from = C | S},
        {.kind = MSG_MOVE, .from = H},
        {.kind = MSG_NEXTUNIT, .from = C | H | S},      // to the host relayed, or from it
        {.kind = MSG_UPGRADEUNIT, .from = H | S},      // the host upgrades by its own keyboard alone
        {.kind = MSG_ATTACKREQUEST, .from = C | S},
        {.kind = MSG_ATTACK, .from = H},
        {.kind = MSG_SPELLREQUEST, .from = C | S},
        {.kind = MSG_CASTSPELL, .from = H},
        {.kind = MSG_RESIST, .from = H},
        {.kind = MSG_GAMESETTING, .from = H},
        {.kind = MSG_KILLUNIT, .from = H},
        // to the host, which passes it on so that every machine counts it
        {.kind = MSG_ADDEXPERIENCE, .from = C | H},
        {.kind = MSG_DONESHOPPING, .from = C | H | S},
        {.kind = MSG_WINNER, .from = C | H | S},
        {.kind = MSG_SETMONEY, .from = H},
        {.kind = MSG_FORCESETMONEY, .from = H},
    };
    // The count pins the table at 31 rows. Removing or duplicating a row fails here, before the
    // loop.
    ASSERT_EQ(std::size(rows), 31u);
    struct Source {
        bool host;
        int32_t socket;     // NO_SOCKET: the door
        uint8_t from;       // 0: no source may send anything
    };
    // STRANGER is neither a joined player, a pending connection nor the host link. Its from is 0,
    // so every kind from it must be refused, on the host and on a client.
    const Source sources[] = {
        {.host = true, .socket = NO_SOCKET, .from = FROM_SELF},
        {.host = true, .socket = ANN, .from = FROM_CLIENT},
        {.host = true, .socket = NEWCOMER, .from = FROM_PENDING},
        {.host = true, .socket = STRANGER, .from = 0},
        {.host = false, .socket = HOSTLINK, .from = FROM_HOST},
        {.host = false, .socket = STRANGER, .from = 0},
    };
    for (const Row& r : rows)
        for (const Source& s : sources) {
            // Each row and source pair starts from a fresh table, so an earlier refusal or closed
            // connection cannot affect the next.
            ResetGameState();
            MakeTable(s.host);
            // The kind alone: the sender is judged before the length.
            bool refused = false;
            // The door returns its refusal directly. A socket's refusal is read from the log
            // instead, because ProcessMessage's result is not used here.
            if (s.socket == NO_SOCKET)
                refused = ProcessOwnMessage(std::string(1, r.kind), 0) == REFUSED_SENDER;
            else
                ProcessMessage(std::string(1, r.kind), s.socket, 0);
            refused = refused || Logged("from a sender that may not send it");
            // A kind is expected to be refused exactly when its row and the source share no FROM
            // bit. For example, MSG_STOP from HOSTLINK gives C & H = 0, so it is refused.
            EXPECT_EQ(refused, !(r.from & s.from)) << r.kind << " host=" << s.host << " socket=" << s.socket;
        }
}

namespace {

// The machine under test is a bool, so a case's host field goes straight into MakeTable.
enum Machine : bool { ON_CLIENT = false, ON_HOST = true };     // the machine under test
constexpr Refusal TAKEN = REFUSED_NONE;                         // the message did what it says

// Each case is one message on one machine from one socket, with the Refusal that DoMessage must
// return.
struct Case {
    const char* what;
    Machine host;
    int32_t socket;
    std::string text;       // kind character first, no ';'
    Refusal why;            // the machine's answer: TAKEN, or why it refused it
    // The hook runs after MakeTable and before the digest is taken, so the world it sets up counts
    // as the state before the message.
    std::function<void()> prepare = nullptr;   // the world changed for this case
    // When answer is set, the queue count is left out of the digest, and the single queued frame
    // must be exactly this body.
    std::string answer = "";                    // a refusal's only answer (its body), if any
};

// The phase of a game where the request makes sense, or not.
void BetweenDays()
{
    turnholder = -1;        // nobody holds a turn: the day's summary, the shop
}

// Ann's unit may step.
void WithMoves()
{
    p[1].units[0].moves = 3;
}

// Its signature matches a spell's test function. Returning false refuses every target, which gives
// REFUSED_BADTARGET.
bool TargetNone(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

void InTheLobby()
{
    map.clear();            // nothing made yet: nothing to answer
    // With mapsize 0 and no map, DONESHOPPING and STOP have no game to act on and are refused as
    // REFUSED_NOTNOW.
    mapsize = 0;
    gs = GAME_LOBBY;
}

void WarlordSelection()
{
    AddNeutralRecord();     // the guards are in place, the warlords still to choose
    // The cases treat an empty mine list as warlord selection still under way. The "while the
    // guards are placed" case fills it and expects REFUSED_NOTNOW.
    minelist.clear();
    // Ann has no warlord yet, so her selection is taken. Without this, the "a second one" case has
    // her unit 258 still standing and is refused.
    p[1].units.clear();
}

std::string U(int id)
{
    // The high byte comes first: 1025 gives 4,1 and 0x0909 gives 9,9, an id no unit in the table
    // has.
    return Bytes({id >> 8, id & 0xFF});
}

// The kind character is followed by the raw payload. Frame adds the length byte and ';' later.
std::string T(char kind, const std::string& rest)
{
    return std::string(1, kind) + rest;
}

std::vector<Case> Cases()
{
    // Twelve identical terrain bytes make one full row of the 12-square map. The cases trim it,
    // extend it by a byte, or swap its last byte.
    const std::string row12(12, (char)0x10);
    return {
        {"CONNECT", ON_HOST, NEWCOMER, T(MSG_CONNECT, Bytes({1, 2, 3, 4}) + "Cy"), TAKEN},
        {"CONNECT truncated", ON_HOST, NEWCOMER, T(MSG_CONNECT, Bytes({1, 2, 3})), REFUSED_LENGTH},
        {"CONNECT zero part", ON_HOST, NEWCOMER, T(MSG_CONNECT, Bytes({1, 0, 3, 4}) + "Cy"), REFUSED_FRAME},
        {"CONNECT from a joined player", ON_HOST, ANN, T(MSG_CONNECT, Bytes({1, 2, 3, 4}) + "Cy"), REFUSED_SENDER},
        {"VERSION", ON_CLIENT, HOSTLINK, T(MSG_VERSION, Bytes({1, 2, 3, 5})), TAKEN},
        {"VERSION truncated", ON_CLIENT, HOSTLINK, T(MSG_VERSION, Bytes({1, 2, 3})), REFUSED_LENGTH},
        {"VERSION overlong", ON_CLIENT, HOSTLINK, T(MSG_VERSION, Bytes({1, 2, 3, 5, 6})), REFUSED_LENGTH},
        {"VERSION to the host", ON_HOST, ANN, T(MSG_VERSION, Bytes({1, 2, 3, 5})), REFUSED_SENDER},
        {"CREATEPLAYER", ON_CLIENT, HOSTLINK, T(MSG_CREATEPLAYER, Bytes({53, 53}) + "Cy"), TAKEN},
        {"CREATEPLAYER out of order", ON_CLIENT, HOSTLINK, T(MSG_CREATEPLAYER, Bytes({55, 55}) + "Cy"), REFUSED_NOPLAYER},
        {"CREATEPLAYER truncated", ON_CLIENT, HOSTLINK, T(MSG_CREATEPLAYER, Bytes({53})), REFUSED_LENGTH},
        {"CREATEPLAYER to the host", ON_HOST, ANN, T(MSG_CREATEPLAYER, Bytes({53, 53}) + "Cy"), REFUSED_SENDER},
        {"DROPPLAYER", ON_CLIENT, HOSTLINK, T(MSG_DROPPLAYER, Bytes({52})), TAKEN},
        {"DROPPLAYER nobody", ON_CLIENT, HOSTLINK, T(MSG_DROPPLAYER, Bytes({57})), REFUSED_NOPLAYER},
        {"DROPPLAYER the local player", ON_CLIENT, HOSTLINK, T(MSG_DROPPLAYER, Bytes({51})), REFUSED_OWNRECORD},
        {"DROPPLAYER the host", ON_CLIENT, HOSTLINK, T(MSG_DROPPLAYER, Bytes({50})), REFUSED_OWNRECORD},
        {"DROPPLAYER the neutral side", ON_CLIENT, HOSTLINK, T(MSG_DROPPLAYER, Bytes({53})), REFUSED_OWNRECORD,
         [] { AddNeutralRecord(); }},
        {"DROPPLAYER overlong", ON_CLIENT, HOSTLINK, T(MSG_DROPPLAYER, Bytes({52, 52})), REFUSED_LENGTH},
        {"CHAT", ON_HOST, ANN, T(MSG_CHAT, Bytes({51, 150}) + "hi"), TAKEN},
        {"CHAT forged sender", ON_HOST, ANN, T(MSG_CHAT, Bytes({52, 150}) + "hi"), REFUSED_NOTYOURS},
        {"CHAT sender nobody", ON_CLIENT, HOSTLINK, T(MSG_CHAT, Bytes({57, 150}) + "hi"), REFUSED_NOPLAYER},
        {"CHAT private", ON_HOST, ANN, T(MSG_CHAT, Bytes({51, 50}) + "hi"), TAKEN},
        {"CHAT to nobody", ON_HOST, ANN, T(MSG_CHAT, Bytes({51, 57}) + "hi"), REFUSED_NOPLAYER},
        {"CHAT relayed to nobody", ON_CLIENT, HOSTLINK, T(MSG_CHAT, Bytes({52, 57}) + "hi"), REFUSED_NOPLAYER},
        {"CHAT truncated", ON_HOST, ANN, T(MSG_CHAT, Bytes({51})), REFUSED_LENGTH},
        {"CHAT too fast", ON_HOST, ANN, T(MSG_CHAT, Bytes({51, 150}) + "hi"), REFUSED_TOOFAST,
         [] { p[1].chatdue = GetTicks() + 5000; }},
        {"SETGS", ON_CLIENT, HOSTLINK, T(MSG_SETGS, Bytes({GAME_WATCH})), TAKEN},
        {"SETGS no such state", ON_CLIENT, HOSTLINK, T(MSG_SETGS, Bytes({200})), REFUSED_FIELDS},
        {"SETGS a screen the host sends nobody to", ON_CLIENT, HOSTLINK, T(MSG_SETGS, Bytes({GAME_UNITTURN})), REFUSED_FIELDS},
        {"SETGS a number without a screen", ON_CLIENT, HOSTLINK, T(MSG_SETGS, Bytes({12})), REFUSED_FIELDS},
        {"SETGS overlong", ON_CLIENT, HOSTLINK, T(MSG_SETGS, Bytes({24, 24})), REFUSED_LENGTH},
        {"SETGS from a client", ON_HOST, ANN, T(MSG_SETGS, Bytes({GAME_UNITTURN})), REFUSED_SENDER},
        {"STOP", ON_HOST, ANN, T(MSG_STOP, ""), TAKEN},
        {"STOP overlong", ON_HOST, ANN, T(MSG_STOP, "z"), REFUSED_LENGTH},
        {"STOP to a client", ON_CLIENT, HOSTLINK, T(MSG_STOP, ""), REFUSED_SENDER},
        {"MAPDATA", ON_CLIENT, HOSTLINK, T(MSG_MAPDATA, Bytes({12, 1}) + row12), TAKEN},
        {"MAPDATA small map", ON_CLIENT, HOSTLINK, T(MSG_MAPDATA, Bytes({5, 1}) + row12.substr(0, 5)), REFUSED_FIELDS},
        {"MAPDATA other size", ON_CLIENT, HOSTLINK, T(MSG_MAPDATA, Bytes({13, 1}) + row12), REFUSED_FIELDS},
        {"MAPDATA row off the map", ON_CLIENT, HOSTLINK, T(MSG_MAPDATA, Bytes({12, 13}) + row12), REFUSED_FIELDS},
        {"MAPDATA unknown terrain", ON_CLIENT, HOSTLINK,
         T(MSG_MAPDATA, Bytes({12, 1}) + row12.substr(0, 11) + Bytes({0x50})), REFUSED_FIELDS},
        {"MAPDATA overlong", ON_CLIENT, HOSTLINK, T(MSG_MAPDATA, Bytes({12, 1}) + row12 + Bytes({0x10})), REFUSED_FIELDS},
        {"MAPDATA truncated", ON_CLIENT, HOSTLINK, T(MSG_MAPDATA, Bytes({12})), REFUSED_LENGTH},
        {"WORLDTYPE", ON_CLIENT, HOSTLINK, T(MSG_WORLDTYPE, Bytes({53})), TAKEN},
        {"WORLDTYPE overlong", ON_CLIENT, HOSTLINK, T(MSG_WORLDTYPE, Bytes({53, 53})), REFUSED_LENGTH},
        {"WORLDTYPE from a client", ON_HOST, ANN, T(MSG_WORLDTYPE, Bytes({53})), REFUSED_SENDER},
        {"WARLORDSELECTED", ON_CLIENT, HOSTLINK, T(MSG_WARLORDSELECTED, Bytes({50, 53}) + U(1025)), TAKEN},
        {"WARLORDSELECTED to the host", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 53}) + U(258)), TAKEN,
         WarlordSelection},
        {"WARLORDSELECTED in the lobby", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 53}) + U(258)), REFUSED_NOTNOW,
         [] { p[1].units.clear(); }},
        {"WARLORDSELECTED while the guards are placed", ON_HOST, ANN,
         T(MSG_WARLORDSELECTED, Bytes({51, 53}) + U(258)), REFUSED_NOTNOW,
         [] { WarlordSelection(); minelist = {MineSquare{4, 4}}; }},
        {"WARLORDSELECTED by a fallen player", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 53}) + U(258)), REFUSED_NOTNOW,
         [] { WarlordSelection(); p[1].warlordtype = 3; }},
        {"WARLORDSELECTED not a warlord type", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 52}) + U(258)),
         REFUSED_NOUNITTYPE, WarlordSelection},
        {"WARLORDSELECTED a second one", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 53}) + U(258)), REFUSED_NOTNOW},
        {"WARLORDSELECTED forged player", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({52, 52}) + U(258)), REFUSED_NOTYOURS},
        {"WARLORDSELECTED no such type", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 59}) + U(258)),
         REFUSED_NOUNITTYPE, WarlordSelection},
        {"WARLORDSELECTED truncated", ON_HOST, ANN, T(MSG_WARLORDSELECTED, Bytes({51, 52, 1})), REFUSED_LENGTH},
        {"CREATEUNIT", ON_CLIENT, HOSTLINK, T(MSG_CREATEUNIT, Bytes({51, 52}) + U(1025) + Bytes({5, 5})), TAKEN},
        {"CREATEUNIT id in use", ON_CLIENT, HOSTLINK,
         T(MSG_CREATEUNIT, Bytes({51, 52}) + U(258) + Bytes({5, 5})), REFUSED_IDINUSE},
        {"CREATEUNIT off the map", ON_CLIENT, HOSTLINK,
         T(MSG_CREATEUNIT, Bytes({51, 52}) + U(1025) + Bytes({13, 5})), REFUSED_OFFMAP},
        {"CREATEUNIT no such type", ON_CLIENT, HOSTLINK,
         T(MSG_CREATEUNIT, Bytes({51, 54}) + U(1025) + Bytes({5, 5})), REFUSED_NOUNITTYPE},
        {"CREATEUNIT from a client", ON_HOST, ANN,
         T(MSG_CREATEUNIT, Bytes({51, 52}) + U(1025) + Bytes({5, 5})), REFUSED_SENDER},
        {"DEPLOYUNIT", ON_HOST, ANN, T(MSG_DEPLOYUNIT, Bytes({51, 52}) + U(1025) + Bytes({5, 5})), TAKEN},
        {"DEPLOYUNIT forged player", ON_HOST, ANN,
         T(MSG_DEPLOYUNIT, Bytes({52, 52}) + U(1025) + Bytes({5, 5})), REFUSED_NOTYOURS},
        {"DEPLOYUNIT off the map", ON_CLIENT, HOSTLINK,
         T(MSG_DEPLOYUNIT, Bytes({51, 52}) + U(1025) + Bytes({5, 200})), REFUSED_OFFMAP},
        {"DEPLOYUNIT truncated", ON_HOST, ANN, T(MSG_DEPLOYUNIT, Bytes({51, 52}) + U(1025) + Bytes({5})), REFUSED_LENGTH},
        {"DEPLOYUNIT before the day, the first player", ON_HOST, ANN,
         T(MSG_DEPLOYUNIT, Bytes({51, 52}) + U(1025) + Bytes({5, 5})), TAKEN, BetweenDays},
        {"DEPLOYUNIT before the day, once he is done", ON_HOST, ANN,
         T(MSG_DEPLOYUNIT, Bytes({51, 52}) + U(1025) + Bytes({5, 5})), REFUSED_PLACEMENT,
         [] { BetweenDays(); p[1].shopped = 1; }, BuildSetGs(GAME_PREPAREDEPLOY)},
        {"DEPLOYUNIT between days, not the first player", ON_HOST, BO,
         T(MSG_DEPLOYUNIT, Bytes({52, 52}) + U(1025) + Bytes({5, 5})), REFUSED_PLACEMENT,
         [] { BetweenDays(); p[2].startx = p[2].starty = 5; }, BuildSetGs(GAME_PREPAREDEPLOY)},
        {"DEPLOYUNIT in another's turn", ON_HOST, BO,
         T(MSG_DEPLOYUNIT, Bytes({52, 52}) + U(1025) + Bytes({5, 5})), REFUSED_PLACEMENT,
         [] { p[2].startx = p[2].starty = 5; }, BuildSetGs(GAME_PREPAREDEPLOY)},
        {"BEGINNEXTTURN", ON_HOST, ANN, T(MSG_BEGINNEXTTURN, Bytes({51})), TAKEN},
        {"BEGINNEXTTURN not his turn", ON_HOST, BO, T(MSG_BEGINNEXTTURN, Bytes({52})), REFUSED_NOTYOURTURN},
        {"BEGINNEXTTURN forged", ON_HOST, BO, T(MSG_BEGINNEXTTURN, Bytes({51})), REFUSED_NOTYOURS},
        {"BEGINNEXTTURN between days", ON_HOST, ANN, T(MSG_BEGINNEXTTURN, Bytes({51})), REFUSED_NOTYOURTURN, BetweenDays},
        {"NEXTTURN", ON_CLIENT, HOSTLINK, T(MSG_NEXTTURN, Bytes({52})), TAKEN},
        {"NEXTTURN nobody", ON_CLIENT, HOSTLINK, T(MSG_NEXTTURN, Bytes({57})), REFUSED_NOPLAYER},
        {"NEXTTURN truncated", ON_CLIENT, HOSTLINK, T(MSG_NEXTTURN, ""), REFUSED_LENGTH},
        {"ADVANCEDAY", ON_CLIENT, HOSTLINK, T(MSG_ADVANCEDAY, ""), TAKEN},
        {"ADVANCEDAY overlong", ON_CLIENT, HOSTLINK, T(MSG_ADVANCEDAY, "b"), REFUSED_LENGTH},
        {"ADVANCEDAY from a client", ON_HOST, ANN, T(MSG_ADVANCEDAY, ""), REFUSED_SENDER},
        {"MOVEREQUEST", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({51, 52})), TAKEN,
         [] { p[1].units[0].moves = 3; }},
        {"MOVEREQUEST without moves", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({51, 52})), REFUSED_NOMOVES},
        {"MOVEREQUEST another's unit", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(513) + Bytes({53, 53})), REFUSED_NOTYOURS},
        {"MOVEREQUEST off the map", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({62, 53})), REFUSED_OFFMAP},
        {"MOVEREQUEST unknown unit", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(0x0909) + Bytes({53, 53})), REFUSED_NOUNIT},
        {"MOVEREQUEST between days", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({53, 53})), REFUSED_NOTYOURTURN, BetweenDays},
        {"MOVEREQUEST in another's turn", ON_HOST, BO, T(MSG_MOVEREQUEST, U(513) + Bytes({53, 52})), REFUSED_NOTYOURTURN},
        {"MOVEREQUEST two squares", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({51, 53})), REFUSED_TOOFAR, WithMoves},
        {"MOVEREQUEST diagonal", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({52, 50})), REFUSED_DIAGONAL, WithMoves},
        {"MOVEREQUEST onto a force field", ON_HOST, ANN, T(MSG_MOVEREQUEST, U(258) + Bytes({51, 52})), REFUSED_FORCEFIELD,
         [] { WithMoves(); map[1][2].counter2 = 1; }},
        {"MOVE", ON_CLIENT, HOSTLINK, T(MSG_MOVE, U(258) + Bytes({53, 53})), TAKEN},
        {"MOVE with experience", ON_CLIENT, HOSTLINK, T(MSG_MOVE, U(258) + Bytes({53, 53, 60})), TAKEN},
        {"MOVE overlong", ON_CLIENT, HOSTLINK, T(MSG_MOVE, U(258) + Bytes({53, 53, 60, 60})), REFUSED_LENGTH},
        {"MOVE negative square", ON_CLIENT, HOSTLINK, T(MSG_MOVE, U(258) + Bytes({49, 53})), REFUSED_OFFMAP},
        {"MOVE before the answer to the join", ON_CLIENT, HOSTLINK, T(MSG_MOVE, U(258) + Bytes({53, 53})), REFUSED_EARLY,
         [] { joinanswered = 0; }},
        {"NEXTUNIT", ON_CLIENT, HOSTLINK, T(MSG_NEXTUNIT, U(258)), TAKEN},
        {"NEXTUNIT not the current player's", ON_CLIENT, HOSTLINK, T(MSG_NEXTUNIT, U(513)), REFUSED_NOTYOURTURN},
        {"NEXTUNIT another's unit", ON_HOST, BO, T(MSG_NEXTUNIT, U(258)), REFUSED_NOTYOURS},
        {"NEXTUNIT between days", ON_HOST, ANN, T(MSG_NEXTUNIT, U(258)), REFUSED_NOTYOURTURN, BetweenDays},
        {"UPGRADEUNIT", ON_CLIENT, HOSTLINK, T(MSG_UPGRADEUNIT, U(258)), TAKEN},
        {"UPGRADEUNIT unknown unit", ON_CLIENT, HOSTLINK, T(MSG_UPGRADEUNIT, U(0x0909)), REFUSED_NOUNIT},
        {"ATTACKREQUEST", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(513)), TAKEN},
        {"ATTACKREQUEST another's attacker", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(513) + U(258)), REFUSED_NOTYOURS},
        {"ATTACKREQUEST truncated", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + Bytes({2})), REFUSED_LENGTH},
        {"ATTACKREQUEST between days", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(513)), REFUSED_NOTYOURTURN, BetweenDays},
        {"ATTACKREQUEST at a dying unit", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(513)), REFUSED_TARGETDYING,
         [] { deathlist.push_back(DeathEntry{513, 1}); }},
        {"ATTACKREQUEST by a dying unit", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(513)), REFUSED_DYING,
         [] { deathlist.push_back(DeathEntry{258, 2}); }},
        {"ATTACKREQUEST at an own unit", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(259)), REFUSED_OWNUNIT,
         [] { AddUnitWithId(1, 259, 1, 2); }},
        {"ATTACKREQUEST with one action", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(513)), REFUSED_NOACTIONS,
         [] { p[1].units[0].hits = 1; }},
        {"ATTACKREQUEST without rocks", ON_HOST, ANN, T(MSG_ATTACKREQUEST, U(258) + U(513)), REFUSED_NOROCKS,
         [] { p[1].units[0].rocks = 0; }},
        {"ATTACK", ON_CLIENT, HOSTLINK, T(MSG_ATTACK, U(258) + U(513) + Bytes({50, 60, 81, 50})), TAKEN},
        {"ATTACK mask out of range", ON_CLIENT, HOSTLINK,
         T(MSG_ATTACK, U(258) + U(513) + Bytes({50, 82, 50, 50})), REFUSED_FIELDS},
        {"ATTACK truncated", ON_CLIENT, HOSTLINK, T(MSG_ATTACK, U(258) + U(513) + Bytes({50, 50, 50})), REFUSED_LENGTH},
        {"SPELLREQUEST at a unit", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + U(513) + Bytes({50})), TAKEN},
        {"SPELLREQUEST at a square", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51})), TAKEN},
        {"SPELLREQUEST with its kind byte", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51, 54})), TAKEN},
        {"SPELLREQUEST no such spell", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + U(513) + Bytes({52})), REFUSED_NOSPELL},
        {"SPELLREQUEST square off the map", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({90, 53, 51})), REFUSED_OFFMAP},
        {"SPELLREQUEST unknown target", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + U(0x0909) + Bytes({50})), REFUSED_NOUNIT},
        {"SPELLREQUEST between days", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51})), REFUSED_NOTYOURTURN,
         BetweenDays},
        {"SPELLREQUEST at a dying unit", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + U(513) + Bytes({50})), REFUSED_TARGETDYING,
         [] { deathlist.push_back(DeathEntry{513, 1}); }},
        {"SPELLREQUEST by a dying caster", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + U(513) + Bytes({50})), REFUSED_DYING,
         [] { deathlist.push_back(DeathEntry{258, 2}); }},
        {"SPELLREQUEST a spell the caster lacks", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51})),
         REFUSED_UNKNOWNSPELL, [] { p[1].units[0].spells[1] = -1; }},
        {"SPELLREQUEST with one action", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51})), REFUSED_NOACTIONS,
         [] { p[1].units[0].hits = 1; }},
        {"SPELLREQUEST without the mana", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51})), REFUSED_NOACTIONS,
         [] { spells[1].mana = 1; }},
        {"SPELLREQUEST from a claimed square", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + Bytes({53, 53, 51})),
         REFUSED_CASTINGPLACE, [] { map[1][1].bits = 0; }},
        {"SPELLREQUEST at a target the spell refuses", ON_HOST, ANN, T(MSG_SPELLREQUEST, U(258) + U(513) + Bytes({50})),
         REFUSED_BADTARGET, [] { spells[0].test = TargetNone; }},
        {"CASTSPELL", ON_CLIENT, HOSTLINK, T(MSG_CASTSPELL, U(258) + U(513) + Bytes({50, 51})), TAKEN},
        {"CASTSPELL bad spell", ON_CLIENT, HOSTLINK, T(MSG_CASTSPELL, U(258) + U(513) + Bytes({150, 51})), REFUSED_NOSPELL},
        {"RESIST", ON_CLIENT, HOSTLINK, T(MSG_RESIST, U(513) + U(258) + Bytes({51})), TAKEN},
        {"RESIST bad spell", ON_CLIENT, HOSTLINK, T(MSG_RESIST, U(513) + U(258) + Bytes({52})), REFUSED_NOSPELL},
        {"GAMESETTING", ON_CLIENT, HOSTLINK, T(MSG_GAMESETTING, Bytes({50})), TAKEN},
        {"GAMESETTING from a client", ON_HOST, ANN, T(MSG_GAMESETTING, Bytes({50})), REFUSED_SENDER},
        {"KILLUNIT", ON_CLIENT, HOSTLINK, T(MSG_KILLUNIT, U(513) + Bytes({51})), TAKEN},
        {"KILLUNIT killer nobody", ON_CLIENT, HOSTLINK, T(MSG_KILLUNIT, U(513) + Bytes({57})), REFUSED_NOPLAYER},
        {"ADDEXPERIENCE", ON_HOST, ANN, T(MSG_ADDEXPERIENCE, U(258) + Bytes({60})), TAKEN,
         [] { unreportedlooks[258] = {10}; }},
        {"ADDEXPERIENCE negative", ON_HOST, ANN, T(MSG_ADDEXPERIENCE, U(258) + Bytes({40})), REFUSED_FIELDS,
         [] { unreportedlooks[258] = {10}; }},
        {"ADDEXPERIENCE with no look", ON_HOST, ANN, T(MSG_ADDEXPERIENCE, U(258) + Bytes({60})), REFUSED_UNEARNED},
        {"ADDEXPERIENCE more than the look earns", ON_HOST, ANN, T(MSG_ADDEXPERIENCE, U(258) + Bytes({61})), REFUSED_UNEARNED,
         [] { unreportedlooks[258] = {10}; }},
        {"DONESHOPPING", ON_HOST, ANN, T(MSG_DONESHOPPING, ""), TAKEN},
        {"DONESHOPPING in the lobby", ON_HOST, ANN, T(MSG_DONESHOPPING, ""), REFUSED_NOTNOW, InTheLobby},
        {"STOP", ON_HOST, ANN, T(MSG_STOP, ""), TAKEN},
        {"STOP in the lobby", ON_HOST, ANN, T(MSG_STOP, ""), REFUSED_NOTNOW, InTheLobby},
        {"DONESHOPPING overlong", ON_HOST, ANN, T(MSG_DONESHOPPING, "&"), REFUSED_LENGTH},
        {"DONESHOPPING from a joining connection", ON_HOST, NEWCOMER, T(MSG_DONESHOPPING, ""), REFUSED_SENDER},
        {"WINNER", ON_HOST, ANN, T(MSG_WINNER, Bytes({51})), TAKEN, [] { p[2].units.clear(); }},
        {"WINNER while others are left", ON_HOST, ANN, T(MSG_WINNER, Bytes({51})), REFUSED_OTHERSLEFT, nullptr,
         BuildSetGs(GAME_YOURTURN)},
        {"WINNER forged", ON_HOST, ANN, T(MSG_WINNER, Bytes({52})), REFUSED_NOTYOURS},
        {"WINNER before the first turn", ON_HOST, ANN, T(MSG_WINNER, Bytes({51})), REFUSED_NOTYOURTURN,
         [] { BetweenDays(); p[2].units.clear(); }},
        {"WINNER in another's turn", ON_HOST, ANN, T(MSG_WINNER, Bytes({51})), REFUSED_NOTYOURTURN,
         [] { turnholder = 2; p[2].units.clear(); }},
        {"WINNER out of the game", ON_HOST, ANN, T(MSG_WINNER, Bytes({51})), REFUSED_OUTOFGAME,
         [] { p[1].units.clear(); p[2].units.clear(); }},
        {"SETMONEY", ON_CLIENT, HOSTLINK, T(MSG_SETMONEY, Bytes({150})), TAKEN},
        {"SETMONEY from a client", ON_HOST, ANN, T(MSG_SETMONEY, Bytes({150})), REFUSED_SENDER},
        {"FORCESETMONEY", ON_CLIENT, HOSTLINK, T(MSG_FORCESETMONEY, Bytes({52}) + "750"), TAKEN},
        {"FORCESETMONEY bad number", ON_CLIENT, HOSTLINK, T(MSG_FORCESETMONEY, Bytes({52}) + "7x"), REFUSED_FIELDS},
        {"FORCESETMONEY too large", ON_CLIENT, HOSTLINK, T(MSG_FORCESETMONEY, Bytes({52}) + "99999999999"), REFUSED_FIELDS},
        {"FORCESETMONEY nobody", ON_CLIENT, HOSTLINK, T(MSG_FORCESETMONEY, Bytes({57}) + "750"), REFUSED_NOPLAYER},
        {"anything from a stranger", ON_HOST, STRANGER, T(MSG_DONESHOPPING, ""), REFUSED_SENDER},
        {"anything from another socket", ON_CLIENT, STRANGER, T(MSG_ADVANCEDAY, ""), REFUSED_SENDER},
    };
}

} // namespace

TEST_F(DispatchTest, MalformedMessagesChangeNothing)
{
    for (const Case& c : Cases()) {
        // Queue, heard notices and unreported looks are all cleared. Otherwise one case's frames
        // or looks would reach the next case's digest or checks.
        ResetGameState();
        ClearSendQueue();
        ClearHeard();
        unreportedlooks.clear();
        joinanswered = 1;       // no join under way but the row's own
        MakeTable(c.host);
        if (c.prepare)
            c.prepare();
        // The queue count is part of the baseline only for cases that expect no answer.
        const std::string before = Digest(c.answer.empty());
        // As a whole frame arrives, its length byte and ';' included.
        const std::string frame = Frame(c.text);
        // On failure the log is printed, which shows which check refused the message or let it
        // through.
        EXPECT_EQ(DoMessage(frame, c.socket, 0), c.why) << c.what << "\n" << log;
        if (c.why == TAKEN) {
            // A taken message logs an ACTION line, except WINNER, whose handler logs the win
            // instead.
            EXPECT_TRUE(Logged("ACTION") || Logged("Someone won the game!")) << c.what;
        } else {
            // A refusal must leave every compared field exactly as it was before the message.
            EXPECT_EQ(Digest(c.answer.empty()), before) << c.what;
        }
        if (!c.answer.empty()) {
            const std::vector<OutgoingMessage> sent = QueuedMessages();
            // A refusal with an answer queues exactly one frame, to the sender, and nothing else.
            ASSERT_EQ(sent.size(), 1u) << c.what;
            EXPECT_EQ(sent[0].frame, BuildFrame(c.answer)) << c.what;
        }
    }
}

// A player who leaves the lobby is a line of its chat on every machine; in a game he is the notice.
TEST_F(DispatchTest, AClientHearsOfALeaverInTheLobbyAsAChatLine)
{
    // The same drop is received in the lobby and in a game. Only its presentation is expected to
    // differ.
    for (const bool lobby : {true, false}) {
        ResetGameState();
        ClearHeard();
        MakeTable(false);
        gs = lobby ? GAME_LOBBY : GAME_WATCH;
        // '}' with 52 drops index 2, Bo.
        const std::string frame = Frame(T('}', Bytes({52})));
        ReceiveBytes(HOSTLINK, (const uint8_t*)frame.data(), frame.size());
        // The host and Ann are left; Bo's record is removed in both cases.
        ASSERT_EQ(p.size(), 2u);
        // In the lobby no notice is raised (its title is empty). In a game the notice names Bo.
        EXPECT_EQ(LastHeardError().title, lobby ? "" : "Bo has left the game.") << lobby;
        const std::vector<std::string> feed = HeardFeed(YouToInt());
        // The chat line appears in the local feed only in the lobby.
        EXPECT_EQ(!feed.empty() && feed.back() == "Bo has left the game.", lobby) << lobby;
    }
}

// A peer repeating a refused frame costs the log one line and a count, not a line a frame.
TEST_F(DispatchTest, RepeatedRefusalsFromOnePeerAreLoggedOnceWithACount)
{
    MakeTable(true);
    std::string flood;
    // A thousand identical refused frames go in one read. Each is refused because of its sender,
    // and the connection stays open.
    for (int i = 0; i < 1000; i++)
        flood += Frame(T('q', Bytes({60})));   // SETGS, which only the host sends
    ReceiveBytes(ANN, (const uint8_t*)flood.data(), flood.size());
    // Chat sent after the flood must still be relayed, so the refusals did not close Ann's
    // connection.
    const std::string chat = Frame(T('a', Bytes({51, 150}) + "hi"));
    ReceiveBytes(ANN, (const uint8_t*)chat.data(), chat.size());
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            n++;
        return n;
    };
    // The first refusal is logged in full, once.
    EXPECT_EQ(count("SETGS message from a sender that may not send it"), 1u) << log.substr(0, 2000);
    // The other 999 are summed into one count line, 1000 minus the one logged in full.
    EXPECT_EQ(count("came 999 more times"), 1u);
    // The whole log stays under 2000 bytes, far less than a thousand full lines would take.
    EXPECT_LT(log.size(), 2000u);
    EXPECT_TRUE(Logged("ACTION: Chat string \"hi\""));
}
