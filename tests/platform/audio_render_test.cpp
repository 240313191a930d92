// The one test that really renders: SDL2_mixer with SDL's dummy audio driver, songs through the
// FluidSynth synthesiser and Debian's soundfont, an effect through its channel. It runs in real time
// (a second of music, paced by the audio thread), since that is how the synthesiser keeps time.
#include <gtest/gtest.h>

#include <fluidsynth.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/window.h"
#include "tests/platform/fixtures/media.h"

namespace {

using namespace std::chrono_literals;

// Far longer than the song, so that a slow machine never fails the test; it ends as soon as the song does.
constexpr auto patience = 30s;

// Louder than any rounding noise: the test tones and notes are near full scale.
constexpr int32_t audible = 1000;

// The song as the synthesiser alone renders it, set as the mixer sets it (the output's rate, its gain),
// in runs of the mixer's length; from its first sound, frames long.
std::vector<int16_t> RenderedAlone(const Bytes& midi, const size_t frames)
{
    constexpr int run = 4096;
    fluid_settings_t* const settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", OutputRate());
    fluid_synth_t* const synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, SoundFontPaths(), 1);
    fluid_synth_set_gain(synth, 1.2f);
    fluid_player_t* const player = new_fluid_player(synth);
    fluid_player_add_mem(player, midi.data(), midi.size());
    fluid_player_play(player);
    std::vector<int16_t> heard;
    std::vector<int16_t> block(run * 2);
    while (heard.size() < frames * 2 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
        fluid_synth_write_s16(synth, run, block.data(), 0, 2, block.data(), 1, 2);
        for (size_t i = 0; i < block.size(); i += 2)
            if (!heard.empty() || block[i] != 0 || block[i + 1] != 0)
                heard.insert(heard.end(), {block[i], block[i + 1]});
    }
    heard.resize(std::min(heard.size(), frames * 2));
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return heard;
}

class AudioRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (access(SoundFontPaths(), R_OK) != 0)
            FAIL() << "no soundfont at " << SoundFontPaths() << " (make deps installs Debian's timgm6mb-soundfont)";
        if (StartPlatform(BACKEND_SDL))
            FAIL() << "SDL's dummy video driver is needed";
        ASSERT_FALSE(OpenAudio()) << AudioFault();
        ClearAudioRecord();
    }
    void TearDown() override
    {
        CloseAudio();
        StopPlatform();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_VIDEODRIVER");
    }

    template <typename Until>
    static bool WaitFor(Until until)
    {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (!until()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
};

TEST_F(AudioRenderTest, ASongPlaysThroughTheSynthesiserAndEnds)
{
    ASSERT_FALSE(SongsSilent()) << "the mixer's MIDI back end did not start";
    SongData* const song = LoadSongData("Test", MakeSong(2));    // two beats: one second
    ASSERT_NE(song, nullptr);
    StartOutputMeter(UINT64_MAX);
    ASSERT_FALSE(StartSong(song));
    EXPECT_TRUE(SongPlaying(song));
    EXPECT_TRUE(WaitFor([&] { return !SongPlaying(song); })) << "the song never ended";
    EXPECT_GT(OutputMeter().peak, audible) << "the rendered samples are silent";
    EXPECT_TRUE(RecordedSongs().empty()) << "a real output records nothing";
    FreeSongData(song);
}

TEST_F(AudioRenderTest, SongsChangeOnTheOneSynthesiser)
{
    ASSERT_FALSE(SongsSilent());
    SongData* const first = LoadSongData("First", MakeSong(2));
    SongData* const second = LoadSongData("Second", MakeSong(2));
    ASSERT_TRUE(first && second);
    for (SongData* const song : {first, second, first}) {
        StartOutputMeter(UINT64_MAX);
        ASSERT_FALSE(StartSong(song));
        EXPECT_TRUE(WaitFor([] { return OutputMeter().peak > audible; })) << "a song after a change was not heard";
    }
    StopSong(first);
    EXPECT_EQ(SynthesisersMade(), 1u) << "a song change made a synthesiser of its own";
    FreeSongData(first);
    FreeSongData(second);
}

// A song is rendered ahead of the output in runs of several buffers: what is heard is still the
// synthesiser's own rendering, sample for sample, run after run.
TEST_F(AudioRenderTest, ASongIsHeardAsTheSynthesiserRendersIt)
{
    ASSERT_FALSE(SongsSilent());
    const Bytes midi = MakeSong(8);         // four seconds
    SongData* const song = LoadSongData("Long", midi);
    ASSERT_NE(song, nullptr);
    const size_t frames = OutputRate() * 3;
    const std::vector<int16_t> alone = RenderedAlone(midi, frames);
    ASSERT_EQ(alone.size(), frames * 2);
    StartOutputMeter(frames, true);
    ASSERT_FALSE(StartSong(song));
    ASSERT_TRUE(WaitFor([&] { return OutputMeter().samples.size() >= frames * 2; })) << "three seconds were never heard";
    const std::vector<int16_t> heard = OutputMeter().samples;
    size_t differ = 0;
    while (differ < frames * 2 && heard[differ] == alone[differ])
        differ++;
    EXPECT_EQ(differ, frames * 2) << "the output left the synthesiser's rendering at frame " << differ / 2;
    StopSong(song);
    FreeSongData(song);
}

// A song is rendered ahead of the output; a stop still silences it within the buffer under way, wherever
// in the song's run it comes. Four stops a buffer's time apart meet every place in a run.
TEST_F(AudioRenderTest, AStoppedSongFallsSilentAtOnce)
{
    ASSERT_FALSE(SongsSilent());
    SongData* const song = LoadSongData("Long", MakeSong(16));
    ASSERT_NE(song, nullptr);
    constexpr size_t buffer = 1024;         // frames of the output's buffer
    for (int stop = 0; stop < 4; stop++) {
        StartOutputMeter(UINT64_MAX);
        ASSERT_FALSE(StartSong(song));
        ASSERT_TRUE(WaitFor([] { return OutputMeter().peak > audible; })) << "the song was not heard";
        std::this_thread::sleep_for(std::chrono::milliseconds(23 * stop));
        StopSong(song);
        StartOutputMeter(OutputRate() / 2, true);
        std::this_thread::sleep_for(600ms);
        const std::vector<int16_t> heard = OutputMeter().samples;
        size_t sounding = 0;
        for (size_t i = 0; i < heard.size(); i++)
            if (heard[i] != 0)
                sounding = i / 2 + 1;
        EXPECT_LE(sounding, buffer) << "stop " << stop << ": the song went on for " << sounding << " frames after it was stopped";
    }
    FreeSongData(song);
}

TEST_F(AudioRenderTest, AnEffectIsMixedAndMutedInTheBackground)
{
    const Bytes samples = SineSamples(11025, 1, 16, 22050, 440);   // half a second
    SoundChunk* const chunk = CreateSoundChunk("Tone", PcmFormat{1, 22050, 16}, samples.data(),
                                               (uint32_t)samples.size());
    ASSERT_NE(chunk, nullptr);
    MuteSounds(true);
    StartOutputMeter(UINT64_MAX);
    PlaySoundChunk(chunk);
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(OutputMeter().peak, audible) << "a muted effect was heard";
    MuteSounds(false);
    StartOutputMeter(UINT64_MAX);
    PlaySoundChunk(chunk);
    EXPECT_TRUE(WaitFor([] { return OutputMeter().peak > audible; })) << "the effect was never mixed";
    FreeSoundChunk(chunk);
}

} // namespace
