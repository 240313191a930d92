// Sound effects, played by name (".\\Sound\\GSGold.wav") through the sound cache.
//
// The sounds are the WAVE resources of the sound module "tavel.dll". Each is loaded the first time it
// is asked for and stays in the cache, loaded or not, until shutdown; the cache keeps the sounds played
// most near its front. What the output holds of them (their samples in its format, four times the
// module's) is kept within soundbudget: when a load passes it, the sounds heard least recently that
// are not sounding give their samples back, and are loaded again, at the volume they were first
// cached with, when next played.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Module;
struct SoundChunk;

struct SoundBuffer {
    SoundChunk* buffer;                 // null until made, and while dropped
    uint8_t loaded;                     // every sample was copied into it
    uint8_t dropped;                    // its samples were given back to make room: it is loaded again when played
    int32_t level;                      // the volume it was first cached with
};

struct SoundEntry {
    SoundBuffer* sound;
    std::string name;                   // the name it was asked for by
    int32_t hits;                       // times played since it was cached
    uint32_t heard;                     // the play (counted over every sound) that last played it
    SoundEntry* next;
};

extern Module* soundmodule;             // "tavel.dll"
extern uint8_t soundready;              // the sound device is set up; its output opens when first held
extern SoundEntry* soundcache;          // head of the sound cache
extern uint8_t soundon;                 // the "sound" option; 1 = effects are played
extern int32_t volume;                  // the "volume" option, 0 to 100; applies to sounds cached later
extern uint32_t soundbudget;            // bytes the output may hold for the cached sounds that are not sounding
extern std::vector<std::string> soundsplayed;  // every name played, in order (tests)

bool DSoundGO();                        // start-up: the sound module and the device; true on failure
// The output is opened when it is first wanted, not while the game starts: opening it loads the mixer and
// the synthesiser, and the loading bar comes first.
bool CreateSoundDevice();               // sets up the device for effects; true on failure (a silent output is not one)
void HoldSoundOutput();                 // opens the output for effects once the device is set up (the first sound does too)
void ReleaseSoundDevice();              // closes the output if it was opened, and the device
bool OpenGameAudio();                   // opens the audio output for effects or songs, logging a failure when first opened; true when silent
void CloseGameAudio();                  // closes what OpenGameAudio opened
SoundEntry* PlaySoundFile(SoundEntry* head, const char* name);  // plays a sound, whatever soundon; the new head
bool PlaySfx(const char* name);         // plays it through soundcache when soundon is set; false
const char* ResLoad(SoundBuffer* record, const char* name, const Module* module); // makes the sound's buffer; a status text
void DeleteSoundEntries();              // shutdown: empties the cache, frees the module and the device
