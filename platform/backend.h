// What a back end provides to the window and queue (internal to platform/).
//
// window.cpp picks one table at StartPlatform and calls only through it, so neither the game nor the
// queue knows which back end runs.
#pragma once
#include <cstdint>

struct BackendOps {
    bool (*start)();                                        // true on failure
    void (*stop)();
    bool (*openwindow)(const char* caption);                // caption in CP1252; true on failure
    void (*closewindow)();
    // Shows the frame; only rows top..bottom (inclusive) differ from the frame shown before, unless the
    // band is every row (a new window, a new shape, the window asked to be painted).
    void (*present)(const uint32_t* pixels, int width, int height, int top, int bottom);
    void (*repeat)();                                       // a frame with nothing new: waits out its slot
    bool (*framedue)();                                     // a present now would not wait for its slot
    void (*pump)();                                         // turns pending events into queued messages
    void (*wait)(int timeoutms);                            // waits up to timeoutms for an event; may return early
    // CP1252 texts, a BoxIcon and BoxButtons (platform/dialog.h); waits for the BoxAnswer, or -1 when nothing was shown.
    int (*messagebox)(const char* caption, const char* text, int icon, int buttons);
    bool (*notice)(const char* caption, const char* text);  // a box left up beside the window (CP1252); true when none is shown
    bool (*noticeopen)();                                   // a notice is up
    bool (*opensmall)(const char* caption, int width, int height, bool framed); // a small window, with a title bar or none; true on failure
    void (*wake)();                                         // ends a wait from another thread
    const uint32_t* (*shownframe)(int* width, int* height); // the frame the window shows (null, 0 x 0 when none)
};

extern const BackendOps sdlbackend;
extern const BackendOps headlessbackend;

bool PlatformRunning();                     // between StartPlatform and StopPlatform
void CountWake();                           // a wait was ended by another thread's wake (ReadWindowCounts)
void CountDisplayRead();                    // the back end read in full what the window system sent (ReadWindowCounts)
void PostFocusChange(bool gained);          // posts the activation messages, once per real change
void NoteInputEvent(const union SDL_Event& event); // SDL back end: keeps the keys, buttons and motion an event carries for the input reads
bool SdlPointerInFrame(int* fx, int* fy);    // SDL back end: the frame pixel under the pointer now, asked of the window system; false when unknown
void NotePointerInFrame(int fx, int fy);     // SDL back end: the pointer stands on that frame pixel now (the input reads move the game's cursor there)
