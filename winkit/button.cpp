// Push buttons: state, mouse tracking and drawing.
#include "winkit/button.h"

#include <vector>

#include "platform/gdi.h"
#include "winkit/controls.h"
#include "winkit/smallwindow.h"
#include "platform/theme.h"

namespace {

// One push button: its command id, label, rectangle and hover state.
struct KitButton {
    int id;
    std::string text;
    PixelRect rect;
    bool hot;       // the mouse is over it
};

// Every button lives here; pointers from Find are invalidated when the vector changes.
std::vector<KitButton> buttons;
int captured = -1;      // the id of the button the left button went down on, -1 for none
// With captured, decides the pressed look: a captured button looks pressed only while the pointer
// stays over it.
bool held = false;      // the mouse is still over the captured button

bool Inside(const PixelRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A linear search by id; null when none matches.
KitButton* Find(int id)
{
    for (KitButton& b : buttons)
        if (b.id == id)
            return &b;
    return nullptr;
}

void DrawButton(GdiDC* dc, const KitButton& b)
{
    // Pressed only while held; hot alone gives the hover look.
    const bool pressed = b.id == captured && held;
    DrawRaisedBox(dc, b.rect, pressed ? KITLOOK_PRESSED : b.hot ? KITLOOK_HOT : KITLOOK_NORMAL);
    SelectDCFont(dc, SmallWindowFont());
    SetDCBackMode(dc, BACK_TRANSPARENT);
    SetDCTextColour(dc, pressed || b.hot ? KITCOLOUR_TEXTHOT : KITCOLOUR_TEXT);
    // The label moves one pixel right and down while pressed.
    const int shift = pressed ? 1 : 0;
    const PixelRect label = {b.rect.left + shift, b.rect.top + shift, b.rect.right + shift, b.rect.bottom + shift};
    DrawDCText(dc, b.text, label, TEXT_SINGLELINE | TEXT_VCENTRE | TEXT_CENTRE);
}

} // namespace

// Returns true, doing nothing, if the id is taken; false once the button is added and a repaint
// requested.
bool CreateKitButton(int id, const std::string& text, int x, int y, int width, int height)
{
    if (Find(id))
        return true;
    buttons.push_back({id, text, {x, y, x + width, y + height}, false});
    InvalidateSmallWindow();
    return false;
}

// Returns true when no button has that id. Dropping the capture keeps a later release from posting
// a command for a button that is gone.
bool DestroyKitButton(int id)
{
    for (auto it = buttons.begin(); it != buttons.end(); ++it) {
        if (it->id == id) {
            buttons.erase(it);
            if (captured == id)
                captured = -1;
            InvalidateSmallWindow();
            return false;
        }
    }
    return true;
}

bool KitButtonExists(int id)
{
    return Find(id) != nullptr;
}

int KitButtonCount()
{
    return (int)buttons.size();
}

// Unknown ids give an empty rectangle.
PixelRect KitButtonRect(int id)
{
    const KitButton* const b = Find(id);
    return b ? b->rect : PixelRect{0, 0, 0, 0};
}

void DestroyAllButtons()
{
    buttons.clear();
    captured = -1;
}

// Returns whether anything changed that needs a redraw; only mouse moves and left-button presses
// and releases are handled.
bool HandleButtonMessage(const SysMsg& msg)
{
    if (msg.message != SYS_MOUSEMOVE && msg.message != SYS_LBUTTONDOWN && msg.message != SYS_LBUTTONUP)
        return false;
    const int x = ParamX(msg.lparam);
    const int y = ParamY(msg.lparam);
    bool changed = false;
    // Hover is refreshed for every button before the capture logic, which reads hot.
    for (KitButton& b : buttons) {
        const bool over = Inside(b.rect, x, y);
        changed |= over != b.hot;
        b.hot = over;
    }
    // Looked up once, so the switch sees the capture as it was before this message.
    KitButton* const target = captured >= 0 ? Find(captured) : nullptr;
    switch (msg.message) {
    case SYS_LBUTTONDOWN:
        // Where buttons overlap, the first hot one in creation order wins.
        for (const KitButton& b : buttons) {
            if (b.hot) {
                captured = b.id;
                held = true;
                changed = true;
                break;
            }
        }
        break;
    case SYS_MOUSEMOVE:
        // held follows the pointer on and off the captured button.
        if (target && held != target->hot) {
            held = target->hot;
            changed = true;
        }
        break;
    case SYS_LBUTTONUP:
        // A click is a press and a release on the same button; sliding off it cancels.
        if (target && target->hot)
            PostSysMessage(SYS_COMMAND, (uintptr_t)target->id, 0);
        // A release always ends the capture, and redraws if there was one, so the button no longer
        // looks pressed.
        changed |= captured >= 0;
        captured = -1;
        held = false;
        break;
    }
    return changed;
}

void DrawButtons(GdiDC* dc)
{
    for (const KitButton& b : buttons)
        DrawButton(dc, b);
}
