// The sound cache over a sound module built in memory and the headless output, which records what
// it is told to play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "common/module.h"
#include "game/shell/debuglog.h"
#include "game/shell/music.h"
#include "game/shell/sound.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "tests/game/shell/soundmodule.h"
#include "tests/scratch/scratch.h"

namespace {

using Cache = std::vector<std::pair<std::string, int>>;

// Walks the list from its head and keeps name and hit count pairs in list order, so one comparison
// checks both the order and the counts.
Cache CacheNow()
{
    Cache out;
    for (const SoundEntry* e = soundcache; e; e = e->next)
        out.push_back({e->name, e->hits});
    return out;
}

// The names the headless output recorded, in the order they were played.
std::vector<std::string> Recorded()
{
    std::vector<std::string> out;
    for (const AudioEvent& e : RecordedSounds())
        out.push_back(e.name);
    return out;
}

Bytes Tone()
{
    // Every tone is the same short wave; the budget test depends on each one lasting 100 ms.
    return MakeWav(1, 22050, 16, 2205);
}

// A file with this format chunk and a little silence.
Bytes WithFormat(const Bytes& format)
{
    Bytes chunks = format;
    // 64 bytes of 0x80 are silence in 8-bit PCM, and they are appended so the chunks run format
    // first, then data.
    const Bytes data = Chunk("data", Bytes(64, 0x80));
    chunks.insert(chunks.end(), data.begin(), data.end());
    return Riff(chunks);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Virtual time starts at 1000 ms, so a sound played after AdvanceClock(10) is recorded at
        // tick 1010.
        UseVirtualClock(1000);
        ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS));
        DeleteSoundEntries();       // what other tests of this program left in the cache
        CaptureDebugLog(&log);
        // Four good tones, one of them named like a game path, then one under the older WAV type,
        // then five broken or unplayable files that must each be refused with their own reason.
        std::vector<TestResource> resources;
        for (const char* name : {"A", "B", "C", ".\\Sound\\GSOK.wav"})
            resources.push_back({"WAVE", name, Tone()});
        resources.push_back({"WAV", "Old", Tone()});
        resources.push_back({"WAVE", "NotRiff", Bytes(40, 'x')});
        resources.push_back({"WAVE", "ZeroChannels", WithFormat(PcmFormatChunk(0, 8000, 8))});
        resources.push_back({"WAVE", "ZeroRate", WithFormat(PcmFormatChunk(1, 0, 8))});
        resources.push_back({"WAVE", "Adpcm", WithFormat(Chunk("fmt ", {2, 0, 1, 0, 0x40, 0x1F, 0, 0, 0, 0, 0, 0, 1, 0, 4, 0, 0, 0}))});
        Bytes truncated = Tone();
        // Cutting 100 bytes off leaves the RIFF size claiming more data than the file holds.
        truncated.resize(truncated.size() - 100);
        resources.push_back({"WAVE", "Truncated", truncated});
        // The module must exist before the device is created and before any play.
        soundmodule = OpenModuleFromBytes(SoundModuleBytes(resources));
        ASSERT_NE(soundmodule, nullptr);
        ASSERT_FALSE(CreateSoundDevice());
        // Cleared after the device is created, so a test's record and soundsplayed hold only its
        // own plays.
        ClearAudioRecord();
        soundsplayed.clear();   // another suite's tests may have played sounds before this one
        soundon = 1;
        volume = 100;
    }
    // Puts back every global SetUp changed and returns to the real clock, so later suites in the
    // same program start from the defaults.
    void TearDown() override
    {
        DeleteSoundEntries();
        CaptureDebugLog(nullptr);
        StopPlatform();
        ClearAudioRecord();
        soundsplayed.clear();
        volume = 100;
        soundon = 1;
        UseRealClock();
    }

    // PlaySoundFile returns the cache's head, which can change as entries move, so it is stored
    // back after each play.
    static void Play(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            soundcache = PlaySoundFile(soundcache, name);
    }

    // Looks an entry up without changing its hits or its place; null when the name was never
    // played.
    const SoundEntry* Entry(const char* name) const
    {
        for (const SoundEntry* e = soundcache; e; e = e->next)
            if (e->name == name)
                return e;
        return nullptr;
    }

    std::string log;
};

TEST_F(SoundTest, TheCacheKeepsTheSoundsPlayedMostNearTheFront)
{
    // Each step plays its sounds, then checks the whole list. After three plays C has 3 hits and
    // passes B (2) but not A (3), so it lands second; one more play gives it 4, and it passes A.
    const struct {
        std::initializer_list<const char*> plays;
        Cache after;
    } steps[] = {
        {{"A", "B", "B"}, {{"B", 2}, {"A", 1}}},
        {{"A", "A"}, {{"A", 3}, {"B", 2}}},
        // A sound passes every entry it now outnumbers on the way back from the search.
        {{"C", "C", "C"}, {{"A", 3}, {"C", 3}, {"B", 2}}},
        {{"C"}, {{"C", 4}, {"A", 3}, {"B", 2}}},
    };
    for (const auto& step : steps) {
        Play(step.plays);
        EXPECT_EQ(CacheNow(), step.after);
    }
}

// Two plays of A 10 ms apart are both recorded, the second at tick 1010, while the cache keeps one
// entry for A.
TEST_F(SoundTest, PlayingAgainRestartsTheSound)
{
    Play({"A"});
    AdvanceClock(10);
    Play({"A"});
    ASSERT_EQ(RecordedSounds().size(), 2u);
    EXPECT_EQ(RecordedSounds()[1].tick, 1010u);
    EXPECT_EQ(CacheNow().size(), 1u) << "one entry, one channel";
}

TEST_F(SoundTest, TheVolumeIsFixedWhenASoundIsFirstCached)
{
    const struct {
        int32_t volume;
        const char* name;
        int32_t level;
    } cases[] = {{100, "A", 0}, {40, "B", -1800}, {0, "C", -3000}, {250, "Old", 0}};
    for (const auto& c : cases) {
        volume = c.volume;
        Play({c.name});
    }
    for (const auto& c : cases)
        EXPECT_EQ(SoundVolume(Entry(c.name)->sound->buffer), c.level) << c.name;
    // A was cached at level 0; if its level were recomputed at volume 0, this play would make it
    // -3000.
    volume = 0;
    Play({"A"});
    EXPECT_EQ(SoundVolume(Entry("A")->sound->buffer), 0) << "a later change applies to sounds cached later";
}

// The samples held for two tones of 0.1 s at the output's rate: a third passes the budget.
TEST_F(SoundTest, TheSoundsHeardLeastRecentlyAndSilentGiveBackTheirSamplesAndComeBackWhenPlayed)
{
    // The old budget is restored at the end of the test, so other tests keep the normal one.
    const uint32_t before = soundbudget;
    soundbudget = 2 * 4410 * 4;
    const struct {
        uint32_t after;                 // milliseconds since the play before (a tone lasts 100)
        int32_t volume;
        const char* name;
        std::vector<std::string> held;  // the entries whose samples are held after the play
    } steps[] = {
        {0, 100, "A", {"A"}},
        {0, 100, "B", {"A", "B"}},
        {0, 100, "C", {"A", "B", "C"}},     // every one sounds: none is cut short
        {200, 100, "B", {"B", "C"}},        // A was heard least recently
        {200, 0, "A", {"A", "B"}},          // A comes back; C was heard before B
        {0, 0, "A", {"A", "B"}},
    };
    size_t step = 0;
    for (const auto& s : steps) {
        // The clock moves first, so an entry's last play time is what decides whether it counts as
        // heard recently.
        AdvanceClock(s.after);
        volume = s.volume;
        Play({s.name});
        std::vector<std::string> held;
        for (const SoundEntry* e = soundcache; e; e = e->next) {
            // At every step an entry's dropped flag must match its buffer being gone.
            EXPECT_EQ(e->sound->dropped, !e->sound->buffer) << e->name << " at step " << step;
            // An entry counts as held only while it has both a buffer and loaded set.
            if (e->sound->buffer && e->sound->loaded)
                held.push_back(e->name);
        }
        // Sorted because the expected lists are alphabetical, while the cache runs in order of
        // hits.
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, s.held) << "step " << step;
        step++;
    }
    EXPECT_EQ(SoundVolume(Entry("A")->sound->buffer), 0) << "loaded again at the volume it was first cached with";
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"A", "B", "C", "B", "A", "A"})) << "every play was heard";
    EXPECT_EQ(CacheNow(), (Cache{{"A", 3}, {"B", 2}, {"C", 1}})) << "the entries and their hits stay";
    soundbudget = before;
}

TEST_F(SoundTest, ASoundTheModuleDoesNotHoldIsCachedButNeverPlays)
{
    // Nope.wav is not in the module, so it is cached and counted on each play, but only GSOK.wav
    // reaches the output.
    Play({".\\Sound\\Nope.wav", ".\\Sound\\Nope.wav", ".\\Sound\\GSOK.wav"});
    EXPECT_EQ(CacheNow(), (Cache{{".\\Sound\\Nope.wav", 2}, {".\\Sound\\GSOK.wav", 1}}));
    EXPECT_FALSE(Entry(".\\Sound\\Nope.wav")->sound->loaded);
    EXPECT_EQ(Recorded(), std::vector<std::string>{".\\Sound\\GSOK.wav"});
    EXPECT_NE(log.find("ERROR: Sound .\\Sound\\Nope.wav not loaded: no such sound.\n"), std::string::npos) << log;
    // Searching again past the first ERROR shows the load was tried only once, even though
    // Nope.wav was played twice.
    EXPECT_EQ(log.find("ERROR: Sound .\\Sound\\Nope.wav", log.find("ERROR") + 1), std::string::npos)
        << "a sound that failed is never tried again";
    // Logs each entry with its hits, empties the cache and closes the module as well.
    DeleteSoundEntries();
    EXPECT_NE(log.find("Deleting Sound Entry: hits=2\tname=.\\Sound\\Nope.wav\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Deleting Sound Entry: hits=1\tname=.\\Sound\\GSOK.wav\n"), std::string::npos) << log;
    EXPECT_EQ(soundcache, nullptr);
    EXPECT_EQ(soundmodule, nullptr);
}

TEST_F(SoundTest, ABrokenOrUnplayableWaveIsRefusedWithALogLine)
{
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"NotRiff", "not a RIFF WAVE file"},
        {"Truncated", "the RIFF chunk runs past its data"},
        {"ZeroChannels", "it has 0 channels"},
        {"ZeroRate", "its rate is 0"},
        {"Adpcm", "the format is not PCM"},
    };
    // Each broken file still gets a cache entry, left unloaded, and its own reason in the log;
    // none of them reaches the output.
    for (const auto& c : cases) {
        Play({c.name});
        EXPECT_FALSE(Entry(c.name)->sound->loaded) << c.name;
        EXPECT_NE(log.find(std::string("ERROR: Sound ") + c.name + " not loaded: " + c.why + ".\n"), std::string::npos)
            << c.name << "\n" << log;
    }
    EXPECT_TRUE(RecordedSounds().empty());
}

TEST_F(SoundTest, AResourceOfTheOlderTypeNamePlays)
{
    // Old is stored under the type WAV rather than WAVE, yet it still plays.
    Play({"Old"});
    EXPECT_EQ(Recorded(), std::vector<std::string>{"Old"});
}

TEST_F(SoundTest, WithSoundOffPlaySfxDoesNothingAtAll)
{
    // With sound off, nothing is cached, recorded or added to soundsplayed, and PlaySfx returns
    // false the same as when sound is on.
    soundon = 0;
    EXPECT_FALSE(PlaySfx("A"));
    EXPECT_EQ(soundcache, nullptr);
    EXPECT_TRUE(RecordedSounds().empty());
    EXPECT_TRUE(soundsplayed.empty());
    soundon = 1;
    EXPECT_FALSE(PlaySfx("A"));
    EXPECT_EQ(Recorded(), std::vector<std::string>{"A"});
}

TEST(SoundStartup, TheModuleIsRequired)
{
    std::string log;
    CaptureDebugLog(&log);
    // An empty scratch directory, made the working directory, so the first DSoundGO finds no
    // module and fails.
    const std::filesystem::path dir = std::filesystem::path(ScratchDir()) / "soundstartup";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    EXPECT_TRUE(DSoundGO());
    // That failure logs only the init line.
    EXPECT_EQ(log, "DSoundGO: Init sound.\n");
    {
        const Bytes module = SoundModuleBytes({{"WAVE", "A", Tone()}});
        // Written into the scratch directory, which is where DSoundGO looks for the module.
        std::ofstream(dir / "Tavel.dll", std::ios::binary).write((const char*)module.data(), (std::streamsize)module.size());
    }
    EXPECT_FALSE(DSoundGO()) << "found whatever the case of its name";
    EXPECT_NE(soundmodule, nullptr);
    // soundready is 1 once the module is found, and DeleteSoundEntries sets it back to 0.
    EXPECT_EQ(soundready, 1);
    DeleteSoundEntries();
    EXPECT_EQ(soundready, 0);

    // The working directory and the log capture are put back, while the scratch directory itself
    // is left in place.
    std::filesystem::current_path(before);
    CaptureDebugLog(nullptr);
}

TEST(SoundStartup, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce)
{
    // SDL cannot open a driver with this name, so the audio device fails; the body runs only if
    // the dummy video driver lets the platform start.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    if (!StartPlatform(BACKEND_SDL)) {
        std::string log;
        CaptureDebugLog(&log);
        // Creating the device and loading music must not open the output yet, so no "No audio
        // device" line may appear at this point.
        EXPECT_FALSE(CreateSoundDevice()) << "a silent device is no failure";
        EXPECT_FALSE(LoadMusic());
        EXPECT_EQ(log.find("No audio device"), std::string::npos) << "nothing opened while the game starts";
        // After both holds, exactly one "No audio device" line appears, shared by sound and music,
        // and no soundfont line follows it.
        HoldSoundOutput();
        HoldMusicOutput();
        const size_t first = log.find("No audio device (");
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find("No audio device", first + 1), std::string::npos) << log;
        EXPECT_EQ(log.find("soundfont"), std::string::npos) << "the device says it all";
        FreeMusic();
        ReleaseSoundDevice();
        CaptureDebugLog(nullptr);
        StopPlatform();
    }
    // Unset even when the platform failed to start, so later tests see SDL's defaults.
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
