// What the mixer puts out for each shipped effect played through the game's sound cache, against the
// effect converted whole to the output's format by SDL's audio stream: the same samples from the first
// that sounds to the last, whether the effect was loaded for the play, or loaded again after it gave its
// samples back to the budget, and whole when the cache needs room while it sounds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/sound.h"
#include "game/shell/wavefile.h"
#include "platform/audio.h"
#include "tests/game/shell/shippedsounds.h"

namespace {

using namespace std::chrono_literals;
using Samples = std::vector<int16_t>;

// A slow machine renders slowly: the audio thread is waited for this long per second of sound.
constexpr auto patience = 10s;

// The effect as the output holds it: its samples converted whole, from the first frame that sounds.
Samples Converted(const std::string& name)
{
    WaveFile wave;
    EXPECT_EQ(wave.Open(name.c_str(), soundmodule), WAVE_OK) << name;
    const WaveFormat& format = *wave.Format();
    std::vector<uint8_t> data(wave.GetSize());
    uint32_t count = 0;
    wave.Read(data.data(), (uint32_t)data.size(), &count);
    SDL_AudioStream* const stream = SDL_NewAudioStream(format.bitspersample == 8 ? AUDIO_U8 : AUDIO_S16LSB,
                                                       (Uint8)format.channels, (int)format.samplespersec,
                                                       AUDIO_S16SYS, 2, (int)OutputRate());
    Samples out;
    if (stream && SDL_AudioStreamPut(stream, data.data(), (int)count) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        out.resize((size_t)SDL_AudioStreamAvailable(stream) / 2);
        out.resize((size_t)std::max(0, SDL_AudioStreamGet(stream, out.data(), (int)out.size() * 2)) / 2);
    }
    SDL_FreeAudioStream(stream);
    size_t silent = 0;
    while (silent + 1 < out.size() && out[silent] == 0 && out[silent + 1] == 0)
        silent += 2;
    out.erase(out.begin(), out.begin() + (ptrdiff_t)silent);
    return out;
}

// "" when heard holds what was expected; otherwise where it first differs.
std::string Difference(const Samples& heard, const Samples& expected)
{
    const auto [h, e] = std::mismatch(heard.begin(), heard.end(), expected.begin(), expected.end());
    if (h == heard.end() && e == expected.end())
        return "";
    std::ostringstream out;
    out << heard.size() << " samples heard, " << expected.size() << " expected; first difference at sample "
        << (h - heard.begin());
    if (h != heard.end() && e != expected.end())
        out << ": " << *h << " heard, " << *e << " expected";
    return out.str();
}

const SoundEntry* Entry(const std::string& name)
{
    for (const SoundEntry* e = soundcache; e; e = e->next)
        if (e->name == name)
            return e;
    return nullptr;
}

bool Sounding(const std::string& name)
{
    const SoundEntry* const entry = Entry(name);
    return entry && SoundChunkPlaying(entry->sound->buffer);
}

template <typename Until>
bool WaitFor(Until until, std::chrono::steady_clock::duration limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!until()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class EffectsRender : public ShippedSoundsTest {
protected:
    void SetUp() override
    {
        budget = soundbudget;
    }
    void TearDown() override
    {
        soundbudget = budget;
        ShippedSoundsTest::TearDown();
    }

    // The mixed output from the first sample that sounds, for that many frames of the effect's play.
    static Samples Heard(const std::string& name, size_t frames)
    {
        StartOutputMeter(frames, true);
        PlaySfx(name.c_str());
        EXPECT_TRUE(WaitFor([&] { return OutputMeter().frames >= frames; }, patience * (1 + frames / OutputRate())))
            << name << ": the output stopped being mixed";
        EXPECT_TRUE(WaitFor([&] { return !Sounding(name); }, patience)) << name << " never ended";
        return OutputMeter().samples;
    }

    uint32_t budget = 0;
};

TEST_F(EffectsRender, EveryEffectIsHeardAsItsWholeConversionWhenLoadedAndWhenLoadedAgain)
{
    OpenSounds("disk");
    const std::vector<std::string> names = ShippedEffectNames();
    ASSERT_GT(names.size(), 100u) << GORV_SOUND_MANIFEST;
    std::vector<Samples> expected;
    for (const std::string& name : names)
        expected.push_back(Converted(name));
    int again = 0;
    for (const int round : {1, 2}) {
        for (size_t i = 0; i < names.size(); i++) {
            if (round == 2)
                again += Entry(names[i])->sound->dropped;
            EXPECT_EQ(Difference(Heard(names[i], expected[i].size() / 2), expected[i]), "") << names[i] << " in round " << round;
        }
    }
    EXPECT_GT(again, 100) << "the budget held nearly every effect: few were loaded again";
}

TEST_F(EffectsRender, AnEffectSoundingWhenTheCacheNeedsRoomIsHeardWhole)
{
    // Real time, so that the long effect still sounds when the short one is asked for.
    OpenSounds("dummy");
    soundbudget = 0;
    const std::vector<std::string> names = ShippedEffectNames();
    ASSERT_FALSE(names.empty());
    std::string longest;
    uint32_t most = 0;
    for (const std::string& name : names) {
        WaveFile wave;
        if (wave.Open(name.c_str(), soundmodule) == WAVE_OK && wave.GetSize() > most)
            most = wave.GetSize(), longest = name;
    }
    const std::string shortone = ".\\Sound\\GSButton.wav";
    const Samples whole = Converted(longest), added = Converted(shortone);
    ASSERT_LT(added.size() * 4, whole.size());

    StartOutputMeter(whole.size() / 2, true);
    PlaySfx(longest.c_str());
    ASSERT_TRUE(WaitFor([] { return OutputMeter().frames > 0; }, patience)) << longest << " was not heard";
    PlaySfx(shortone.c_str());
    ASSERT_LT(OutputMeter().frames + OutputRate() / 2, whole.size() / 2)
        << longest << " was nearly over when the other was asked for: too slow a machine";
    EXPECT_TRUE(WaitFor([&] { return OutputMeter().frames >= whole.size() / 2; }, patience * 4));
    const Samples heard = OutputMeter().samples;

    // The short effect comes in where the output first leaves the long one.
    const size_t at = (size_t)(std::mismatch(heard.begin(), heard.end(), whole.begin(), whole.end()).first - heard.begin()) & ~(size_t)1;
    ASSERT_LT(at + added.size(), whole.size()) << shortone << " was not heard within " << longest;
    Samples expected = whole;
    for (size_t i = 0; i < added.size(); i++)
        expected[at + i] = (int16_t)std::clamp(expected[at + i] + added[i], -32768, 32767);
    EXPECT_EQ(Difference(heard, expected), "") << longest << " with " << shortone << " from sample " << at;
}

} // namespace
