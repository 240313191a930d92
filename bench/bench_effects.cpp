// What the game's thread pays when it asks for an effect: the shipped effects played through the sound
// cache into SDL2_mixer on SDL's dummy audio driver, from the game directory's sound module.
// BM_EffectHeld: an effect whose samples are held. BM_EffectLoadedAgain: the longest effect when it
// gave its samples back to the budget, so the play reads and converts it first, as its first play does.
// Goals: at most 0.1 ms and 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/gamedir.h"
#include "game/shell/sound.h"
#include "platform/audio.h"
#include "platform/window.h"

namespace {

// The sound module opened from the game directory and the output on the dummy driver; true on failure.
bool OpenEffects(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (StartPlatform(BACKEND_SDL)) {
        state.SkipWithError("no SDL with its dummy drivers");
        return true;
    }
    if (!LoadFromGameDirectory([] { return DSoundGO(); })) {
        state.SkipWithError("no game directory with the sound module");
        StopPlatform();
        return true;
    }
    HoldSoundOutput();
    if (*AudioFault()) {
        state.SkipWithError(AudioFault());
        DeleteSoundEntries();
        StopPlatform();
        return true;
    }
    soundon = 1;
    return false;
}

void CloseEffects()
{
    DeleteSoundEntries();
    StopPlatform();
}

const SoundEntry* Entry(const std::string& name)
{
    for (const SoundEntry* e = soundcache; e; e = e->next)
        if (e->name == name)
            return e;
    return nullptr;
}

void BM_EffectHeld(benchmark::State& state)
{
    if (OpenEffects(state))
        return;
    const char* const name = ".\\Sound\\GSButton.wav";
    PlaySfx(name);
    for (auto _ : state)
        PlaySfx(name);
    if (!Entry(name) || Entry(name)->sound->dropped)
        state.SkipWithError("the effect was not held");
    CloseEffects();
}
BENCHMARK(BM_EffectHeld)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EffectLoadedAgain(benchmark::State& state)
{
    if (OpenEffects(state))
        return;
    // The longest shipped effect: 2.6 s.
    const char* const name = ".\\Sound\\GSLose.wav";
    const char* const other = ".\\Sound\\GSButton.wav";
    PlaySfx(name);
    if (!Entry(name) || !Entry(name)->sound->loaded) {
        state.SkipWithError("the effect did not load");
        CloseEffects();
        return;
    }
    const uint32_t budget = soundbudget;
    soundbudget = 0;
    for (auto _ : state) {
        // Silent, it gives its samples back when another is played.
        state.PauseTiming();
        StopSoundChunk(Entry(name)->sound->buffer);
        PlaySfx(other);
        StopSoundChunk(Entry(other)->sound->buffer);
        if (!Entry(name)->sound->dropped) {
            state.SkipWithError("the effect kept its samples");
            break;
        }
        state.ResumeTiming();
        PlaySfx(name);
    }
    soundbudget = budget;
    CloseEffects();
}
BENCHMARK(BM_EffectLoadedAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
