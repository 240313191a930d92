// A host whose player holds a key or a mouse button, on every place of the screens that takes a press:
// the game's own main loop goes on meanwhile, reading the devices once a pass and serving the network,
// so a chat line from one client reaches another in the pass that finds it; the press acts once. Real
// loopback connections; the passes are counted, not timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/magic/spells.h"
#include "game/magic/targets.h"
#include "game/main/winmain.h"
#include "game/model/state.h"
#include "game/net/builders.h"
#include "game/net/lobby.h"
#include "game/model/catalogue.h"
#include "game/model/queries.h"
#include "game/model/setup.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/screens/help.h"
#include "game/screens/runscreen.h"
#include "game/screens/shop.h"
#include "game/screens/states.h"
#include "game/screens/warlord.h"
#include "game/shell/sound.h"
#include "game/view/board.h"
#include "game/view/commandmode.h"
#include "game/view/geometry.h"
#include "game/view/menustar.h"
#include "game/view/minimap.h"
#include "game/view/pointer.h"
#include "game/view/strips.h"
#include "platform/input.h"
#include "platform/inputscript.h"
#include "platform/socket.h"
#include "platform/window.h"
#include "tests/game/screens/playscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The hold lasts this many reads of the device: a pass each, as the game reads it once a pass. The
// chat line leaves the far client in the middle of the hold.
enum { HOLDREADS = 40, CHATPASS = 20, DELIVERYMS = 5000 };

struct Hold {
    const char* name;
    uint8_t buttons;                    // the mouse buttons held at the cursor (bit n: button n); 0: the key G
    std::function<void()> prepare;      // the screen and the cursor's place before the press
    // The press acted once: checked at the end of the hold (held true) and after the release.
    std::function<void(bool held, const std::string& seenbyfar)> acted;
};

enum : uint8_t { KEYG = 0, LEFT = 1, RIGHT = 2 };    // what a row holds

class KeyHold : public PlayScreenTest {
protected:
    void TearDown() override
    {
        for (Player& player : p)
            if (std::find(sockets.begin(), sockets.end(), player.socket) != sockets.end())
                player.socket = NO_SOCKET;
        for (const int s : sockets)
            SocketClose(s);
        PlayScreenTest::TearDown();
    }

    // A loopback connection: the host's end, whose events are asked for as the game asks for a
    // player's, and the far end, which the test reads and writes itself.
    void Connect(int* hostend, int* farend)
    {
        int listener = NO_SOCKET;
        int port = 0;
        for (int tries = 0; tries < 50 && listener == NO_SOCKET; tries++) {
            port = 30000 + (int)(Clock::now().time_since_epoch().count() % 25000);
            listener = SocketCreate(nullptr);
            if (SocketBind(listener, (uint16_t)port, nullptr) || SocketListen(listener, 1, nullptr)) {
                SocketClose(listener);
                listener = NO_SOCKET;
            }
        }
        ASSERT_NE(listener, NO_SOCKET);
        sockets.push_back(listener);
        *farend = SocketCreate(nullptr);
        sockets.push_back(*farend);
        ASSERT_FALSE(SocketConnect(*farend, "127.0.0.1", (uint16_t)port));
        *hostend = NO_SOCKET;
        for (int tries = 0; tries < 2000 && *hostend == NO_SOCKET; tries++) {
            PumpSockets(1);
            *hostend = SocketAccept(listener, nullptr);
        }
        ASSERT_NE(*hostend, NO_SOCKET);
        sockets.push_back(*hostend);
        ASSERT_FALSE(SocketSelect(*hostend, NETEV_READ | NETEV_CLOSE));
    }

    // One pass of the game's own main loop.
    static void Pass()
    {
        int code = 0;
        ASSERT_FALSE(MainLoopPass(RunScreen, &code)) << "the loop ended";
    }

    static std::string Received(int s)
    {
        std::string in;
        char buffer[4096];
        int n = 0;
        while ((n = SocketReceive(s, buffer, sizeof buffer, nullptr)) > 0)
            in.append(buffer, (size_t)n);
        return in;
    }

    // What reaches the far end within the time the kernel takes to carry bytes already sent, until
    // text is among it.
    static std::string Await(int s, const std::string& text)
    {
        std::string in;
        const Clock::time_point start = Clock::now();
        while (in.find(text) == std::string::npos && Clock::now() - start < std::chrono::milliseconds(DELIVERYMS)) {
            in += Received(s);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return in;
    }

    // A client's chat frame, as it arrives on the wire.
    static std::string ChatFrame(const std::string& line)
    {
        const std::string body = BuildChat(1, PUBLICCHAT, line);
        return std::string(1, (char)(uint8_t)(body.size() + 1)) + body;
    }

    void HoldEach(const std::vector<Hold>& holds);

    std::vector<int> sockets;
    int32_t second = -1;        // the host's second unit, which a press on it makes the acting one
};


// How many times the frames of body's kind and first fields are among the bytes the far end read.
size_t Count(const std::string& far, const std::string& head)
{
    size_t count = 0;
    for (size_t at = far.find(head); at != std::string::npos; at = far.find(head, at + 1))
        count++;
    return count;
}

// For each place that takes a press: the host's player holds the key or the button there for
// HOLDREADS passes of the game's own loop, while one client's chat line reaches the other.
void KeyHold::HoldEach(const std::vector<Hold>& holds)
{
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        MakeGame(3, 12);
        ActWith(Put(0, 6, 6, 1));
        second = Put(0, 8, 6, 1);
        int hosta = NO_SOCKET, fara = NO_SOCKET, hostb = NO_SOCKET, farb = NO_SOCKET;
        Connect(&hosta, &fara);
        Connect(&hostb, &farb);
        p[1].socket = hosta;
        p[2].socket = hostb;
        gridon = 0;
        hold.prepare();
        Pass();
        Pass();
        std::string seenbyfar = Received(fara);
        Received(farb);
        soundsplayed.clear();

        ClearInputScript();
        if (hold.buttons == KEYG)
            ScriptKeys({ KEY_G }, HOLDREADS);
        else
            ScriptMouse(0, 0, hold.buttons, HOLDREADS);
        const std::string line = std::string("while the host holds ") + hold.name;
        for (int pass = 1; pass <= HOLDREADS; pass++) {
            if (pass == CHATPASS) {
                const std::string frame = ChatFrame(line);
                ASSERT_EQ(SocketSend(fara, frame.data(), (int)frame.size(), nullptr), (int)frame.size());
                // Until the host's end has the line: the next pass finds it.
                for (int tries = 0; tries < DELIVERYMS && !SysMessageQueued(SYS_SOCKET); tries++)
                    PumpSockets(1);
            }
            Pass();
            const int reads = hold.buttons == KEYG ? ScriptedKeyboardReads() : ScriptedMouseReads();
            // The step that takes a chosen unit reads nothing, so that a tap after the choice waits
            // for the chosen unit's frame.
            ASSERT_LE(reads, pass) << "no pass reads twice: none waits for the release";
            ASSERT_GE(reads, pass - 1) << "a read a pass, but for the step that takes the chosen unit";
            if (pass == CHATPASS) {
                EXPECT_NE(Await(farb, line).find(line), std::string::npos)
                    << "the pass that found the line did not pass it on";
            }
            seenbyfar += Received(fara);
        }
        hold.acted(true, seenbyfar);
        Pass();                 // let go
        seenbyfar += Received(fara);
        hold.acted(false, seenbyfar);
        ClearInputScript();
        for (const int s : { hosta, fara, hostb, farb }) {
            SocketClose(s);
            sockets.erase(std::find(sockets.begin(), sockets.end(), s));
        }
        p[1].socket = p[2].socket = NO_SOCKET;
    }
}

TEST_F(KeyHold, OnTheBoardThePassesGoOnWhileAKeyOrAButtonIsHeldAndThePressActsOnce)
{
    int32_t enemy = -1;
    ViewRect before{};     // the view before the press, then at the end of the hold
    HoldEach({
        { "G held on the board", KEYG, [] {},
          [](bool, const std::string&) { EXPECT_EQ(gridon, 1) << "the grid went on once"; } },
        { "the button held on the host's other unit", LEFT,
          // The view stays where it is, so the cursor stays on the unit after its choice.
          [this] {
              autofocus = 0;
              MoveTo(ScreenX(8), ScreenY(6));
          },
          [this](bool held, const std::string& far) {
              EXPECT_EQ(currunit, second);
              EXPECT_EQ(gs, GAME_UNITTURN) << (held ? "held" : "let go");
              EXPECT_EQ(Count(far, BuildNextUnit(p[0].units[second].id)), 1u) << "the choice went to the clients once";
          } },
        // One press is one attack; the next frame is in move mode, where the button attacks nothing.
        { "the button held on an enemy in attack mode", LEFT,
          [&] {
              enemy = Put(1, 7, 6, 1);
              Mode(COMMAND_ATTACK);
              MoveTo(ScreenX(7), ScreenY(6));
          },
          [&](bool, const std::string& far) {
              const int32_t masks[4] = {};
              const std::string head = BuildAttack(p[0].units[0].id, p[1].units[enemy].id, masks).substr(0, 5);
              EXPECT_EQ(Count(far, head), 1u) << "one attack";
              EXPECT_EQ(commandmode, COMMAND_MOVE);
          } },
        // One press is one cast; the next frame is in move mode.
        { "the button held on an enemy while aiming a spell", LEFT,
          [&] {
              int32_t s = 0;
              while (s < (int32_t)spells.size() && !(spells[s].test == TargetEnemyUnit && spells[s].range >= 1))
                  s++;
              ASSERT_LT(s, (int32_t)spells.size()) << "no spell is aimed at an enemy";
              Unit& u = p[0].units[0];
              u.spells[0] = s;
              u.mana = 100;
              u.hits = 2;
              enemy = Put(1, 7, 6, 1);
              p[1].units[enemy].stat[STAT_RESIST] = -20;     // never resists
              Mode(COMMAND_SPELL);
              selectedspell = s;
              MoveTo(ScreenX(7), ScreenY(6));
          },
          [&](bool, const std::string& far) {
              const int32_t cid = p[0].units[0].id, tid = p[1].units[enemy].id;
              const std::string head = { '[', (char)(cid / 256), (char)(cid % 256), (char)(tid / 256), (char)(tid % 256) };
              EXPECT_EQ(Count(far, head), 1u) << "one cast";
              EXPECT_EQ(commandmode, COMMAND_MOVE);
          } },
        { "the right button held in attack mode", RIGHT,
          [this] {
              Mode(COMMAND_ATTACK);
              MoveTo(ScreenX(3), ScreenY(9));
          },
          [](bool, const std::string&) { EXPECT_EQ(commandmode, COMMAND_MOVE) << "back to moving"; } },
        // A press on the small map centres the view on the square under it, and keeps it there.
        { "the button held on the small map", LEFT,
          [&] {
              minimapon = 1;
              before = view;
              MoveTo(MINIMAPRIGHT - MINIMAPSCALE * (mapsize - 3) + 1, MINIMAPTOP + 2 * MINIMAPSCALE + 1);
          },
          [&](bool held, const std::string&) {
              if (held) {
                  EXPECT_NE(view.left, before.left) << "the view moved";
                  before = view;
              } else {
                  EXPECT_EQ(view.left, before.left) << "and stayed";
                  EXPECT_EQ(view.top, before.top);
              }
          } },
    });
}

TEST_F(KeyHold, OnTheUnitPanelThePassesGoOnWhileTheButtonIsHeldAndThePressActsOnce)
{
    const int32_t spell = 0;
    // Slot 4 reaches into the cancel icon that replaces the slots while aiming: a press used twice
    // would pick the spell and cancel it, or cancel the aim and pick the spell again.
    const auto spellinslot4 = [] {
        Unit& u = p[0].units[0];
        std::fill(std::begin(u.spells), std::end(u.spells), -1);
        u.spells[4] = spell;
        u.mana = 100;
        u.hits = 2;
    };
    HoldEach({
        { "the button held on a spell slot", LEFT,
          [&] {
              spellinslot4();
              MoveTo(770, 557);
          },
          [&](bool, const std::string&) {
              EXPECT_EQ(commandmode, COMMAND_SPELL) << "aiming, not cancelled";
              EXPECT_EQ(selectedspell, spell);
          } },
        { "the button held on the cancel icon while aiming", LEFT,
          [&] {
              spellinslot4();
              commandmode = COMMAND_SPELL;
              commandflag = 0;
              selectedspell = spell;
              MoveTo(770, 557);
          },
          [](bool, const std::string&) { EXPECT_EQ(commandmode, COMMAND_MOVE) << "cancelled, not aiming again"; } },
        { "the button held on Next Unit", LEFT, [this] { MoveTo(20, 90); },
          [this](bool, const std::string& far) {
              EXPECT_EQ(currunit, second) << "one step to the next unit";
              EXPECT_EQ(Count(far, BuildNextUnit(p[0].units[second].id)), 1u);
          } },
    });
}

TEST_F(KeyHold, OnTheSetUpScreensThePassesGoOnWhileTheButtonIsHeldAndThePressActsOnce)
{
    int32_t gold = 0;
    int32_t cell = -1;
    // The host's deployment of two bought units, under way; the cursor on a square that takes one.
    const auto deploying = [&] {
        p[0].startx = 3;
        p[0].starty = 3;
        p[0].bought = { buyable[0], buyable[1] };
        gs = GAME_BEGINDEPLOY;
        Frames(3);
        ASSERT_EQ(gs, GAME_DEPLOY);
        for (int32_t x = 0; x < mapsize && cell < 0; x++)
            for (int32_t y = 0; y < mapsize && cell < 0; y++)
                // Clear of the board's edges and of the small map.
                if (map[x][y].mark && IsSquareFree(0, 0, x, y, 0) && ScreenX(x) > 50 && ScreenX(x) < 700
                    && ScreenY(y) > 100 && ScreenY(y) < 480)
                    cell = x * mapsize + y;
    };
    HoldEach({
        { "the button held on a warlord's name", LEFT,
          [this] {
              gs = GAME_PREWARLORD;
              const int32_t row = WarlordRowHeight(warlordtypecount);
              MoveTo(100, 50 + row + row / 2);
          },
          [](bool, const std::string&) { EXPECT_EQ(hoveritem, 1) << "the second type selected"; } },
        // A held press is no double click.
        { "the button held on a unit of the shop", LEFT,
          [this] {
              p[0].gold = 10000;
              gs = GAME_PRESHOP;
              LayOutShop();
              MoveTo(buyable[2].iconx + 20, buyable[2].icony + 20);
          },
          [](bool, const std::string&) {
              EXPECT_EQ(hoveritem, 2);
              EXPECT_TRUE(p[0].bought.empty()) << "selected, not bought";
          } },
        // The strip closes up over a refunded unit: a press used twice would refund the next as well.
        { "the button held on a bought unit in the shop", LEFT,
          [&] {
              p[0].bought = { buyable[0], buyable[0], buyable[0] };
              gold = p[0].gold;
              gs = GAME_PRESHOP;
              MoveTo(STRIPX + 20, STRIPY + 20);
          },
          [&](bool, const std::string&) {
              EXPECT_EQ(p[0].bought.size(), 2u) << "one refunded";
              EXPECT_EQ(p[0].gold, gold + GetResNumber((uint32_t)(STR_UNITCOST + buyable[0].type)));
          } },
        { "the button held on a square of the deployment", LEFT,
          [&] {
              cell = -1;
              deploying();
              ASSERT_GE(cell, 0) << "no square on the screen takes a unit";
              MoveTo(ScreenX(cell / mapsize), ScreenY(cell % mapsize));
          },
          [&](bool, const std::string&) {
              ASSERT_EQ(p[0].bought.size(), 1u) << "one unit placed";
              EXPECT_EQ(p[0].units.back().x, cell / mapsize);
              EXPECT_EQ(p[0].units.back().y, cell % mapsize);
          } },
        { "the button held on a unit in the deployment's strip", LEFT,
          [&] {
              deploying();
              MoveTo(STRIPX + 40 + 20, STRIPY + 20);
          },
          [](bool, const std::string&) {
              EXPECT_EQ(hoveritem, 1) << "the second unit picked";
              EXPECT_EQ(p[0].bought.size(), 2u) << "none placed";
          } },
    });
}

TEST_F(KeyHold, OnTheMenusAndTheHelpThePassesGoOnWhileTheButtonIsHeldAndThePressActsOnce)
{
    // The help opened on its first folder's first page.
    const auto help = [] {
        for (HelpFolder& folder : helpfolders)
            folder.page = 0;
        gs = GAME_HELPOPEN;
    };
    HoldEach({
        // A menu's click is the release over it: nothing while the button is down.
        { "the button held on a main-menu icon", LEFT,
          [this] {
              gs = GAME_MAINMENU;
              MoveTo(menuiconpos[2].x + MENUICONWIDTH / 2, menuiconpos[2].y + MENUICONHEIGHT / 2);
          },
          [](bool held, const std::string&) {
              if (held) {
                  EXPECT_EQ(gs, GAME_MAINMENU) << "no click while the button is down";
              } else {
                  EXPECT_NE(gs, GAME_MAINMENU) << "the release over the icon opened the help";
              }
              EXPECT_EQ(std::count(soundsplayed.begin(), soundsplayed.end(), ".\\Sound\\GSOK.wav"), 1);
          } },
        // So is a button's.
        { "the button held on the options' Grid", LEFT,
          [this] {
              gs = GAME_OPTIONSOPEN;
              returngs = GAME_UNITTURN;
              MoveTo(400, 255);
          },
          [](bool held, const std::string&) {
              EXPECT_EQ(gridon, held ? 0 : 1) << "switched once, on the release";
              EXPECT_EQ(gs, GAME_OPTIONS);
          } },
        { "the button held on a tab of the help", LEFT,
          [&] {
              help();
              MoveTo(90, 60 + helptabheight * 2 + helptabheight / 2);
          },
          [](bool, const std::string&) { EXPECT_EQ(helpfolder, 2); } },
        { "the button held on the help's next page", LEFT,
          [&] {
              help();
              MoveTo(720, 520);
          },
          [](bool, const std::string&) { EXPECT_EQ(helpfolders[0].page, 1) << "one page turned"; } },
    });
}

} // namespace
