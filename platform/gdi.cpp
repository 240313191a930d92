// The mini-GDI's device contexts, pens and brushes.
#include "platform/gdi.h"

#include <atomic>

#include "platform/gdistate.h"

namespace {

// Stock pens are static entries flagged stock, so FreePen never deletes them and every DC
// selecting one shares the same object; their pixels are already XRGB.
GdiPen stockpens[] = {
    {PEN_SOLID, 1, 0xFFFFFF, true},     // STOCK_WHITEPEN
    {PEN_SOLID, 1, 0x000000, true},     // STOCK_BLACKPEN
    {PEN_NULL, 1, 0x000000, true},      // STOCK_NULLPEN
};
// The null brush is the only hollow stock brush; it paints nothing, whatever its pixel.
GdiBrush stockbrushes[] = {
    {false, 0xFFFFFF, true},            // STOCK_WHITEBRUSH
    {false, 0x000000, true},            // STOCK_BLACKBRUSH
    {true, 0x000000, true},             // STOCK_NULLBRUSH
};

// One countdown per GdiObjectKind, indexed by the enum; 0 means no creation of that kind is set to
// fail.
std::atomic<int> failafter[4];

} // namespace

// Steps the countdown down atomically, and only the step from 1 to 0 fails. With nth 2: the first
// call takes 2 to 1 and passes, the second takes 1 to 0 and fails, and later calls see 0 and pass.
// A lost compare_exchange_weak reloads left and tries again.
bool GdiCreationFails(const GdiObjectKind kind)
{
    int left = failafter[kind].load();
    while (left > 0) {
        if (failafter[kind].compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}

void FailGdiCreation(const GdiObjectKind kind, const int nth)
{
    // A negative nth is stored as 0, so it fails nothing.
    failafter[kind] = nth > 0 ? nth : 0;
}

// Only a null surface fails here: the failure hook is not consulted for surface DCs.
GdiDC* OpenSurfaceDC(SysSurface* const surface)
{
    if (!surface)
        return nullptr;
    return new GdiDC{surface, false, StockPen(STOCK_BLACKPEN), StockBrush(STOCK_WHITEBRUSH), nullptr,
                     0x000000, 0xFFFFFF, BACK_OPAQUE, {0, 0}};
}

GdiDC* CreateMemoryDC()
{
    if (GdiCreationFails(GDIOBJECT_DC))
        return nullptr;
    return new GdiDC{nullptr, true, StockPen(STOCK_BLACKPEN), StockBrush(STOCK_WHITEBRUSH), nullptr,
                     0x000000, 0xFFFFFF, BACK_OPAQUE, {0, 0}};
}

void CloseDC(GdiDC* const dc)
{
    delete dc;
}

SysSurface* DCSurface(const GdiDC* const dc)
{
    return dc ? dc->surface : nullptr;
}

// A null bitmap is accepted and leaves the DC with no surface to draw on.
SysSurface* SelectDCBitmap(GdiDC* const dc, SysSurface* const bitmap)
{
    if (!dc)
        return nullptr;
    SysSurface* const old = dc->surface;
    dc->surface = bitmap;
    return old;
}

GdiPen* SelectDCPen(GdiDC* const dc, GdiPen* const pen)
{
    // A null pen leaves the selection unchanged and returns null, the same as a null DC does.
    if (!dc || !pen)
        return nullptr;
    GdiPen* const old = dc->pen;
    dc->pen = pen;
    return old;
}

GdiBrush* SelectDCBrush(GdiDC* const dc, GdiBrush* const brush)
{
    if (!dc || !brush)
        return nullptr;
    GdiBrush* const old = dc->brush;
    dc->brush = brush;
    return old;
}

GdiFont* SelectDCFont(GdiDC* const dc, GdiFont* const font)
{
    if (!dc)
        return nullptr;
    GdiFont* const old = dc->font;
    dc->font = font;
    return old;
}

uint32_t SetDCTextColour(GdiDC* const dc, const uint32_t colour)
{
    if (!dc)
        return COLOUR_INVALID;
    const uint32_t old = dc->textcolour;
    // Masking to 24 bits keeps COLOUR_INVALID from ever being stored, so that value comes back
    // only for a null DC.
    dc->textcolour = colour & 0xFFFFFF;
    return old;
}

BackMode SetDCBackMode(GdiDC* const dc, const BackMode mode)
{
    if (!dc)
        return BACK_OPAQUE;
    const BackMode old = dc->backmode;
    dc->backmode = mode;
    return old;
}

uint32_t SetDCBackColour(GdiDC* const dc, const uint32_t colour)
{
    if (!dc)
        return COLOUR_INVALID;
    const uint32_t old = dc->backcolour;
    dc->backcolour = colour & 0xFFFFFF;
    return old;
}

GdiPen* MakePen(const PenStyle style, const int32_t width, const uint32_t colour)
{
    if (GdiCreationFails(GDIOBJECT_PEN))
        return nullptr;
    // Pens and brushes hold XRGB, unlike the DC's colour references: 0x0000FF (red) becomes pixel
    // 0xFF0000. A width of 0 or below becomes 1.
    return new GdiPen{style, width < 1 ? 1 : width, ColourToPixel(colour), false};
}

GdiBrush* MakeBrush(const uint32_t colour)
{
    if (GdiCreationFails(GDIOBJECT_BRUSH))
        return nullptr;
    return new GdiBrush{false, ColourToPixel(colour), false};
}

GdiPen* StockPen(const StockObject which)
{
    switch (which) {
    case STOCK_WHITEPEN: return &stockpens[0];
    case STOCK_BLACKPEN: return &stockpens[1];
    case STOCK_NULLPEN: return &stockpens[2];
    default: return nullptr;
    }
}

GdiBrush* StockBrush(const StockObject which)
{
    switch (which) {
    case STOCK_WHITEBRUSH: return &stockbrushes[0];
    case STOCK_BLACKBRUSH: return &stockbrushes[1];
    case STOCK_NULLBRUSH: return &stockbrushes[2];
    default: return nullptr;
    }
}

void FreePen(GdiPen* const pen)
{
    if (pen && !pen->stock)
        delete pen;
}

void FreeBrush(GdiBrush* const brush)
{
    if (brush && !brush->stock)
        delete brush;
}
