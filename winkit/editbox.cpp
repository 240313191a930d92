// Edit boxes: text, caret, the first character shown, and drawing.
#include "winkit/editbox.h"

#include <vector>

#include "platform/gdi.h"
#include "winkit/controls.h"
#include "winkit/smallwindow.h"
#include "platform/theme.h"

namespace {

constexpr int margin = 4;   // between the frame and the text

// One single-line box: caret is a character index from 0 to text.size(), and first the index of
// the leftmost character drawn; ShowCaret keeps first at or before caret.
struct KitEdit {
    int id;
    PixelRect rect;
    std::string text;
    size_t caret;
    size_t first;           // the first character shown
};

// Pointers from Find are invalidated when this vector changes.
std::vector<KitEdit> edits;
// Only this box takes keys and characters and draws a caret.
int focus = -1;             // the id of the box with the keyboard

KitEdit* Find(int id)
{
    for (KitEdit& e : edits)
        if (e.id == id)
            return &e;
    return nullptr;
}

// The pixel width of text in the window's font, or 0 with no device context, in which case
// ShowCaret never scrolls right.
int TextWidth(const std::string& text)
{
    GdiDC* const dc = SmallWindowDC();
    if (!dc)
        return 0;
    SelectDCFont(dc, SmallWindowFont());
    return MeasureDCText(dc, text).width;
}

// The inner width between the two margins.
int FieldWidth(const KitEdit& e)
{
    return e.rect.right - e.rect.left - 2 * margin;
}

// Scrolls so that the caret lies within the field.
void ShowCaret(KitEdit& e)
{
    // With the caret left of the view, scroll back so it is the first place shown.
    if (e.first > e.caret)
        e.first = e.caret;
    // Otherwise drop leading characters one at a time until the text up to the caret fits: with
    // 10-pixel characters, a 100-pixel field and caret 15 from first 0, first stops at 5.
    while (e.first < e.caret && TextWidth(e.text.substr(e.first, e.caret - e.first)) > FieldWidth(e))
        e.first++;
}

// The caret place nearest to x pixels into the shown text.
size_t CaretAt(const KitEdit& e, int x)
{
    // Starts with the boundary at first, whose distance is |x|.
    size_t best = e.first;
    int bestdistance = x < 0 ? -x : x;
    for (size_t i = e.first + 1; i <= e.text.size(); i++) {
        const int w = TextWidth(e.text.substr(e.first, i - e.first));
        const int distance = w > x ? w - x : x - w;
        if (distance < bestdistance) {
            best = i;
            bestdistance = distance;
        }
        // Widths only grow with i, so once past x no later boundary is nearer: with 10-pixel
        // characters and x = 23, the boundary after two characters (20, distance 3) beats the next
        // (30, distance 7).
        if (w > x)
            break;
    }
    return best;
}

// Returns true when the key was used, so the caller redraws; a key that would move past either end
// returns false and changes nothing.
bool HandleKey(KitEdit& e, uint32_t key)
{
    switch (key) {
    case SYSKEY_BACK:
        if (e.caret == 0)
            return false;
        // Backspace removes the character before the caret, so the caret steps back first.
        e.text.erase(--e.caret, 1);
        break;
    case SYSKEY_DELETE:
        if (e.caret >= e.text.size())
            return false;
        e.text.erase(e.caret, 1);
        break;
    case SYSKEY_LEFT:
        if (e.caret == 0)
            return false;
        e.caret--;
        break;
    case SYSKEY_RIGHT:
        if (e.caret >= e.text.size())
            return false;
        e.caret++;
        break;
    // Home and End count as used even when the caret is already there.
    case SYSKEY_HOME:
        e.caret = 0;
        break;
    case SYSKEY_END:
        e.caret = e.text.size();
        break;
    default:
        return false;
    }
    // Any change here may move the caret out of view.
    ShowCaret(e);
    return true;
}

void DrawEdit(GdiDC* dc, const KitEdit& e)
{
    const bool focused = e.id == focus;
    DrawSunkenBox(dc, e.rect, focused);
    SelectDCFont(dc, SmallWindowFont());
    SetDCBackMode(dc, BACK_TRANSPARENT);
    SetDCTextColour(dc, KITCOLOUR_INK);
    // The text is inset by margin on each side and 1 pixel at top and bottom.
    const PixelRect field = {e.rect.left + margin, e.rect.top + 1, e.rect.right - margin, e.rect.bottom - 1};
    DrawDCText(dc, e.text.substr(e.first), field, TEXT_SINGLELINE | TEXT_VCENTRE | TEXT_LEFT);
    if (!focused)
        return;
    // The caret is a one-pixel bar after the shown text up to the caret, 4 pixels short of the
    // frame's top and bottom.
    const int x = field.left + TextWidth(e.text.substr(e.first, e.caret - e.first));
    // A brush is made and freed on every draw.
    GdiBrush* const ink = MakeBrush(KITCOLOUR_INK);
    FillDCRect(dc, {x, e.rect.top + 4, x + 1, e.rect.bottom - 4}, ink);
    FreeBrush(ink);
}

} // namespace

// Returns true, doing nothing, if the id is taken; false once the box is added.
bool CreateKitEdit(int id, const PixelRect& rect, const std::string& text)
{
    if (Find(id))
        return true;
    // The caret starts after the starting text, scrolled into view, and the new box takes the
    // focus.
    edits.push_back({id, rect, text, text.size(), 0});
    ShowCaret(edits.back());
    focus = id;
    InvalidateSmallWindow();
    return false;
}

bool DestroyKitEdit(int id)
{
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        if (it->id == id) {
            edits.erase(it);
            // The focus passes to the most recently created remaining box, or to none.
            if (focus == id)
                focus = edits.empty() ? -1 : edits.back().id;
            InvalidateSmallWindow();
            return false;
        }
    }
    return true;
}

bool KitEditExists(int id)
{
    return Find(id) != nullptr;
}

std::string KitEditText(int id)
{
    const KitEdit* const e = Find(id);
    return e ? e->text : "";
}

void SetKitEditText(int id, const std::string& text)
{
    KitEdit* const e = Find(id);
    if (!e)
        return;
    e->text = text;
    e->caret = text.size();
    // Resetting first lets ShowCaret scroll only as far as needed to show the end.
    e->first = 0;
    ShowCaret(*e);
    InvalidateSmallWindow();
}

size_t KitEditCaret(int id)
{
    const KitEdit* const e = Find(id);
    return e ? e->caret : 0;
}

size_t KitEditFirstShown(int id)
{
    const KitEdit* const e = Find(id);
    return e ? e->first : 0;
}

void DestroyAllEdits()
{
    edits.clear();
    focus = -1;
}

// Returns true when the message was used. A click inside a box focuses it and places the caret; a
// click elsewhere returns false and leaves the focus as it was.
bool HandleEditMessage(const SysMsg& msg)
{
    if (msg.message == SYS_LBUTTONDOWN) {
        const int x = ParamX(msg.lparam);
        const int y = ParamY(msg.lparam);
        for (KitEdit& e : edits) {
            if (x >= e.rect.left && x < e.rect.right && y >= e.rect.top && y < e.rect.bottom) {
                focus = e.id;
                // x is made relative to the text's left edge.
                e.caret = CaretAt(e, x - e.rect.left - margin);
                return true;
            }
        }
        return false;
    }
    KitEdit* const e = focus >= 0 ? Find(focus) : nullptr;
    if (!e)
        return false;
    if (msg.message == SYS_KEYDOWN)
        return HandleKey(*e, (uint32_t)msg.wparam);
    if (msg.message == SYS_CHAR) {
        // Only the low byte of wparam is used, one byte per message.
        const uint8_t c = (uint8_t)msg.wparam;
        // Control characters and DEL are refused here; editing keys arrive through SYS_KEYDOWN.
        if (c < 0x20 || c == 0x7F)
            return false;
        // Inserted at the caret, which then moves past the new character.
        e->text.insert(e->caret++, 1, (char)c);
        ShowCaret(*e);
        return true;
    }
    return false;
}

void DrawEdits(GdiDC* dc)
{
    for (const KitEdit& e : edits)
        DrawEdit(dc, e);
}
