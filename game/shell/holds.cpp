// Moments held for a test.
#include "game/shell/holds.h"

#include "game/shell/debuglog.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

enum : uint32_t { HOLDSTEPMS = 10 };    // between two looks for the test's word

std::string holdfolder;

} // namespace

void HoldMomentsIn(const std::string& folder)
{
    holdfolder = folder;
}

void HoldMoment(const char* const moment)
{
    // An empty folder, the state until HoldMomentsIn sets one, holds nothing: the call returns at
    // once and logs nothing.
    if (holdfolder.empty())
        return;
    debuglog << "Held: " << moment << '.' << std::endl;
    const std::string release = holdfolder + "/" + moment;
    while (!FileExists(release.c_str())) {
        // Events are pumped on each look, so the window stays answered and a close request can end
        // the wait early.
        PumpSysEvents();
        if (SysMessageQueued(SYS_CLOSE))
            return;
        SleepMs(HOLDSTEPMS);
    }
}
