// The window thread's wait: on the display's connection and on the wake, never on SDL's own wait.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/backend.h"
#include "platform/sdlwindow.h"

void SdlWait(int timeoutms)
{
    constexpr int LOOKMS = 10;      // the longest sleep where the display's connection is not known
    const uint64_t end = SDL_GetTicks64() + (uint64_t)std::max(timeoutms, 0);
    for (;;) {
        // What the display sent already is taken first; the sleep is for what comes after. What is
        // taken stays in SDL's queue for the next pump.
        SDL_PumpEvents();
        CountDisplayRead();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
        const uint64_t now = SDL_GetTicks64();
        if (timeoutms >= 0 && now >= end)
            return;
        const int display = DisplayConnection();
        int sleepms = timeoutms < 0 ? -1 : (int)(end - now);
        if (display < 0)
            sleepms = sleepms < 0 ? LOOKMS : std::min(sleepms, LOOKMS);
        pollfd ends[2] = {{wakefd, POLLIN, 0}, {display, POLLIN, 0}};
        if (poll(ends, display < 0 ? 1 : 2, sleepms) < 0 && errno != EINTR)
            return;
        if (ends[0].revents & POLLIN) {
            uint64_t count = 0;
            (void)!read(wakefd, &count, sizeof count);
            CountWake();
            return;
        }
    }
}

void SdlWake()
{
    // Thread-safe, and touches nothing of the window system.
    const uint64_t one = 1;
    if (wakefd >= 0)
        (void)!write(wakefd, &one, sizeof one);
}

