// The message box's picture: every box fits the smallest screen, its text and buttons inside it and
// apart, each button found where it is drawn, Return and Esc standing for the right answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/boxpicture.h"
#include "platform/png.h"

namespace {

// Containment includes shared edges, so a rectangle flush with the box's border counts as inside.
bool Inside(const PixelRect& inner, const PixelRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Apart(const PixelRect& a, const PixelRect& b)
{
    // Rectangles that only touch count as apart, because right and bottom are exclusive edges.
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

TEST(BoxPicture, EveryBoxFitsTheScreenWithItsTextAndButtonsApart)
{
    // Three lines' worth of the widest letter, with no spaces, forces the text to be broken
    // mid-word and still fit.
    const std::string longest(3 * BOXLINECHARS, 'W');
    std::string tall;
    // Sixty lines are far taller than 560 pixels, so the box must still be held to the screen's
    // height.
    for (int i = 0; i < 60; i++)
        tall += "A line of a text much taller than the screen.\n";
    struct Case {
        const char* name;
        std::string text;
        BoxButtons buttons;
        BoxAnswer enter, escape;
    } const cases[] = {
        {"a notice", "\n     It's your turn.     \n", BOXBUTTONS_OK, BOXANSWER_OK, BOXANSWER_OK},
        {"a question", "Do you really want to uninstall this program?", BOXBUTTONS_YESNO, BOXANSWER_YES, BOXANSWER_NO},
        {"the widest letters", longest, BOXBUTTONS_OK, BOXANSWER_OK, BOXANSWER_OK},
        {"a text taller than the screen", tall, BOXBUTTONS_YESNO, BOXANSWER_YES, BOXANSWER_NO},
        {"no text", "", BOXBUTTONS_OK, BOXANSWER_OK, BOXANSWER_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxPicture box;
        ASSERT_FALSE(LayOutBox(&box, c.text.c_str(), BOXICON_QUESTION, c.buttons));
        // 780 by 560 is the limit for every box, whatever its text.
        EXPECT_LE(box.width, 780);
        EXPECT_LE(box.height, 560);
        const PixelRect whole = {0, 0, box.width, box.height};
        EXPECT_TRUE(Inside(box.textrect, whole));
        EXPECT_TRUE(Inside(box.iconrect, whole));
        EXPECT_TRUE(Apart(box.iconrect, box.textrect));
        ASSERT_EQ(box.count, c.buttons == BOXBUTTONS_YESNO ? 2 : 1);
        for (int i = 0; i < box.count; i++) {
            const PixelRect& r = box.buttons[i].rect;
            EXPECT_TRUE(Inside(r, whole)) << box.buttons[i].label;
            EXPECT_TRUE(Apart(r, box.textrect)) << box.buttons[i].label;
            // The button's centre must find that very button. The top-right corner lies on the
            // exclusive right edge, so it must find none.
            EXPECT_EQ(BoxButtonAt(box, (r.left + r.right) / 2, (r.top + r.bottom) / 2), i);
            EXPECT_EQ(BoxButtonAt(box, r.right, r.top), -1);     // the right edge is the gap's
        }
        EXPECT_EQ(BoxButtonAt(box, box.textrect.left, box.textrect.top), -1);
        // chosen indexes the button Return stands for; escape holds the answer for Esc directly.
        EXPECT_EQ(box.buttons[box.chosen].answer, c.enter);
        EXPECT_EQ(box.escape, c.escape);
        // -1, -1 draws the box with the mouse over no button.
        DrawBox(&box, -1, -1);
        FreeBox(&box);
    }
}

// Pictures for eyes: a question with the mouse over its No, and a notice.
TEST(BoxPicture, PicturesOfABoxForEyes)
{
    BoxPicture box;
    ASSERT_FALSE(LayOutBox(&box, "Do you really want to uninstall this program?", BOXICON_QUESTION, BOXBUTTONS_YESNO));
    // Index 1 of a yes/no box is No, drawn with the mouse over it.
    DrawBox(&box, 1, -1);
    // WritePng returns false on success, like the other calls here.
    EXPECT_FALSE(WritePng("box-question.png", box.surface->pixels, box.width, box.height));
    ASSERT_FALSE(LayOutBox(&box, "\n     It's your turn.     \n", BOXICON_INFORMATION, BOXBUTTONS_OK));
    DrawBox(&box, -1, -1);
    EXPECT_FALSE(WritePng("box-notice.png", box.surface->pixels, box.width, box.height));
    FreeBox(&box);
}

} // namespace
