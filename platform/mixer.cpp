// SDL2_mixer: the output is fixed at 44.1 kHz 16-bit stereo, each chunk is converted to it once when
// it is made, into pages of its own that go back to the system when it is freed. Songs are rendered by
// one FluidSynth synthesiser at the output's rate into the mixer's music: the soundfont is read once for
// the run, and a song change only swaps the MIDI player.
// SDL2_mixer and FluidSynth, with the libraries they bring, are loaded when the output first opens,
// not when the program starts: loading them would hold back the first picture.
#include "platform/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

const char* const mixerlibrary = "libSDL2_mixer-2.0.so.0";
const char* const synthlibrary = "libfluidsynth.so.3";

#define MIXER_CALLS(X)                                                                                   \
    X(Mix_OpenAudioDevice) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_Volume) X(Mix_HookMusic)      \
    X(Mix_SetPostMix) X(Mix_HaltChannel) X(Mix_QuickLoad_RAW) X(Mix_FreeChunk) X(Mix_VolumeChunk)       \
    X(Mix_PlayChannel) X(Mix_Playing)
#define SYNTH_CALLS(X)                                                                                   \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) X(new_fluid_synth)           \
    X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_set_gain) X(fluid_synth_system_reset)     \
    X(fluid_synth_get_active_voice_count) X(fluid_synth_write_s16) X(new_fluid_player)                  \
    X(delete_fluid_player) X(fluid_player_add_mem) X(fluid_player_play) X(fluid_player_stop)            \
    X(fluid_player_get_status)

// Every call into the two libraries, found once they are loaded.
struct Calls {
#define DECLARE_CALL(name) decltype(&::name) name;
    MIXER_CALLS(DECLARE_CALL)
    SYNTH_CALLS(DECLARE_CALL)
#undef DECLARE_CALL
};
Calls calls;
bool callsfound = false;

// The library's handle (kept for the run: a library is not unloaded while its threads may run); null
// with *fault set when it cannot be loaded.
void* LoadLibrary(const char* const name, std::string* const fault)
{
    void* const handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        *fault = dlerror();
    return handle;
}

// Loads both libraries and finds every call; true on failure, *fault says why.
bool FindCalls(std::string* const fault)
{
    if (callsfound)
        return false;
    void* const mixer = LoadLibrary(mixerlibrary, fault);
    void* const fluid = mixer ? LoadLibrary(synthlibrary, fault) : nullptr;
    if (!fluid)
        return true;
    bool missing = false;
#define FIND_CALL(lib, name)                                                                             \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(lib, #name));                             \
    if (!calls.name && !missing) {                                                                       \
        *fault = std::string(#name) + " is missing from " + (lib == mixer ? mixerlibrary : synthlibrary); \
        missing = true;                                                                                  \
    }
#define FIND_MIXER_CALL(name) FIND_CALL(mixer, name)
#define FIND_SYNTH_CALL(name) FIND_CALL(fluid, name)
    MIXER_CALLS(FIND_MIXER_CALL)
    SYNTH_CALLS(FIND_SYNTH_CALL)
#undef FIND_SYNTH_CALL
#undef FIND_MIXER_CALL
#undef FIND_CALL
    callsfound = !missing;
    return missing;
}

constexpr int outputrate = 44100;
constexpr int outputchannels = 2;
// An output buffer of about 46 ms: the audio thread wakes for each, whatever plays, silence too, and
// a turn's sounds need no quicker start.
constexpr int outputframes = 2048;

std::vector<bool> channelused;
bool channelsmuted = false;

// The meter: written on the audio thread, read on the game's.
std::mutex metered;
OutputLevels levels{};
uint64_t meterframes = 0;       // frames still to measure
bool keeping = false;           // the samples measured are kept
bool heard = false;             // the first sample that is not silence has come
double block = 0;               // the squares of the block under way

// Runs on the audio thread after each buffer is mixed; the output is signed 16-bit.
void SDLCALL Measure(void*, Uint8* stream, int len)
{
    const int16_t* const samples = (const int16_t*)stream;
    const int count = len / 2 / outputchannels;
    const std::lock_guard<std::mutex> hold(metered);
    for (int i = 0; i < count && meterframes > 0; i++) {
        const int16_t* const frame = samples + i * outputchannels;
        if (!heard && frame[0] == 0 && frame[1] == 0)
            continue;
        heard = true;
        if (keeping)
            levels.samples.insert(levels.samples.end(), frame, frame + outputchannels);
        for (int c = 0; c < outputchannels; c++) {
            const int32_t v = frame[c];
            levels.peak = std::max(levels.peak, v < 0 ? -v : v);
            levels.clipped += v >= 32767 || v <= -32767;
            levels.sum += v;
            levels.squares += (double)v * v;
            block += (double)v * v;
        }
        if (++levels.frames % OUTPUTBLOCK == 0) {
            levels.blocks.push_back(block / (OUTPUTBLOCK * outputchannels));
            block = 0;
        }
        meterframes--;
    }
}

int TakeChannel()
{
    for (size_t i = 0; i < channelused.size(); i++)
        if (!channelused[i]) {
            channelused[i] = true;
            return (int)i;
        }
    channelused.push_back(true);
    const int channel = (int)channelused.size() - 1;
    calls.Mix_AllocateChannels((int)channelused.size());
    calls.Mix_Volume(channel, channelsmuted ? 0 : MIX_MAX_VOLUME);
    return channel;
}

void QuitSdlAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// The synthesiser: made once (off the game's thread), driven by the audio thread, which renders it
// under synthlock while a song plays or its notes ring on; the game's thread swaps players under it.
// The mixer's own FluidSynth music would make a synthesiser, and read the soundfont, for every song.
constexpr float synthgain = 1.2f;       // the level the mixer's FluidSynth music gives a song at full volume
std::mutex synthlock;
fluid_settings_t* synthsettings = nullptr;
fluid_synth_t* synth = nullptr;
fluid_player_t* player = nullptr;       // the song under way; null when none is
uint32_t synthsmade = 0;
// The song is rendered ahead in runs of several output buffers: a frame costs the synthesiser about a
// seventh less in long runs than in short ones woken apart. A song needs no quicker answer than its
// start and its stop, and both empty the run.
constexpr int songrunframes = 4 * outputframes;
int16_t songrun[songrunframes * outputchannels];
int songrunat = 0;              // frames of the run already given to the output
int songrunend = 0;             // frames rendered in the run

// Runs on the audio thread before the channels are mixed in; the stream is silence until then.
void SDLCALL RenderSong(void*, Uint8* stream, int len)
{
    const std::lock_guard<std::mutex> hold(synthlock);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    for (int frames = len / 2 / outputchannels; frames > 0;) {
        if (songrunat == songrunend) {
            // A stopped song falls silent at once, as the mixer's own music does; a song that is over
            // leaves the stream as it is once its last notes have rung out, so silence costs nothing.
            if (!synth || !player ||
                (calls.fluid_player_get_status(player) != FLUID_PLAYER_PLAYING &&
                 calls.fluid_synth_get_active_voice_count(synth) == 0))
                return;
            calls.fluid_synth_write_s16(synth, songrunframes, songrun, 0, 2, songrun, 1, 2);
            songrunat = 0;
            songrunend = songrunframes;
        }
        const int given = std::min(frames, songrunend - songrunat);
        std::copy_n(songrun + songrunat * outputchannels, given * outputchannels, out);
        out += given * outputchannels;
        songrunat += given;
        frames -= given;
    }
}

// Ends the song under way and every note it left ringing; under synthlock.
void SilenceSynthesiser()
{
    songrunat = songrunend = 0;
    if (player) {
        calls.fluid_player_stop(player);
        calls.delete_fluid_player(player);
        player = nullptr;
    }
    if (synth)
        calls.fluid_synth_system_reset(synth);
}

void FreeSynthesiser()
{
    const std::lock_guard<std::mutex> hold(synthlock);
    SilenceSynthesiser();
    if (synth)
        calls.delete_fluid_synth(synth);
    if (synthsettings)
        calls.delete_fluid_settings(synthsettings);
    synth = nullptr;
    synthsettings = nullptr;
}

} // namespace

struct MixerChunk {
    Mix_Chunk* chunk;
    uint8_t* samples;       // the converted samples the chunk plays from
    size_t mapped;          // bytes of the pages that hold them
    int channel;
};

namespace {

// Pages of their own, not the heap's: freed, they leave no hole that keeps the process's memory up.
uint8_t* MapSamples(const size_t bytes)
{
    void* const pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : static_cast<uint8_t*>(pages);
}

void UnmapSamples(uint8_t* const samples, const size_t bytes)
{
    if (samples)
        munmap(samples, bytes);
}

} // namespace

bool MixerOpen(std::string* fault)
{
    if (FindCalls(fault))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *fault = SDL_GetError();
        return true;
    }
    if (calls.Mix_OpenAudioDevice(outputrate, AUDIO_S16SYS, outputchannels, outputframes, nullptr, 0) != 0) {
        *fault = Mix_GetError();
        QuitSdlAudio();
        return true;
    }
    calls.Mix_AllocateChannels(0);
    channelused.clear();
    channelsmuted = false;
    {
        const std::lock_guard<std::mutex> hold(synthlock);
        synthsmade = 0;
    }
    calls.Mix_HookMusic(RenderSong, nullptr);
    calls.Mix_SetPostMix(Measure, nullptr);
    return false;
}

void MixerClose()
{
    calls.Mix_SetPostMix(nullptr, nullptr);
    calls.Mix_HookMusic(nullptr, nullptr);
    calls.Mix_HaltChannel(-1);
    calls.Mix_CloseAudio();
    QuitSdlAudio();
    channelused.clear();
    FreeSynthesiser();
}

MixerChunk* MixerCreateChunk(const PcmFormat& format, const uint8_t* data, uint32_t bytes)
{
    SDL_AudioStream* const stream = SDL_NewAudioStream(format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB,
                                                       (Uint8)format.channels, (int)format.rate, AUDIO_S16SYS,
                                                       outputchannels, outputrate);
    if (!stream)
        return nullptr;
    // The whole effect goes through the stream at once: fed in parts, the resampler gives other samples.
    int available = 0;
    if (SDL_AudioStreamPut(stream, data, (int)bytes) == 0 && SDL_AudioStreamFlush(stream) == 0)
        available = SDL_AudioStreamAvailable(stream);
    uint8_t* const samples = available > 0 ? MapSamples((size_t)available) : nullptr;
    const int got = samples ? SDL_AudioStreamGet(stream, samples, available) : 0;
    SDL_FreeAudioStream(stream);
    // The stream's working buffers were as large as the effect: the heap would keep the largest it ever
    // had, a megabyte or two more than the chunks held, unless it gives them back now.
    malloc_trim(0);
    Mix_Chunk* const mixed = got > 0 ? calls.Mix_QuickLoad_RAW(samples, (Uint32)got) : nullptr;
    if (!mixed) {
        UnmapSamples(samples, (size_t)available);
        return nullptr;
    }
    return new MixerChunk{mixed, samples, (size_t)available, TakeChannel()};
}

void MixerFreeChunk(MixerChunk* chunk)
{
    calls.Mix_HaltChannel(chunk->channel);
    calls.Mix_FreeChunk(chunk->chunk);
    UnmapSamples(chunk->samples, chunk->mapped);
    if (chunk->channel >= 0 && (size_t)chunk->channel < channelused.size())
        channelused[chunk->channel] = false;
    delete chunk;
}

uint32_t MixerChunkBytes(const MixerChunk* chunk)
{
    return chunk->chunk->alen;
}

bool MixerChunkPlaying(const MixerChunk* chunk)
{
    return calls.Mix_Playing(chunk->channel) != 0;
}

void MixerSetVolume(MixerChunk* chunk, int volume)
{
    calls.Mix_VolumeChunk(chunk->chunk, volume);
}

void MixerPlayChunk(MixerChunk* chunk)
{
    // A channel that is playing is cut off and starts again.
    calls.Mix_PlayChannel(chunk->channel, chunk->chunk, 0);
}

void MixerStopChunk(MixerChunk* chunk)
{
    calls.Mix_HaltChannel(chunk->channel);
}

void MixerMute(bool muted)
{
    channelsmuted = muted;
    if (!channelused.empty())
        calls.Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

bool MixerLoadSynthesiser(const std::vector<std::string>& soundfonts)
{
    FreeSynthesiser();
    fluid_settings_t* const settings = calls.new_fluid_settings();
    if (!settings)
        return true;
    calls.fluid_settings_setnum(settings, "synth.sample-rate", outputrate);
    fluid_synth_t* const made = calls.new_fluid_synth(settings);
    int loaded = 0;
    for (const std::string& path : soundfonts)
        loaded += made && calls.fluid_synth_sfload(made, path.c_str(), 1) != FLUID_FAILED;
    if (loaded == 0) {
        if (made)
            calls.delete_fluid_synth(made);
        calls.delete_fluid_settings(settings);
        return true;
    }
    calls.fluid_synth_set_gain(made, synthgain);
    const std::lock_guard<std::mutex> hold(synthlock);
    synthsettings = settings;
    synth = made;
    synthsmade++;
    return false;
}

bool MixerPlaySong(const std::vector<uint8_t>& bytes)
{
    const std::lock_guard<std::mutex> hold(synthlock);
    SilenceSynthesiser();
    if (!synth)
        return true;
    player = calls.new_fluid_player(synth);
    if (player && calls.fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK &&
        calls.fluid_player_play(player) == FLUID_OK)
        return false;
    SilenceSynthesiser();
    return true;
}

void MixerStopSong()
{
    const std::lock_guard<std::mutex> hold(synthlock);
    SilenceSynthesiser();
}

uint32_t MixerSynthesisersMade()
{
    const std::lock_guard<std::mutex> hold(synthlock);
    return synthsmade;
}

void MixerStartMeter(const uint64_t frames, const bool keep)
{
    const std::lock_guard<std::mutex> hold(metered);
    levels = OutputLevels{};
    meterframes = frames;
    keeping = keep;
    heard = false;
    block = 0;
}

OutputLevels MixerMeter()
{
    const std::lock_guard<std::mutex> hold(metered);
    return levels;
}

uint32_t MixerRate()
{
    return outputrate;
}
