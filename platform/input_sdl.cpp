// The SDL back end's input, kept from the events the pump meets.
//
// The mouse is read as the pointer's movement in the 800 x 600 frame, between the places it stood on
// in the frame: the game's own cursor, which starts on the centre and moves by these movements, so
// lies wherever the (hidden) pointer is. Where it stands is taken from its motion and, at the start,
// after a message box and when the window gains the focus, asked of the window system again (the back
// end's FindPointer): the window may have moved or changed size under a still pointer meanwhile. Each
// movement is taken from the last place noted, so the next motion puts the cursor under the pointer
// whatever happened between.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/backend.h"
#include "platform/inputops.h"

namespace {

constexpr int framewidth = 800;
constexpr int frameheight = 600;
constexpr int wheelnotch = 120;     // wheel movement of one notch, as the game's reads count it

// The keys that change what another key does: a key that comes while one of them is down takes it
// along to the read that sees the key, even when it is let go before that read.
constexpr uint8_t modifiers[] = {KEY_LCONTROL, KEY_RCONTROL, KEY_LSHIFT, KEY_RSHIFT, KEY_LALT, KEY_RALT};
constexpr size_t maxpresses = 64;   // presses kept for reads to come; a game that reads nothing drops the rest

// A key that went down and is not yet read, with the modifiers down when it came (bit n: modifiers[n]),
// and whether the key pressed before it, still waiting to be read, was held down when it came: two keys
// held together are one chord, read together.
struct Press {
    uint8_t code;
    uint8_t modifiers;
    bool chord;
};

uint8_t keysdown[256];
uint8_t keysqueued[256];            // presses of the key in the queue
uint8_t keysconsumed[256];          // down, but its press is used up: it reads up until let go
Press presses[maxpresses];          // in the order they came
size_t presscount = 0;
uint8_t buttonsdown = 0;            // bit n: button n
uint8_t buttonspressed = 0;         // went down since the last read
uint8_t buttonsconsumed = 0;        // down, but its press is used up: it reads up until let go
int32_t movex = 0;
int32_t movey = 0;
int32_t wheel = 0;
bool pointerknown = false;
int pointerx = 0;
int pointery = 0;

int ButtonIndex(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

// Movement between two pointer positions in the frame, both held to its edges so that the sum of
// the movements is where the pointer is.
void NotePointer(int x, int y)
{
    x = std::clamp(x, 0, framewidth - 1);
    y = std::clamp(y, 0, frameheight - 1);
    if (pointerknown) {
        movex += x - pointerx;
        movey += y - pointery;
    }
    pointerx = x;
    pointery = y;
    pointerknown = true;
}

// Nothing down and no press waiting to be read.
void ForgetKeysAndButtons()
{
    memset(keysdown, 0, sizeof keysdown);
    memset(keysconsumed, 0, sizeof keysconsumed);
    memset(keysqueued, 0, sizeof keysqueued);
    presscount = 0;
    buttonsdown = 0;
    buttonsconsumed = 0;
    buttonspressed = 0;
}

bool SdlOpenInput()
{
    ForgetKeysAndButtons();
    movex = movey = wheel = 0;
    SDL_ShowCursor(SDL_DISABLE);
    // The game's cursor starts on the frame's centre and goes where the pointer stands: the pointer is
    // the player's, left where he had it.
    pointerx = framewidth / 2;
    pointery = frameheight / 2;
    pointerknown = true;
    int x = 0;
    int y = 0;
    if (SdlPointerInFrame(&x, &y))
        NotePointer(x, y);
    return false;
}

void SdlCloseInput()
{
    SDL_ShowCursor(SDL_ENABLE);
}

// Takes one tap from the queue: the first press, and each after it that came while the one before it
// was held (a chord, Ctrl with Space), up to a key's second press. What follows is left to the next
// reads, so each tap is seen by a read of its own, in the order the taps came: a tap that changes what
// the game is doing (W, the next unit) leaves the tap after it to a frame of what it is doing then, and
// Ctrl tapped alone is no Ctrl for the key after it. A held key whose press waits in the queue is not
// seen before it.
bool SdlReadKeyboard(uint8_t state[256])
{
    uint8_t taken[256] = {};
    uint8_t shown[256] = {};
    size_t n = 0;
    for (; n < presscount && !taken[presses[n].code] && (n == 0 || presses[n].chord); n++) {
        const Press& press = presses[n];
        taken[press.code] = 1;
        shown[press.code] = 1;
        keysqueued[press.code]--;
        for (size_t m = 0; m < std::size(modifiers); m++)
            if (press.modifiers >> m & 1)
                shown[modifiers[m]] = 1;
    }
    std::copy(presses + n, presses + presscount, presses);
    presscount -= n;
    for (int i = 0; i < 256; i++) {
        const bool held = keysdown[i] && !keysconsumed[i] && !keysqueued[i];
        state[i] = (shown[i] || held) ? KEY_DOWNBIT : 0;
    }
    return false;
}

// The key's presses still queued are later ones: they are read all the same.
void SdlConsumeKeyHold(uint8_t code)
{
    if (keysdown[code])
        keysconsumed[code] = 1;
}

bool SdlReadMouse(MouseState* state)
{
    *state = MouseState{};
    state->x = movex;
    state->y = movey;
    state->z = wheel;
    const uint8_t down = (uint8_t)((buttonsdown & ~buttonsconsumed) | buttonspressed);
    for (int b = 0; b < 4; b++)
        state->buttons[b] = (down >> b) & 1 ? KEY_DOWNBIT : 0;
    movex = movey = wheel = 0;
    buttonspressed = 0;
    return false;
}

// A press that came after the last read is a later one: the next read sees it all the same.
void SdlConsumeButtonHold(uint8_t button)
{
    const uint8_t bit = (uint8_t)(1 << button);
    if ((buttonsdown & bit) && !(buttonspressed & bit))
        buttonsconsumed |= bit;
}

// A key goes down: a read sees it in its turn, and with it every modifier held when it came (Ctrl and
// Space may arrive in different frames, Ctrl let go before the read that sees Space). The system's
// repeats of a held key are no presses.
void PressKey(uint8_t code)
{
    if (keysdown[code])
        return;
    keysdown[code] = 1;
    keysconsumed[code] = 0;
    if (presscount == maxpresses)
        return;
    uint8_t held = 0;
    for (size_t m = 0; m < std::size(modifiers); m++)
        if (keysdown[modifiers[m]] && modifiers[m] != code)
            held |= (uint8_t)(1 << m);
    const bool chord = presscount > 0 && keysdown[presses[presscount - 1].code];
    presses[presscount++] = Press{code, held, chord};
    keysqueued[code]++;
}

} // namespace

void NotePointerInFrame(int fx, int fy)
{
    NotePointer(fx, fy);
}

const InputOps sdlinput = {SdlOpenInput, SdlCloseInput,     SdlReadKeyboard,
                           SdlReadMouse, SdlConsumeKeyHold, SdlConsumeButtonHold};

void NoteInputEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
        if (const uint8_t code = KeyCodeForScancode(e.key.keysym.scancode))
            PressKey(code);
        break;
    case SDL_KEYUP:
        if (const uint8_t code = KeyCodeForScancode(e.key.keysym.scancode)) {
            keysdown[code] = 0;
            keysconsumed[code] = 0;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (const int b = ButtonIndex(e.button.button); b >= 0) {
            buttonsdown |= (uint8_t)(1 << b);
            buttonspressed |= (uint8_t)(1 << b);
            buttonsconsumed &= (uint8_t) ~(1 << b);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (const int b = ButtonIndex(e.button.button); b >= 0) {
            buttonsdown &= (uint8_t) ~(1 << b);
            buttonsconsumed &= (uint8_t) ~(1 << b);
        }
        break;
    case SDL_MOUSEMOTION:
        NotePointer(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        wheel += (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * wheelnotch;
        break;
    case SDL_WINDOWEVENT:
        // Releases that happen elsewhere never reach us; and a press the game had not read when it went
        // to the background is not acted on when it comes back, maybe long after.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ForgetKeysAndButtons();
        break;
    default:
        break;
    }
}
