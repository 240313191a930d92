// The SDL back end's window, shared by its files (internal to platform/): the window and its renderer
// in backend_sdl.cpp, how the frame is fitted and shown in frame_sdl.cpp, where the pointer stands in
// pointer_sdl.cpp, its keyboard focus in focus_sdl.cpp, the display's connection in
// connection_sdl.cpp, the put of a band in put_sdl.cpp, the events in events_sdl.cpp, the wait in
// wait_sdl.cpp and the message box in box_sdl.cpp (drawn by boxpicture.cpp).
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/fit.h"

extern SDL_Window* sdlwindow;
extern SDL_Renderer* sdlrenderer;
extern FrameFit framefit;           // where and how the window shows the frame
extern bool smallwindow;            // a small window: the mouse is reported as messages
// The wake: any thread counts on it to end the window thread's wait. SDL's own wait is never used: it
// wakes itself by an X event sent to the window over a second connection whenever an event is queued
// while it waits (by any thread, its own too), and the server may take that event after the window's
// destruction over the first connection: the X error then ends the program.
extern int wakefd;

// The frame (frame_sdl.cpp).
bool FitToOutput(int width, int height, bool* refitted = nullptr); // fits a frame of that size to the window as it is now; true on failure
void ForgetFrame();                 // the window is gone: nothing fitted, nothing kept
void ShowLastFrame();               // shows the last frame presented again, whole, as the window is now
void SdlPresent(const uint32_t* pixels, int width, int height, int top, int bottom); // shows rows top..bottom anew
void SdlPace();                     // waits out the frame's slot
bool SdlFrameDue();                 // a present now would not wait for its slot
const uint32_t* SdlShownFrame(int* width, int* height); // the frame the window shows
// A band of the window put to the display straight, without waiting for it (put_sdl.cpp).
bool WindowTakesPuts();             // the window is on X, in a layout of pixels as the frame's
bool PutWindowRows(const uint32_t* pixels, const SDL_Rect& rect); // pixels, rect.w a row, at rect; true on failure
void ForgetWindowPut();             // the window is gone, or the display: nothing of it is kept

// The pointer (pointer_sdl.cpp).
void FindPointer();                 // the game's pointer is put where the window system's pointer is now

// The focus (focus_sdl.cpp): taken for the full-screen window where no window manager gives it, when
// the window is shown and when it is clicked; true when the event is input that came while the window
// had no focus, which is dropped.
bool HoldFocus(const SDL_Event& e);

// The display's connection (connection_sdl.cpp).
int DisplayConnection();            // its descriptor; -1 without a window or on another video driver
bool DisplaySentEvents();           // it sent events not yet taken, or may have (always true where it is not known)
void NoteDisplayAnswered();         // a request waited for the display's answer (a present): events may have come with it
void SleepWatchingDisplay(uint32_t ms); // sleeps ms, watching the connection for the next look

// Events and the wait (events_sdl.cpp, wait_sdl.cpp).
void SdlPump();                     // turns pending events into queued messages, a box's into its answer
void SdlWait(int timeoutms);        // sleeps on the display's connection and the wake
void SdlWake();                     // ends a wait, from any thread
Uint32 EventWindow(const SDL_Event& e); // the window an event is for; 0 for none (a quit)

// The message box, a window of its own (box_sdl.cpp).
SDL_Window* BoxWindow();            // the box up now, or null
void RouteBoxEvent(const SDL_Event& e); // an event of a box's window, to the box (a closed box's go nowhere)
void NoteQuitForBox();              // the program was asked to end: a question up is answered as by Esc
void CloseBoxes();                  // the program's window or the back end goes: so does any box
// Waits for the answer of a box (CP1252 texts, a BoxIcon and BoxButtons): the BoxAnswer; -1 when none is shown.
int SdlMessageBox(const char* caption, const char* text, int icon, int buttons);
bool SdlShowNotice(const char* caption, const char* text); // opens a notice and returns; true when none is shown
bool SdlNoticeOpen();               // a notice is up
