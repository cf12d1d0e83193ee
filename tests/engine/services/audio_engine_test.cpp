/*
 * Runs the process-wide AudioEngine through sequences of calls and checks what it reports: the
 * music state, the ids and number of active effects, and the record of calls. The fixture resets
 * that one engine before and after a test, since ids, music state and recorded calls would
 * otherwise carry over into the next test. Expected values such as a first effect id of 1 or an
 * exact list of calls hold only because of that reset.
 */
#include "engine/services/audio_engine.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"

using namespace engine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.reset();
        // Log lines are discarded while a test runs; the sink that was set before is kept so that
        // TearDown can put it back.
        oldSink_ = setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        audio.reset();
        // Put back after the reset, so that anything the engine logs while resetting still goes to
        // the discarding sink.
        setLogSink(std::move(oldSink_));
    }
    AudioEngine& audio = AudioEngine::instance();

private:
    LogSink oldSink_;
};

// What the engine should report after a step. Playing and paused are never both true in the table,
// but both can be false while a file name remains, as after a stop without release.
struct MusicState {
    std::string music;
    bool playing;
    bool paused;
};

// Uses EXPECT and not ASSERT, so one wrong field doesn't hide the other two.
void expectState(const AudioEngine& a, const MusicState& s) {
    EXPECT_EQ(a.currentMusic(), s.music);
    EXPECT_EQ(a.isBackgroundMusicPlaying(), s.playing);
    EXPECT_EQ(a.isPaused(), s.paused);
}

}  // namespace

TEST_F(AudioEngineTest, MusicStateFollowsEachOperation) {
    const char* kMain = "Music/MainBGM.mp3";
    const char* kGame = "Music/GameBGM.mp3";
    // The steps run in order on the same engine with no reset between them, so a row's expected
    // state depends on the rows above it. Adding, removing or moving a row can change what later
    // rows should expect.
    struct Step {
        const char* what;
        std::function<void(AudioEngine&)> op;
        MusicState after;
    } steps[] = {
        {"nothing yet", [](AudioEngine&) {}, {"", false, false}},
        {"resume with nothing paused", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, {"", false, false}},
        {"pause with nothing playing", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, {"", false, false}},
        {"play", [&](AudioEngine& a) { a.playBackgroundMusic(kMain, true); }, {kMain, true, false}},
        {"pause", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, {kMain, false, true}},
        {"pause again", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, {kMain, false, true}},
        {"resume", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, {kMain, true, false}},
        {"resume again", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, {kMain, true, false}},
        {"another file replaces",
         [&](AudioEngine& a) { a.playBackgroundMusic(kGame, false); },
         {kGame, true, false}},
        {"pause then stop",
         [](AudioEngine& a) {
             a.pauseBackgroundMusic();
             // Stopping without release keeps the file name but ends the pause, so the resume in
             // the next row finds nothing to continue and the state stays at kGame, false, false.
             a.stopBackgroundMusic(false);
         },
         {kGame, false, false}},
        {"resume after stop", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, {kGame, false, false}},
        {"play while paused",
         [&](AudioEngine& a) {
             a.playBackgroundMusic(kMain, true);
             a.pauseBackgroundMusic();
             // Playing the file that is already paused starts it again and clears the pause; no
             // resume is needed first.
             a.playBackgroundMusic(kMain, true);
         },
         {kMain, true, false}},
        {"stop with release", [](AudioEngine& a) { a.stopBackgroundMusic(true); }, {"", false, false}},
        {"play without a file", [](AudioEngine& a) { a.playBackgroundMusic(""); }, {"", false, false}},
    };
    for (const Step& s : steps) {
        // Names the step in a failure message, as the checks themselves sit in a shared helper.
        SCOPED_TRACE(s.what);
        s.op(audio);
        expectState(audio, s.after);
    }
}

TEST_F(AudioEngineTest, SameFileRestartsWithTheNewLoopFlag) {
    audio.playBackgroundMusic("Music/MainBGM.mp3", true);
    audio.playBackgroundMusic("Music/MainBGM.mp3", false);
    expectState(audio, {"Music/MainBGM.mp3", true, false});
    EXPECT_FALSE(audio.isMusicLooping());
    // Both plays are in the record: asking for the file that already plays is carried out again,
    // not skipped.
    EXPECT_EQ(audio.takeCalls().size(), 2u);
}

TEST_F(AudioEngineTest, EffectIdsStartAtOneAndAreNeverReused) {
    unsigned a = audio.playEffect("Music/FruitSelect_0.mp3");
    unsigned b = audio.playEffect("Music/FruitSelect_1.mp3");
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    audio.stopEffect(a);
    audio.stopAllEffects();
    // Both earlier effects have been stopped by now, yet the new one gets 3: numbering goes on
    // from the last id given and does not look for free ones.
    unsigned c = audio.playEffect("Music/FruitSelect_0.mp3");
    EXPECT_EQ(c, 3u);
    // An empty name and a null pointer give 0, which stands for no effect. Neither uses up a
    // number, so the next real effect gets 4, straight after 3.
    EXPECT_EQ(audio.playEffect(""), 0u);
    EXPECT_EQ(audio.playEffect(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(audio.playEffect("Music/FruitSelect_2.mp3"), 4u);
}

TEST_F(AudioEngineTest, StoppingEffectsIsHarmlessForZeroAndUnknownIds) {
    unsigned a = audio.playEffect("Music/QM_juiceSound_3.mp3");
    unsigned b = audio.playEffect("Music/QM_juiceSound_3.mp3", true);
    // Neither 0 nor 999 was handed out here, so both effects must still be active afterwards.
    audio.stopEffect(0);
    audio.stopEffect(999);
    EXPECT_EQ(audio.activeEffectCount(), 2u);
    audio.stopEffect(a);
    // The second stop names an id that is no longer active; it must not touch b, which is still
    // looping.
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectActive(a));
    EXPECT_TRUE(audio.isEffectActive(b));
    audio.stopAllEffects();
    EXPECT_EQ(audio.activeEffectCount(), 0u);
}

TEST_F(AudioEngineTest, EveryCallIsRecordedWithItsArgumentsUntilTaken) {
    audio.preloadBackgroundMusic("Music/MainBGM.mp3");
    audio.preloadEffect("Music/Button.mp3");
    audio.playBackgroundMusic("Music/MainBGM.mp3", true);
    unsigned id = audio.playEffect("Music/Button.mp3", false, 1.0f, 0.0f, 0.5f);
    audio.stopEffect(id);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    // One entry per call: the method name, then its arguments in order. The 1 for stopEffect is
    // the id of the first effect since the reset. The float arguments 1.0, 0.0 and 0.5 are exact
    // in binary, so they equal the double values here.
    std::vector<ValueVector> expected = {
        {Value("preloadBackgroundMusic"), Value("Music/MainBGM.mp3")},
        {Value("preloadEffect"), Value("Music/Button.mp3")},
        {Value("playBackgroundMusic"), Value("Music/MainBGM.mp3"), Value(true)},
        {Value("playEffect"), Value("Music/Button.mp3"), Value(false), Value(1.0), Value(0.0), Value(0.5)},
        {Value("stopEffect"), Value(1)},
        {Value("pauseBackgroundMusic")},
        {Value("resumeBackgroundMusic")},
        {Value("stopAllEffects")},
        {Value("stopBackgroundMusic"), Value(true)},
    };
    // Reading with calls() leaves the record as it is; takeCalls() returns the same entries and
    // empties it, so the next take finds none.
    EXPECT_EQ(audio.calls(), expected);
    EXPECT_EQ(audio.takeCalls(), expected);
    EXPECT_TRUE(audio.takeCalls().empty());
    // Taking the calls leaves the state alone.
    audio.playBackgroundMusic("Music/GameBGM.mp3", true);
    audio.takeCalls();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

// Nobody may drain the record for a long time: it keeps only the most recent calls.
TEST_F(AudioEngineTest, UndrainedRecordKeepsOnlyTheMostRecentCalls) {
    const std::size_t limit = AudioEngine::kCallRecordLimit;
    // Unknown ids are recorded too, which makes the id a running number. Ids 0 to limit + 4 are
    // limit + 5 calls, so the five oldest drop out: the front is 5 and the back is limit + 4.
    for (std::size_t i = 0; i < limit + 5; ++i) audio.stopEffect(static_cast<unsigned>(i));
    const std::vector<ValueVector>& calls = audio.calls();
    ASSERT_EQ(calls.size(), limit);
    EXPECT_EQ(calls.front(), (ValueVector{Value("stopEffect"), Value(5)}));
    EXPECT_EQ(calls.back(), (ValueVector{Value("stopEffect"), Value(static_cast<int>(limit + 4))}));
    EXPECT_EQ(audio.takeCalls().size(), limit);
    audio.stopAllEffects();
    EXPECT_EQ(audio.takeCalls(), (std::vector<ValueVector>{{Value("stopAllEffects")}}));
}

// As a phone's sound pool: past the most effects that play at once, the oldest one stops.
TEST_F(AudioEngineTest, TheOldestEffectStopsWhenTooManyPlay) {
    // Started first and looping, so it shows that a looping effect gets no special treatment when
    // the oldest has to go.
    const unsigned looping = audio.playEffect("Music/QM_juiceSound_3.mp3", true);
    std::vector<unsigned> ids;
    for (std::size_t i = 0; i < AudioEngine::kMaxPlayingEffects; ++i)
        ids.push_back(audio.playEffect("Music/Button.mp3"));
    EXPECT_FALSE(audio.isEffectActive(looping));
    EXPECT_EQ(audio.activeEffectCount(), AudioEngine::kMaxPlayingEffects);
    for (unsigned id : ids) EXPECT_TRUE(audio.isEffectActive(id)) << id;
    // Frees one place, so the next effect fits without pushing out ids[0]. The one after that
    // finds the engine full again and stops ids[0], by then the oldest. The index needs a limit of
    // at least six effects.
    audio.stopEffect(ids[5]);
    const unsigned next = audio.playEffect("Music/Button.mp3");
    EXPECT_TRUE(audio.isEffectActive(ids[0])) << "a stopped effect made room";
    EXPECT_TRUE(audio.isEffectActive(next));
    audio.playEffect("Music/Button.mp3");
    EXPECT_FALSE(audio.isEffectActive(ids[0]));
    EXPECT_EQ(audio.activeEffectCount(), AudioEngine::kMaxPlayingEffects);
}
