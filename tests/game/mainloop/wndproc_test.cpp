#include <gtest/gtest.h>

#include "fakes.h"
#include "game/main/winmain.h"
#include "game/shell/shell.h"
#include "platform/window.h"

using Calls = std::vector<std::string>;

class WndProc : public testing::Test {
protected:
    void SetUp() override
    {
        ResetFakes();
        ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
        ASSERT_FALSE(CreateMainWindow("Gorvanel", GameWndProc));
        appactive = 1;
        candraw = 1;
        startupdone = 1;
        editmode = EDIT_NONE;
        editstring = nullptr;
    }
    void TearDown() override
    {
        editstring = nullptr;
        StopPlatform();
    }
    static int QueuedQuits()
    {
        int quits = 0;
        SysMsg msg;
        while (PeekSysMessage(&msg))
            quits += msg.message == SYS_QUIT;
        return quits;
    }
};

struct CharCase {
    int32_t mode;
    std::string before;
    int ch;
    std::string after;
};

TEST_F(WndProc, TypedCharactersFollowTheEditMode)
{
    const std::string name49(49, 'a'), name50(50, 'a');
    const std::string addr14 = "192.168.100.10", addr15 = "192.168.100.100";
    const CharCase cases[] = {
        { EDIT_NONE, "x", 'a', "x" },
        { EDIT_NAME, "Bo", 'b', "Bob" },
        { EDIT_NAME, "", ' ', " " },
        { EDIT_NAME, "", '~', "~" },
        { EDIT_NAME, "", 0x7F, "" },
        { EDIT_NAME, "", 0xE9, "" },            // above 0x7E: a negative signed byte
        { EDIT_NAME, "", '\t', "" },
        { EDIT_NAME, name49, 'z', name49 + "z" },
        { EDIT_NAME, name50, 'z', name50 },     // the 51st is swallowed
        { EDIT_DIGITS, "12", '3', "123" },
        { EDIT_DIGITS, "12", '.', "12" },
        { EDIT_DIGITS, "12", 'a', "12" },
        { EDIT_DIGITS, std::string(80, '9'), '9', std::string(81, '9') },
        { EDIT_ADDRESS, "10.0", '.', "10.0." },
        { EDIT_ADDRESS, "10.0", '7', "10.0" },  // "07" is no number of an address
        { EDIT_ADDRESS, "10.0", 'x', "10.0" },
        { EDIT_ADDRESS, addr14, '5', addr14 + "5" },
        { EDIT_ADDRESS, addr15, '5', addr15 },  // the 16th is swallowed
        { EDIT_TEXT, "hi", '!', "hi!" },
        { EDIT_TEXT, std::string(199, 'a'), 'b', std::string(199, 'a') + "b" },
        { EDIT_TEXT, std::string(200, 'a'), 'b', std::string(200, 'a') },  // a chat line's limit: one frame
        { EDIT_TEXT, "hi", 0x80, "hi" },
    };
    for (const CharCase& c : cases) {
        std::string text = c.before;
        editmode = c.mode;
        editstring = &text;
        EXPECT_EQ(GameWndProc(SYS_CHAR, (uintptr_t)c.ch, 0), 0);
        EXPECT_EQ(text, c.after) << "mode " << c.mode << " char " << c.ch;
    }
    editmode = EDIT_TEXT;
    editstring = nullptr;       // no field: nothing to append to, and no crash
    EXPECT_EQ(GameWndProc(SYS_CHAR, 'a', 0), 0);
}

// The address field takes only what can still become an address the join takes (it looks up no
// names), and keeps the character it refused for the entry screen to name, and the line as typed for
// the join: what is left of it is not what the player typed.
TEST_F(WndProc, TheAddressFieldTakesWhatCanBeAnAddressAndKeepsWhatItRefused)
{
    const struct {
        std::string before;
        char ch;
        std::string after;
        char refused;
        std::string typed;      // the line as typed, kept from a refusal on
    } cases[] = {
        { "", '1', "1", 0, "" },
        { "", 'h', "", 'h', "h" },                  // "host.lan": no names
        { "", '.', "", '.', "." },                  // no number before the dot
        { "", ' ', "", ' ', " " },
        { "", '\r', "", 0, "" },                    // Enter is a key, not a refused character
        { "1", '.', "1.", 0, "" },
        { "1.", '.', "1.", '.', "1.." },
        { "0", '.', "0.", 0, "" },
        { "0", '0', "0", '0', "00" },               // a leading zero
        { "25", '5', "255", 0, "" },
        { "25", '6', "25", '6', "256" },            // above 255
        { "255", '1', "255", '1', "2551" },         // four digits
        { "99", '9', "99", '9', "999" },
        { "1.2.3", '.', "1.2.3.", 0, "" },
        { "1.2.3.", '4', "1.2.3.4", 0, "" },
        { "1.2.3.4", '.', "1.2.3.4", '.', "1.2.3.4." },   // a fifth number
        { "127.0.0.100", '0', "127.0.0.100", '0', "127.0.0.1000" },
        { "192.168.100.10", '5', "192.168.100.105", 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.before + "' + '" + c.ch + "'");
        std::string text = c.before;
        editmode = EDIT_ADDRESS;
        editstring = &text;
        editrefused = 0;
        edittyped.clear();
        EXPECT_EQ(GameWndProc(SYS_CHAR, (uint8_t)c.ch, 0), 0);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(editrefused, c.refused);
        EXPECT_EQ(edittyped, c.typed);
    }
}

// Once the field refused a character the refusal stands, and the line as typed grows with what follows,
// taken or not, until a character is taken away.
TEST_F(WndProc, ARefusalStandsUntilACharacterIsTakenAway)
{
    std::string text;
    editmode = EDIT_ADDRESS;
    editstring = &text;
    editrefused = 0;
    edittyped.clear();
    for (const char c : std::string("12a7.0"))
        GameWndProc(SYS_CHAR, (uint8_t)c, 0);
    EXPECT_EQ(text, "127.0");
    EXPECT_EQ(editrefused, 'a');
    EXPECT_EQ(edittyped, "12a7.0");
    // Held down, a key adds no more than is needed to hold the refused character.
    for (int i = 0; i < 40; i++)
        GameWndProc(SYS_CHAR, '1', 0);
    EXPECT_EQ(edittyped, "12a7.01111111111");
    for (const uint32_t key : { SYSKEY_BACK, SYSKEY_DELETE }) {
        GameWndProc(SYS_CHAR, 'x', 0);
        EXPECT_EQ(editrefused, 'x');
        const std::string before = text;
        GameWndProc(SYS_KEYDOWN, key, 0);
        EXPECT_EQ(text, before.substr(0, before.size() - 1)) << key;
        EXPECT_EQ(editrefused, 0) << key;
        EXPECT_TRUE(edittyped.empty()) << key;
    }
    // Even in an empty field, where there is nothing to take away.
    text.clear();
    GameWndProc(SYS_CHAR, 'x', 0);
    GameWndProc(SYS_KEYDOWN, SYSKEY_BACK, 0);
    EXPECT_EQ(editrefused, 0);
    EXPECT_TRUE(edittyped.empty());
}

TEST_F(WndProc, BackAndDeleteRemoveTheLastCharacter)
{
    std::string text = "abc";
    editstring = &text;
    editmode = EDIT_NAME;
    GameWndProc(SYS_KEYDOWN, SYSKEY_BACK, 0);
    EXPECT_EQ(text, "ab");
    GameWndProc(SYS_KEYDOWN, SYSKEY_DELETE, 0);
    EXPECT_EQ(text, "a");
    GameWndProc(SYS_KEYDOWN, 0x41, 0);     // any other key leaves the text alone
    EXPECT_EQ(text, "a");
    GameWndProc(SYS_KEYDOWN, SYSKEY_BACK, 0);
    GameWndProc(SYS_KEYDOWN, SYSKEY_BACK, 0);   // empty text: nothing to remove
    EXPECT_EQ(text, "");
    text = "abc";
    editmode = EDIT_NONE;
    GameWndProc(SYS_KEYDOWN, SYSKEY_BACK, 0);
    EXPECT_EQ(text, "abc");
}

TEST_F(WndProc, LosingTheForegroundTwiceFreesOnce)
{
    GameWndProc(SYS_ACTIVATEAPP, 0, 0);
    GameWndProc(SYS_ACTIVATE, 0, 0);    // deactivation is often reported both ways
    EXPECT_EQ(calls, (Calls{ "FreeImages", "FreeUnitPictures", "StopAllSongs" }));
    EXPECT_EQ(appactive, 0);
    EXPECT_EQ(candraw, 0);
}

TEST_F(WndProc, RegainingTheForegroundRestoresEverything)
{
    localplayer = 2;
    GameWndProc(SYS_ACTIVATEAPP, 0, 0);
    calls.clear();
    modesthatfail = 2;
    EXPECT_EQ(GameWndProc(SYS_ACTIVATEAPP, 1, 0), 0);
    EXPECT_EQ(calls, (Calls{ "SetScreenMode 32", "SetScreenMode 24", "SetScreenMode 16", "RestoreSurfaces",
                             "LoadImages", "RedrawUnitPictures", "RebuildBoardImage", "RebuildMinimap 2 1" }));
    EXPECT_EQ(appactive, 1);
    EXPECT_EQ(candraw, 1);
    EXPECT_EQ(QueuedQuits(), 0);

    calls.clear();
    GameWndProc(SYS_ACTIVATEAPP, 1, 0);     // already active: nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(WndProc, NoDisplayModeEndsTheProgramButStillRestores)
{
    GameWndProc(SYS_ACTIVATEAPP, 0, 0);
    calls.clear();
    modesthatfail = 4;
    GameWndProc(SYS_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(QueuedQuits(), 1);
    EXPECT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls.back(), "RebuildMinimap 0 1");
}

TEST_F(WndProc, FocusBackBeforeStartupDoneStaysInactive)
{
    startupdone = 0;
    GameWndProc(SYS_ACTIVATEAPP, 0, 0);
    GameWndProc(SYS_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(appactive, 0);
    startupdone = 1;
    GameWndProc(SYS_ACTIVATEAPP, 1, 0);   // after start-up the next return brings it back
    EXPECT_EQ(appactive, 1);
}

TEST_F(WndProc, ActivationOtherThanInactiveChangesNothing)
{
    GameWndProc(SYS_ACTIVATE, 1, 0);
    GameWndProc(SYS_ACTIVATE, 2, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(appactive, 1);
}

TEST_F(WndProc, SocketEventsGoToTheNetworkAndDestroyQuits)
{
    EXPECT_EQ(GameWndProc(SYS_SOCKET, 12, 0x10020), 77);
    EXPECT_EQ(calls, Calls{ "HandleSocketEvent 12 65568" });
    EXPECT_EQ(GameWndProc(SYS_DESTROY, 0, 0), 0);
    EXPECT_EQ(QueuedQuits(), 1);
}
