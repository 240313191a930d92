// Message boxes: captured by the hook, or written to stderr when there is no box to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/dialog.h"
#include "platform/window.h"

namespace {

std::string lastcaption;
std::string lasttext;
int boxes = 0;

void Capture(const char* caption, const char* text)
{
    lastcaption = caption;
    lasttext = text;
    boxes++;
}

TEST(Dialog, HookReceivesTheBox)
{
    boxes = 0;
    SetMessageBoxHook(Capture);
    ShowMessageBox("Gorvanel", "Could not open \"Tessarine.dll\".");
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(lastcaption, "Gorvanel");
    EXPECT_EQ(lasttext, "Could not open \"Tessarine.dll\".");
}

TEST(Dialog, WithoutAWindowSystemTheBoxGoesToStderrAsUtf8)
{
    ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
    testing::internal::CaptureStderr();
    ShowMessageBox("Gorvanel", "Caf\xE9 \x80");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gorvanel: Caf\xC3\xA9 \xE2\x82\xAC\n");
    StopPlatform();
}

// A notice without a window system goes to stderr too, and is not up afterwards; a test's hook takes
// it as it takes any box.
TEST(Dialog, WithoutAWindowSystemANoticeGoesToStderrAndIsNotUp)
{
    ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
    testing::internal::CaptureStderr();
    ShowNoticeBox("Gorvanel", "\n     It's your turn.     \n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gorvanel: \n     It's your turn.     \n\n");
    EXPECT_FALSE(NoticeBoxOpen());
    boxes = 0;
    SetMessageBoxHook(Capture);
    ShowNoticeBox("Gorvanel", "Checking.");
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(lasttext, "Checking.");
    StopPlatform();
}

// A box's lines: none longer than the screen allows, every word kept in its order, a long path broken
// after one of its folders, the lines given kept as they are.
TEST(Dialog, ABoxBreaksItsLongLinesAndKeepsTheRest)
{
    const std::string path = "/usr/local/share/games/some/very/deep/folder/of/the/system/that/leads/on/and/on/Gorvanel";
    const std::string sentence = path + " is a folder of the system: the game's files would lie among the system's "
                                        "own, where removing them again could harm it.";
    struct Case {
        const char* name;
        std::string text;
        std::string first;      // the first line shown
    } const cases[] = {
        {"a sentence with a long path", sentence + "\nPlease choose a folder of your own.",
         "/usr/local/share/games/some/very/deep/folder/of/the/system/that/leads/"},
        {"a long word", std::string(100, 'x'), std::string(BOXLINECHARS, 'x')},
        {"short lines", "\n     It's your turn.     \n", ""},
        {"a line of the most", std::string(BOXLINECHARS - 1, 'a') + " b", std::string(BOXLINECHARS - 1, 'a')},
    };
    for (const Case& c : cases) {
        const std::string shown = WrapBoxText(c.text);
        EXPECT_EQ(shown.substr(0, shown.find('\n')), c.first) << c.name;
        size_t longest = 0;
        std::string words, wordsgiven;
        for (size_t at = 0, end = 0; at <= shown.size(); at = end + 1) {
            end = std::min(shown.find('\n', at), shown.size());
            longest = std::max(longest, end - at);
        }
        EXPECT_LE(longest, BOXLINECHARS) << c.name;
        for (const char ch : shown)
            if (ch != '\n' && ch != ' ')
                words += ch;
        for (const char ch : c.text)
            if (ch != '\n' && ch != ' ')
                wordsgiven += ch;
        EXPECT_EQ(words, wordsgiven) << c.name;
    }
    EXPECT_EQ(WrapBoxText("\n     It's your turn.     \n"), "\n     It's your turn.     \n");
}

} // namespace
