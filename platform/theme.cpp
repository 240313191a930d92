// The controls' shapes, drawn with the mini-GDI.
#include "platform/theme.h"

namespace {

// Moves each of the low three bytes from a towards b by t parts of of; the top byte comes out 0.
// For example, channels 0x5A and 0x24 with t 1 and of 3 give 90 + (-54) * 1 / 3 = 72.
uint32_t Blend(uint32_t a, uint32_t b, int t, int of)
{
    auto channel = [&](int shift) {
        const int ca = (int)(a >> shift & 0xFF);
        const int cb = (int)(b >> shift & 0xFF);
        // Integer division truncates toward zero, so a falling channel rounds towards a.
        return (uint32_t)(ca + (cb - ca) * t / of) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void FillColour(GdiDC* dc, const PixelRect& r, uint32_t colour)
{
    // A fresh brush is made and freed for each fill.
    GdiBrush* const brush = MakeBrush(colour);
    FillDCRect(dc, r, brush);
    FreeBrush(brush);
}

// Rows from the top colour to the bottom one.
void FillGradient(GdiDC* dc, const PixelRect& r, uint32_t top, uint32_t bottom)
{
    const int height = r.bottom - r.top;
    // Dividing by height - 1 makes the last row exactly bottom; a one-row fill divides by 1 and
    // gets top, and an empty or inverted r draws no rows.
    for (int y = 0; y < height; y++)
        FillColour(dc, {r.left, r.top + y, r.right, r.top + y + 1}, Blend(top, bottom, y, height > 1 ? height - 1 : 1));
}

// A one-pixel frame of the colour just inside r.
void FrameColour(GdiDC* dc, const PixelRect& r, uint32_t colour)
{
    // The corners are filled twice, each time with the same colour.
    FillColour(dc, {r.left, r.top, r.right, r.top + 1}, colour);
    FillColour(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    FillColour(dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
    FillColour(dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

} // namespace

void DrawRaisedBox(GdiDC* dc, const PixelRect& r, KitLook look)
{
    // Slate lit from above; lighter under the mouse, darker and lit from below while pressed.
    uint32_t top = MakeColour(0x5A, 0x64, 0x82);
    uint32_t bottom = MakeColour(0x24, 0x2A, 0x3C);
    if (look == KITLOOK_HOT) {
        top = MakeColour(0x86, 0x92, 0xBA);
        bottom = MakeColour(0x3A, 0x44, 0x62);
    } else if (look == KITLOOK_PRESSED) {
        top = MakeColour(0x1E, 0x22, 0x32);
        bottom = MakeColour(0x3C, 0x44, 0x5E);
    }
    FillGradient(dc, r, top, bottom);
    FrameColour(dc, r, MakeColour(0x1A, 0x12, 0x08));
    // The rim sits just inside the dark outer frame.
    const PixelRect rim = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FrameColour(dc, rim, look == KITLOOK_PRESSED ? MakeColour(0x8C, 0x64, 0x20) : MakeColour(0xD4, 0xA8, 0x48));
    // The bright line lies one pixel inside the rim's top edge; a pressed box omits it.
    if (look != KITLOOK_PRESSED)
        FillColour(dc, {rim.left + 1, rim.top + 1, rim.right - 1, rim.top + 2}, MakeColour(0xFA, 0xE6, 0xA8));
}

void DrawSunkenBox(GdiDC* dc, const PixelRect& r, bool focused)
{
    FillColour(dc, r, KITCOLOUR_FIELD);
    FrameColour(dc, r, MakeColour(0x1A, 0x12, 0x08));
    const PixelRect rim = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // Only the rim's top and left edges are drawn, over the field filled above.
    FillColour(dc, {rim.left, rim.top, rim.right, rim.top + 1}, MakeColour(0x9C, 0x8C, 0x6C));
    FillColour(dc, {rim.left, rim.top, rim.left + 1, rim.bottom}, MakeColour(0x9C, 0x8C, 0x6C));
    if (focused)
        DrawFocusRim(dc, r);
}

void DrawFocusRim(GdiDC* dc, const PixelRect& r)
{
    // Drawn one pixel outside r, so it surrounds the control's own dark frame instead of covering
    // it.
    FrameColour(dc, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, MakeColour(0xD4, 0xA8, 0x48));
}

void DrawPanel(GdiDC* dc, const PixelRect& r)
{
    // Darker towards the foot, so that the text at the top stands on the lightest stone.
    FillGradient(dc, r, MakeColour(0x34, 0x3A, 0x52), MakeColour(0x1C, 0x20, 0x2E));
    FrameColour(dc, r, MakeColour(0x1A, 0x12, 0x08));
    FrameColour(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, MakeColour(0xD4, 0xA8, 0x48));
}
