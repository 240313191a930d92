// A host whose player holds a key or the mouse button: the game's own main loop goes on meanwhile,
// reading the devices once a pass and serving the network, so a chat line from one client reaches
// another in the pass that finds it; the press acts once. Real loopback connections; the passes are
// counted, not timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/magic/spells.h"
#include "game/main/winmain.h"
#include "game/model/state.h"
#include "game/net/builders.h"
#include "game/net/lobby.h"
#include "game/screens/runscreen.h"
#include "game/screens/states.h"
#include "game/shell/sound.h"
#include "game/view/board.h"
#include "game/view/commandmode.h"
#include "game/view/menustar.h"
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

    std::vector<int> sockets;
};

struct Hold {
    const char* name;
    bool key;                               // the key G held, else the left button at the cursor
    std::function<void()> prepare;        // the screen and the cursor's place before the press
    // The press acted once: checked at the end of the hold (held true) and after the release.
    std::function<void(bool held, const std::string& seenbyfar)> acted;
};

TEST_F(KeyHold, WhileAKeyOrTheButtonIsHeldThePassesGoOnAndAClientsChatReachesAnotherInThePassThatReadsIt)
{
    int32_t second = -1;        // the host's second unit, which a press on it makes the acting one
    int32_t spell = -1;
    const std::vector<Hold> holds = {
        { "G held on the board", true, [] {},
          [](bool, const std::string&) { EXPECT_EQ(gridon, 1) << "the grid went on once"; } },
        { "the button held on the host's other unit", false,
          // The view stays where it is, so the cursor stays on the unit after its choice.
          [this] {
              autofocus = 0;
              MoveTo(ScreenX(8), ScreenY(6));
          },
          [&](bool held, const std::string& far) {
              EXPECT_EQ(currunit, second);
              EXPECT_EQ(gs, GAME_UNITTURN) << (held ? "held" : "let go");
              const std::string choice = BuildNextUnit(p[0].units[second].id);
              size_t count = 0;
              for (size_t at = far.find(choice); at != std::string::npos; at = far.find(choice, at + 1))
                  count++;
              EXPECT_EQ(count, 1u) << "the choice went to the clients once";
          } },
        // Slot 4 reaches into the cancel icon that replaces the slots while aiming: a press used
        // twice would pick the spell and cancel it.
        { "the button held on a spell slot", false,
          [&] {
              Unit& u = p[0].units[0];
              std::fill(std::begin(u.spells), std::end(u.spells), -1);
              spell = 0;
              u.spells[4] = spell;
              u.mana = 100;
              u.hits = 2;
              MoveTo(770, 557);
          },
          [&](bool, const std::string&) {
              EXPECT_EQ(commandmode, COMMAND_SPELL) << "aiming, not cancelled";
              EXPECT_EQ(selectedspell, spell);
          } },
        // A menu's click is the release over it: nothing while the button is down.
        { "the button held on a main-menu icon", false,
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
    };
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
        if (hold.key)
            ScriptKeys({ KEY_G }, HOLDREADS);
        else
            ScriptMouse(0, 0, 1, HOLDREADS);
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
            const int reads = hold.key ? ScriptedKeyboardReads() : ScriptedMouseReads();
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

} // namespace
