// Hosting, the lobby and its chat, and joining an address that leads nowhere, through the screens.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/net/link.h"
#include "game/net/lobby.h"
#include "game/screens/errorscreen.h"
#include "game/screens/lobby.h"
#include "game/view/chat.h"
#include "game/screens/states.h"
#include "game/shell/shell.h"
#include "game/view/feed.h"
#include "game/view/names.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/game/screens/screentest.h"
#include "tests/game/support/machines.h"
#include "tests/game/support/world.h"

namespace {

class Lobby : public ScreenTest {
protected:
    // Hosts through the main menu's state on a free port; the lobby is open afterwards.
    void HostThroughTheScreens()
    {
        static std::mt19937 rng{ std::random_device{}() };
        playername = "Hal";
        for (int tries = 0; tries < 50 && gs != GAME_LOBBY; tries++) {
            netport = 30000 + (int)(rng() % 25000);
            gs = GAME_HOST;
            Frames(1);
            if (gs == GAME_ENTERLOBBY)
                Frames(1);
        }
        ASSERT_EQ(gs, GAME_LOBBY);
        ASSERT_TRUE(ishost);
    }
    // The texts of one frame, a line each.
    std::string Shown()
    {
        std::string texts;
        for (const DrawnText& t : RecordFrame())
            texts += t.text + "\n";
        return texts;
    }
    static bool Fed(const std::string& text)
    {
        for (const FeedMessage& m : messages)
            if (m.text == text)
                return true;
        return false;
    }
};

TEST_F(Lobby, TheHostsLobbyOpensWithTheChatLineForTyping)
{
    HostThroughTheScreens();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(editmode, EDIT_NAME);
    EXPECT_EQ(editstring, &paneltext);
    EXPECT_EQ(hostaddress, localaddress);
}

TEST_F(Lobby, EnterSendsTheTypedLineAndNothingWhenItIsEmpty)
{
    HostThroughTheScreens();
    Tap(KEY_RETURN);
    Frames(2);
    EXPECT_TRUE(messages.empty());
    InjectText("hello all");
    Frames(1);
    EXPECT_EQ(paneltext, "hello all");
    Tap(KEY_RETURN);
    Frames(1);
    EXPECT_TRUE(paneltext.empty());
    EXPECT_TRUE(Fed(PlayerName(0) + ": hello all"));
}

TEST_F(Lobby, TheHostAloneCannotStartTheGame)
{
    HostThroughTheScreens();
    Click(695, 570);
    Frames(2);
    EXPECT_EQ(gs, GAME_LOBBY);
    EXPECT_TRUE(Fed("Cannot begin game without other players!"));
}

TEST_F(Lobby, TheNamesButtonTurnsTheSettingOverAndBack)
{
    HostThroughTheScreens();
    shownames = 1;
    Click(490, 570);
    Frames(2);
    EXPECT_EQ(shownames, 0);
    Click(490, 570);
    Frames(2);
    EXPECT_EQ(shownames, 1);
}

TEST_F(Lobby, CancelLeavesForTheMainMenu)
{
    HostThroughTheScreens();
    Click(105, 570);
    Frames(2);
    EXPECT_EQ(gs, GAME_TOMAINMENU);
    EXPECT_FALSE(ishost);
    EXPECT_TRUE(p.empty());
}

TEST_F(Lobby, AClientHasNeitherStartGameNorTheNamesButton)
{
    MakeWorld(2, 30, false);
    BecomeClient(1);
    connected = 1;
    gs = GAME_LOBBY;
    Frames(1);
    TakeSentFrames();
    for (const auto& [x, y] : { std::pair{ 695, 570 }, std::pair{ 490, 570 } }) {
        Click(x, y);
        Frames(2);
        EXPECT_EQ(gs, GAME_LOBBY);
        EXPECT_TRUE(TakeSentFrames().empty());
    }
}

TEST_F(Lobby, TheChatAreaKeepsOnlyTheLinesThatFit)
{
    struct Case {
        int lines, kept;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 18, 18 }, { 27, 27 }, { 28, 27 }, { 60, 27 } };
    for (const Case& c : cases) {
        messages.clear();
        for (int i = 0; i < c.lines; i++)
            messages.push_back(FeedMessage{ "line " + std::to_string(i), 0xFFFFFF, 0 });
        DrawLobbyChat();
        ASSERT_EQ((int)messages.size(), c.kept) << c.lines;
        if (c.kept) {
            EXPECT_EQ(messages.back().text, "line " + std::to_string(c.lines - 1)) << "the newest stays";
        }
    }
}

TEST_F(Lobby, AnEmptyAddressFailsThroughTheErrorScreenBackToTheEntry)
{
    gs = GAME_JOIN;
    Frames(1);
    EXPECT_EQ(gs, GAME_ENTERIP);
    EXPECT_EQ(editmode, EDIT_ADDRESS);
    Tap(KEY_RETURN);
    Frames(1);
    EXPECT_EQ(gs, GAME_CONNECT);
    EXPECT_GE(FramesUntil(GAME_ERRORSCREEN, 50), 0);
    EXPECT_EQ(errortitle, "Couldn't Connect");
    Frames(1);
    Click(400, 550);
    Frames(2);
    EXPECT_EQ(gs, GAME_JOIN);
    Frames(1);
    EXPECT_EQ(gs, GAME_ENTERIP);
}

TEST_F(Lobby, TheAddressTakesWhatCanBeAnAddressAndSaysWhatItRefuses)
{
    gs = GAME_JOIN;
    Frames(1);
    InjectText("12a7.0;.0.1 /x9999999999");
    Frames(1);
    EXPECT_EQ(hostaddress, "127.0.0.199");
    // The screen names the last character refused, and what an address is.
    EXPECT_NE(Shown().find("\"9\" is not taken: the host's address is four numbers from 0 to 255"), std::string::npos);
    InjectText("h");
    Frames(1);
    EXPECT_NE(Shown().find("\"h\" is not taken"), std::string::npos);
    // Until the field takes one again.
    InjectKeyDown(SYSKEY_BACK);
    Frames(1);
    EXPECT_EQ(hostaddress, "127.0.0.19");
    EXPECT_EQ(Shown().find("is not taken"), std::string::npos);
}

// What Enter or Connect joins is the line as the player typed it, a character a frame: a line the
// field refused a character of reaches no shorter address, and the error screen says it is none. Back
// at the entry the refusal stands, and the line is refused again, until a character is taken away.
TEST_F(Lobby, TheJoinTakesTheLineAsTypedOrSaysWhyNot)
{
    netport = 9;                        // nobody listens: an address that is joined is refused
    const struct {
        const char* typed;
        const char* field;              // what the field took of it
        char refused;                   // the character the entry names as not taken
        bool connect;                   // the Connect button, else Enter
        const char* cause;
    } cases[] = {
        { "999.1.1.1", "99.1.1.1", '9', false, "999.1.1.1 is not an address: " },
        { "127.0.0.1000", "127.0.0.100", '0', false, "127.0.0.1000 is not an address: " },
        { "192.168.1.1000", "192.168.1.100", '0', true, "192.168.1.1000 is not an address: " },
        { "127.0.0.1x", "127.0.0.1", 'x', false, "127.0.0.1x is not an address: " },
        { "12a7.0.0.1", "127.0.0.1", 'a', true, "12a7.0.0.1 is not an address: " },
        { "127.0.0.1", "127.0.0.1", 0, true, "Nobody is hosting a game at 127.0.0.1." },
        { "127.0.0.1", "127.0.0.1", 0, false, "Nobody is hosting a game at 127.0.0.1." },
    };
    const std::string nottaken = "\" is not taken: ";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.connect ? ", Connect" : ", Enter"));
        hostaddress.clear();
        gs = GAME_JOIN;
        Frames(1);
        ASSERT_EQ(gs, GAME_ENTERIP);
        for (const char* ch = c.typed; *ch; ch++) {
            const char one[] = { *ch, 0 };
            InjectText(one);
            Frames(1);
        }
        EXPECT_EQ(hostaddress, c.field);
        const std::string refusal = c.refused ? std::string("\"") + c.refused + nottaken : nottaken;
        EXPECT_EQ(Shown().find(refusal) != std::string::npos, c.refused != 0);
        // Twice: after the error screen's "OK" the entry is as it was.
        for (int time = 0; time < 2; time++) {
            if (c.connect) {
                Click(695, 515);
            } else {
                InjectKeyDown(SYSKEY_RETURN);   // Enter is both a key message and the key held
                Tap(KEY_RETURN);
            }
            Frames(2);
            ASSERT_GE(FramesUntil(GAME_ERRORSCREEN, 500), 0);
            EXPECT_EQ(errortitle, "Couldn't Connect");
            EXPECT_NE(errortext.find(c.cause), std::string::npos) << errortext;
            Frames(1);
            Click(400, 550);
            ASSERT_GE(FramesUntil(GAME_ENTERIP, 50), 0);
            EXPECT_EQ(hostaddress, c.field);
            EXPECT_EQ(Shown().find(refusal) != std::string::npos, c.refused != 0);
        }
    }
}

TEST_F(Lobby, AHostThatDoesNotAnswerLeadsToTheErrorScreen)
{
    // A port nobody listens on: the connection is refused.
    netport = 9;
    gs = GAME_JOIN;
    Frames(1);
    InjectText("127.0.0.1");
    Frames(1);
    Click(695, 515);                    // Connect
    Frames(2);
    EXPECT_GE(FramesUntil(GAME_ERRORSCREEN, 500), 0);
    EXPECT_EQ(errortitle, "Couldn't Connect");
    EXPECT_EQ(aftererror, GAME_JOIN);
}

} // namespace
