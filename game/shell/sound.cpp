// The sound cache: a list searched from the front, a sound that is played more than the one before it
// moving one place forward each time.
#include "game/shell/sound.h"

#include <algorithm>
#include <vector>

#include "common/module.h"
#include "game/shell/debuglog.h"
#include "game/shell/wavefile.h"
#include "platform/audio.h"

Module* soundmodule = nullptr;
uint8_t soundready = 0;
SoundEntry* soundcache = nullptr;
uint8_t soundon = 1;
int32_t volume = 100;
// About twelve seconds of the output's sound: the ones a game hears again and again stay held, and a
// game that hears all of them holds a few megabytes, not thirty.
uint32_t soundbudget = 2u << 20;
std::vector<std::string> soundsplayed;

namespace {

bool soundheld = false;     // the output is open for effects
int32_t gameaudioholds = 0; // opens of the output by effects and songs not yet closed
uint32_t plays = 0;         // plays of every sound so far: the stamp of an entry's last

// The volume option as a level in hundredths of a decibel: 0 at 100, -3000 at 0.
int32_t VolumeLevel()
{
    return (100 - std::clamp(volume, 0, 100)) * -30;
}

bool Held(const SoundEntry* entry)
{
    return entry->sound->buffer && entry->sound->loaded;
}

// Loads the entry's sound at the volume it was first cached with.
void LoadSound(SoundEntry* entry)
{
    ResLoad(entry->sound, entry->name.c_str(), soundmodule);
    // The chunk holds its own samples: the module's stay in the file until the next sound is read.
    ReleaseModulePages(soundmodule);
    if (Held(entry))
        SetSoundVolume(entry->sound->buffer, entry->sound->level);
}

SoundEntry* CacheSound(const char* name)
{
    SoundEntry* const entry = new SoundEntry{new SoundBuffer{nullptr, 0, 0, VolumeLevel()}, name, 0, 0, nullptr};
    LoadSound(entry);
    return entry;
}

// Drops the held sounds heard least recently until the rest fit the budget. One that is sounding is
// never dropped, so no play is cut short: it waits for a later play to find it silent.
void KeepWithinBudget(SoundEntry* head)
{
    uint64_t held = 0;
    for (const SoundEntry* entry = head; entry; entry = entry->next)
        if (Held(entry))
            held += SoundChunkBytes(entry->sound->buffer);
    while (held > soundbudget) {
        SoundEntry* oldest = nullptr;
        for (SoundEntry* entry = head; entry; entry = entry->next)
            if (Held(entry) && !SoundChunkPlaying(entry->sound->buffer) && (!oldest || entry->heard < oldest->heard))
                oldest = entry;
        if (!oldest)
            return;
        held -= SoundChunkBytes(oldest->sound->buffer);
        FreeSoundChunk(oldest->sound->buffer);
        *oldest->sound = SoundBuffer{nullptr, 0, 1, oldest->sound->level};
    }
}

SoundEntry* PlayCached(SoundEntry* entry, const char* name)
{
    // New sounds join at the end.
    if (!entry)
        entry = CacheSound(name);
    if (entry->name == name) {
        if (entry->sound->dropped) {
            entry->sound->dropped = 0;
            LoadSound(entry);
        }
        if (Held(entry))
            PlaySoundChunk(entry->sound->buffer);
        entry->hits++;
        entry->heard = ++plays;
        return entry;
    }
    entry->next = PlayCached(entry->next, name);
    SoundEntry* const after = entry->next;
    if (after && entry->hits < after->hits) {
        entry->next = after->next;
        after->next = entry;
        return after;
    }
    return entry;
}

const char* Refuse(const char* name, const Module* module, const char* why, const char* status)
{
    // Without a module (tests of the rules) every sound is missing; that is no news.
    if (module)
        debuglog << "ERROR: Sound " << name << " not loaded: " << why << ".\n";
    return status;
}

} // namespace

bool OpenGameAudio()
{
    // Effects and songs share the output: a missing device is told by whichever opens it first.
    const bool silent = OpenAudio();
    if (silent && gameaudioholds == 0)
        debuglog << "No audio device (" << AudioFault() << "): the game runs silent.\n";
    gameaudioholds++;
    return silent;
}

void CloseGameAudio()
{
    if (gameaudioholds == 0)
        return;
    gameaudioholds--;
    CloseAudio();
}

bool CreateSoundDevice()
{
    soundready = 1;
    return false;
}

void HoldSoundOutput()
{
    if (!soundready || soundheld)
        return;
    OpenGameAudio();
    soundheld = true;
}

void ReleaseSoundDevice()
{
    if (soundheld)
        CloseGameAudio();
    soundheld = false;
    soundready = 0;
}

bool DSoundGO()
{
    debuglog << "DSoundGO: Init sound.\n";
    soundmodule = OpenModule("tavel.dll");
    if (!soundmodule)
        return true;
    return CreateSoundDevice();
}

const char* ResLoad(SoundBuffer* record, const char* name, const Module* module)
{
    WaveFile wave;
    if (wave.Open(name, module) != WAVE_OK)
        return Refuse(name, module, wave.Fault(), "Can't open the resource!");
    const WaveFormat& format = *wave.Format();
    if (const char* const why = UnplayableWave(format, wave.GetSize()))
        return Refuse(name, module, why, "Can't create the sound buffer!");

    std::vector<uint8_t> samples(wave.GetSize());
    uint32_t count = 0;
    if (wave.Read(samples.data(), (uint32_t)samples.size(), &count) != WAVE_OK || count != samples.size())
        return Refuse(name, module, "its samples cannot be read", "Can't lock the sound buffer for writing!");
    wave.Close();
    record->buffer = CreateSoundChunk(name, PcmFormat{format.channels, format.samplespersec, format.bitspersample},
                                      samples.data(), count);
    if (!record->buffer)
        return Refuse(name, module, "the output cannot take it", "Can't create the sound buffer!");
    record->loaded = 1;
    return "ResLoad run successfully.";
}

SoundEntry* PlaySoundFile(SoundEntry* head, const char* name)
{
    if (!name)
        return head;
    soundsplayed.emplace_back(name);
    HoldSoundOutput();
    head = PlayCached(head, name);
    KeepWithinBudget(head);
    return head;
}

bool PlaySfx(const char* name)
{
    if (soundon)
        soundcache = PlaySoundFile(soundcache, name);
    return false;
}

void DeleteSoundEntries()
{
    while (soundcache) {
        SoundEntry* const entry = soundcache;
        debuglog << "Deleting Sound Entry: hits=" << entry->hits << "\tname=" << entry->name << '\n';
        if (Held(entry))
            StopSoundChunk(entry->sound->buffer);
        FreeSoundChunk(entry->sound->buffer);
        delete entry->sound;
        soundcache = entry->next;
        delete entry;
    }
    CloseModule(soundmodule);
    soundmodule = nullptr;
    ReleaseSoundDevice();
}
