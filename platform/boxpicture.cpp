// A message box laid out and drawn: the icon at the left, the text beside it, the buttons centred under
// them, in the programs' own look.
#include "platform/boxpicture.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/font.h"
#include "platform/surface.h"
#include "platform/theme.h"

namespace {

// Every gap below is in pixels of the box's own surface; MARGIN lies on all four sides of the box.
constexpr int MARGIN = 20;
constexpr int ICON = 32;
constexpr int ICONGAP = 16;         // between the icon and the text
constexpr int TEXTGAP = 20;         // between the text and the buttons
constexpr int BUTTONGAP = 12;
// A button is this wide unless its label plus 32 pixels is wider.
constexpr int BUTTONWIDTH = 88;     // at least
// The narrowest box: a short text with one button still gets this width, and the button stays
// centred in it.
constexpr int MINWIDTH = 240;
// The box stays inside the smallest screen the game runs on, a window manager's title bar included.
constexpr int MAXWIDTH = 780;
// Height is capped, not floored: past the cap the text's rectangle is cut short 4 pixels above the
// buttons instead of pushing them off the box.
constexpr int MAXHEIGHT = 560;

// The font of the box: the game's own face beside the program, else whatever the system has.
GdiFont* BoxFont()
{
    // Null from both calls leaves LayOutBox without a font, which it reports by returning true.
    if (GdiFont* const own = MakeFontOfFile(-17, "Font.ttf"))
        return own;
    return MakeFont(-15, "DejaVu Sans");
}

// The widest line of the text and the number of lines.
GdiSize MeasureLines(GdiDC* dc, const std::string& text, int* lines)
{
    GdiSize size = {0, 0};
    *lines = 0;
    size_t start = 0;
    for (;;) {
        // A missing '\n' gives npos, cut to the text's size so the last line runs to the end:
        // "a\nbc" gives "a" and "bc", 2 lines, while "" and a trailing '\n' each still count one
        // empty line.
        const size_t end = std::min(text.find('\n', start), text.size());
        const GdiSize line = MeasureDCText(dc, std::string_view(text).substr(start, end - start));
        size.width = std::max(size.width, line.width);
        // Only the tallest line's height is kept; LayOutBox uses it for every line.
        size.height = std::max(size.height, line.height);
        ++*lines;
        if (end == text.size())
            break;
        start = end + 1;
    }
    return size;
}

// Draws a filled 24-sided polygon for a circle in r, then the mark centred on it in font; r is
// taken as square, since the radius comes from its width alone.
void DrawIcon(GdiDC* dc, const PixelRect& r, BoxIcon icon, GdiFont* font)
{
    const uint32_t colour = icon == BOXICON_ERROR ? MakeColour(0xB4, 0x2C, 0x22) : MakeColour(0x2C, 0x5C, 0xB0);
    GdiPoint points[24];
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    // Half a pixel less than half the width: for the 32-pixel icon at 20..52 the centre is 36 and
    // the radius 15.5.
    const double radius = (r.right - r.left) / 2.0 - 0.5;
    for (int i = 0; i < 24; i++) {
        // Steps of 15 degrees, starting at the right-hand point.
        const double angle = i * 2 * M_PI / 24;
        points[i] = {(int32_t)std::lround(cx + radius * std::cos(angle)),
                     (int32_t)std::lround(cy + radius * std::sin(angle))};
    }
    GdiBrush* const brush = MakeBrush(colour);
    GdiPen* const pen = MakePen(PEN_SOLID, 1, MakeColour(0xD4, 0xA8, 0x48));
    GdiBrush* const oldbrush = SelectDCBrush(dc, brush);
    GdiPen* const oldpen = SelectDCPen(dc, pen);
    DrawPolygon(dc, points, 24);
    // The old brush and pen go back before the new ones are freed, so the DC never keeps a freed
    // object selected.
    SelectDCBrush(dc, oldbrush);
    SelectDCPen(dc, oldpen);
    FreeBrush(brush);
    FreePen(pen);
    // Font and text colour stay set on dc afterwards; DrawBox sets its own again.
    SelectDCFont(dc, font);
    SetDCTextColour(dc, MakeColour(0xFF, 0xF8, 0xE8));
    const char* const mark = icon == BOXICON_ERROR ? "!" : icon == BOXICON_QUESTION ? "?" : "i";
    DrawDCText(dc, mark, r, TEXT_SINGLELINE | TEXT_VCENTRE | TEXT_CENTRE);
}

} // namespace

// Frees whatever an earlier layout held, then fills box; true on failure (no font, or no DC for
// the surface), with box left freed.
bool LayOutBox(BoxPicture* box, const char* text, BoxIcon icon, BoxButtons buttons)
{
    FreeBox(box);
    box->font = BoxFont();
    if (!box->font)
        return true;
    // Wrapped before measuring, so the width comes from lines of at most BOXLINECHARS characters.
    box->text = WrapBoxText(text ? text : "");
    box->icon = icon;
    if (buttons == BOXBUTTONS_YESNO) {
        box->buttons[0] = {BOXANSWER_YES, "Yes", {}};
        box->buttons[1] = {BOXANSWER_NO, "No", {}};
        box->count = 2;
        box->escape = BOXANSWER_NO;
    } else {
        box->buttons[0] = {BOXANSWER_OK, "OK", {}};
        box->count = 1;
        box->escape = BOXANSWER_OK;
    }
    // Return starts on the first button: Yes in a question, whose Esc answer is No.
    box->chosen = 0;

    // A memory DC used only to measure; it is closed before the box's own surface exists.
    GdiDC* const measure = CreateMemoryDC();
    SelectDCFont(measure, box->font);
    int lines = 0;
    const GdiSize textsize = MeasureLines(measure, box->text, &lines);
    const int lineheight = std::max(FontCellHeight(box->font), (int)textsize.height);
    int buttonwidth = BUTTONWIDTH;
    for (int i = 0; i < box->count; i++)
        buttonwidth = std::max(buttonwidth, (int)MeasureDCText(measure, box->buttons[i].label).width + 32);
    CloseDC(measure);
    // Worked: 3 lines of 20 pixels, text 300 wide, Yes and No 88 each: textheight 60, buttonheight
    // 30, row 188, inner 348, width 388, height 20+60+20+30+20 = 150.
    const int buttonheight = std::max(28, lineheight + 10);
    const int textheight = lines * lineheight;
    const int row = box->count * buttonwidth + (box->count - 1) * BUTTONGAP;
    const int inner = std::max(ICON + ICONGAP + (int)textsize.width, row);
    box->width = std::clamp(inner + 2 * MARGIN, MINWIDTH, MAXWIDTH);
    box->height = std::min(MARGIN + std::max(ICON, textheight) + TEXTGAP + buttonheight + MARGIN, MAXHEIGHT);

    const int top = MARGIN;
    box->iconrect = {MARGIN, top, MARGIN + ICON, top + ICON};
    // A text shorter than the icon stands level with its middle.
    const int texttop = textheight < ICON ? top + (ICON - textheight) / 2 : top;
    const int buttontop = box->height - MARGIN - buttonheight;
    box->textrect = {MARGIN + ICON + ICONGAP, texttop, box->width - MARGIN,
                     std::min(texttop + textheight, buttontop - 4)};
    // Centred: (388 - 188) / 2 = 100, so the buttons start at x 100 and 200.
    const int left = (box->width - row) / 2;
    for (int i = 0; i < box->count; i++) {
        const int x = left + i * (buttonwidth + BUTTONGAP);
        box->buttons[i].rect = {x, buttontop, x + buttonwidth, buttontop + buttonheight};
    }
    // The surface and its DC are kept for DrawBox; if no DC comes of them, the font is freed too.
    box->surface = CreateSysSurface(box->width, box->height, 0);
    box->dc = OpenSurfaceDC(box->surface);
    if (!box->dc) {
        FreeBox(box);
        return true;
    }
    return false;
}

// Pointers are nulled so that a second FreeBox, or LayOutBox's first call, releases nothing twice,
// and DrawBox then finds no DC.
void FreeBox(BoxPicture* box)
{
    CloseDC(box->dc);
    DestroySysSurface(box->surface);
    FreeFont(box->font);
    box->dc = nullptr;
    box->surface = nullptr;
    box->font = nullptr;
}

// Right and bottom edges are outside: for a button at x 100..188, x 188 misses it; the buttons lie
// BUTTONGAP apart, so at most one matches.
int BoxButtonAt(const BoxPicture& box, int x, int y)
{
    for (int i = 0; i < box.count; i++) {
        const PixelRect& r = box.buttons[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

void DrawBox(BoxPicture* box, int hot, int pressed)
{
    GdiDC* const dc = box->dc;
    // Nothing is drawn for a box whose layout failed or that was freed.
    if (!dc)
        return;
    // The whole box is repainted on each call, so no earlier look of the buttons shows through.
    DrawPanel(dc, {0, 0, box->width, box->height});
    // A transparent text background keeps the panel showing around the glyphs.
    SetDCBackMode(dc, BACK_TRANSPARENT);
    DrawIcon(dc, box->iconrect, box->icon, box->font);
    SelectDCFont(dc, box->font);
    SetDCTextColour(dc, KITCOLOUR_TEXTHOT);
    DrawDCText(dc, box->text, box->textrect, TEXT_LEFT | TEXT_TOP);
    for (int i = 0; i < box->count; i++) {
        const BoxButton& b = box->buttons[i];
        // Pressed while the mouse holds it over the button; lit under the mouse.
        const bool down = i == pressed && i == hot;
        DrawRaisedBox(dc, b.rect, down ? KITLOOK_PRESSED : i == hot ? KITLOOK_HOT : KITLOOK_NORMAL);
        // The focus rim marks the button Return presses, whatever the mouse is over.
        if (i == box->chosen)
            DrawFocusRim(dc, b.rect);
        SetDCTextColour(dc, i == hot ? KITCOLOUR_TEXTHOT : KITCOLOUR_TEXT);
        // A pushed label moves one pixel right and down with its face.
        const int shift = down ? 1 : 0;
        DrawDCText(dc, b.label, {b.rect.left + shift, b.rect.top + shift, b.rect.right + shift, b.rect.bottom + shift},
                   TEXT_SINGLELINE | TEXT_VCENTRE | TEXT_CENTRE);
    }
}
