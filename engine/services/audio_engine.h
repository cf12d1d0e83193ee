#pragma once
// The sound service. There is no sound device: it keeps the background-music and effect state
// the game can ask about and records every call, for tests and the host's "dump audio".
//
// Music: one current file. Playing a new file replaces the current one and playing the same file
// restarts it; pause only pauses playing music and resume only resumes what pause paused;
// is-playing is false after stop and while paused. Stopping without release keeps the file
// loaded (currentMusic() still names it); stopping with release forgets it.
// Effects: every play answers a fresh id, starting at 1 and never reused (0 is never an id;
// a play without a file answers 0). Without a clock, an effect stays active until stopped, or
// until it is one of more than kMaxPlayingEffects: then the oldest one stops, as a phone's
// sound pool drops its oldest stream (so a long run does not keep every effect it ever played).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/recent_record.h"
#include "engine/base/value.h"

namespace engine {

class AudioEngine {
public:
    static AudioEngine& instance();

    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return playing_; }

    unsigned playEffect(const char* file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Harmless for 0 and for ids that are unknown or already stopped.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void preloadEffect(const char* file);

    void preloadBackgroundMusic(const std::string& file) { preloadBackgroundMusic(file.c_str()); }
    void playBackgroundMusic(const std::string& file, bool loop = false) {
        playBackgroundMusic(file.c_str(), loop);
    }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) {
        return playEffect(file.c_str(), loop, pitch, pan, gain);
    }
    void preloadEffect(const std::string& file) { preloadEffect(file.c_str()); }

    // State for dumps and tests.
    // The loaded music file; empty when there is none.
    const std::string& currentMusic() const { return music_; }
    bool isPaused() const { return paused_; }
    bool isMusicLooping() const { return loop_; }
    static constexpr std::size_t kMaxPlayingEffects = 32;
    bool isEffectActive(unsigned id) const;
    std::size_t activeEffectCount() const { return activeEffects_.size(); }

    // The calls since the last take, oldest first, as [operation name, arguments...]; the
    // operation names are the function names above, the arguments their values (file names as
    // strings, flags as booleans, pitch/pan/gain as numbers, ids as integers). Only the most
    // recent kCallRecordLimit calls are kept, so a long run that nobody drains stays flat.
    static constexpr std::size_t kCallRecordLimit = 4096;
    const std::vector<ValueVector>& calls() const { return calls_.entries(); }
    std::vector<ValueVector> takeCalls();
    // Forgets all state and calls; ids start at 1 again (tests).
    void reset();

private:
    void record(ValueVector call) { calls_.push(std::move(call)); }

    std::string music_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    unsigned nextEffectId_ = 1;
    std::vector<unsigned> activeEffects_;  // oldest first
    RecentRecord<ValueVector> calls_{kCallRecordLimit};
};

}  // namespace engine
