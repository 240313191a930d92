// The drawing journal of the back buffer (platform/journal.h): its state, the watcher it sets over the
// drawing calls, and the frame's end. Recording, comparing and replaying are in journal_record.cpp,
// journal_compare.cpp and journal_replay.cpp.
#include "platform/journal.h"

#include <algorithm>

#include "platform/drawwatch.h"
#include "platform/journal_ops.h"

Journal journal;

namespace {

void Forget()
{
    journal.ops.clear();
    journal.sources.clear();
    journal.lastops.clear();
    journal.lastvalid = false;
    journal.settled = false;
}

bool Keep(const SysSurface* const surface, const PixelRect& rect, std::vector<uint32_t>* const keep)
{
    return RecordKeep(surface, rect, keep) || KeepReplayedRows(surface, rect, keep);
}

// A surface is written outside the journal: a pending drawing that reads it is drawn first.
void Writing(SysSurface* const surface)
{
    if (journal.surface && surface != journal.surface && std::this_thread::get_id() == journal.owner &&
        std::find(journal.sources.begin(), journal.sources.end(), surface) != journal.sources.end())
        SettleSurface(journal.surface);
}

void Gone(const SysSurface* const surface)
{
    if (!journal.surface)
        return;
    ForgetSurface(surface);
    if (surface == journal.surface) {
        SettleSurface(journal.surface);
        journal.surface = nullptr;
        Forget();
        return;
    }
    Writing(const_cast<SysSurface*>(surface));
}

void FontGone(const GdiFont* const font)
{
    if (!journal.surface || std::this_thread::get_id() != journal.owner)
        return;
    const auto drawswith = [font](const Op& op) { return op.font == font; };
    if (std::any_of(journal.ops.begin(), journal.ops.end(), drawswith))
        SettleSurface(journal.surface);
    // A font made later may be given the same address: the last frame's texts cannot be compared to it.
    if (std::any_of(journal.lastops.begin(), journal.lastops.end(), drawswith))
        journal.lastvalid = false;
}

const DrawWatcher watcher = {
    RecordFill, RecordDarken, RecordCopy, RecordStretch, RecordText, RecordLine, RecordRectangle, RecordPolygon,
    Keep,       SettleSurface, Writing,   Gone,          FontGone,
};

} // namespace

void JournalSurface(SysSurface* const surface)
{
    if (journal.surface)
        SettleSurface(journal.surface);
    journal.surface = surface;
    journal.owner = std::this_thread::get_id();
    Forget();
    drawwatcher.store(surface ? &watcher : nullptr, std::memory_order_release);
}

void SettleSurface(const SysSurface* const surface)
{
    if (!surface || surface != journal.surface || Replaying() || journal.settled)
        return;
    journal.settled = true;
    journal.lastvalid = false;
    std::vector<Op> pending;
    pending.swap(journal.ops);
    journal.sources.clear();
    Replay(pending, 0, journal.surface->height);
}

bool EndJournalFrame(const SysSurface* const surface, int32_t* const from, int32_t* const to)
{
    if (!surface || surface != journal.surface || std::this_thread::get_id() != journal.owner)
        return false;
    SysSurface* const s = journal.surface;
    *from = 0;
    *to = s->height;
    if (journal.settled) {
        Forget();
        return true;
    }
    if (journal.ops.empty()) {
        // Nothing drawn since the last frame: what it showed stands, unless drawn over outside the journal.
        if (s->version == journal.lastversion)
            *to = 0;
        else
            journal.lastvalid = false;
        return true;
    }
    const bool resets = FrameResets(journal.ops);
    if (resets && journal.lastvalid && s->version == journal.lastversion) {
        int32_t top = 0;
        int32_t bottom = 0;
        ChangedRows(journal.ops, journal.lastops, &top, &bottom);
        if (top >= bottom) {
            *to = 0;
        } else {
            Replay(journal.ops, top, bottom);
            *from = top;
            *to = bottom;
        }
    } else {
        Replay(journal.ops, 0, s->height);
    }
    journal.lastops.swap(journal.ops);
    journal.ops.clear();
    journal.sources.clear();
    journal.lastvalid = resets;
    journal.lastversion = s->version;
    return true;
}
