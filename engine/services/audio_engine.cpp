/*
 * Keeps a model of background music and sound effects in place of real playback. Each playback
 * method, such as playEffect or stopAllEffects, first or last writes its name and arguments to the
 * call record, even when the request is then turned down, so a dump shows what was asked and not
 * just what took effect. Music is described by a file name and three flags, effects by a list of
 * active ids in the order they were started.
 */
#include "engine/services/audio_engine.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

namespace {

bool isName(const char* file) {
    return file && *file;
}

Value text(const char* s) {
    return Value(s ? s : "");
}

// Effect ids fit the int the recorded values carry; wrap-around ids stay distinct there too.
Value id(unsigned i) {
    return Value(static_cast<int>(i));
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::preloadBackgroundMusic(const char* file) {
    record({Value("preloadBackgroundMusic"), text(file)});
    if (!isName(file)) log("audio: preload of music without a file name");
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    record({Value("playBackgroundMusic"), text(file), Value(loop)});
    // A nameless request leaves the current music, its loop flag and any pause as they were.
    if (!isName(file)) {
        log("audio: music without a file name not played");
        return;
    }
    music_ = file;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record({Value("stopBackgroundMusic"), Value(releaseData)});
    playing_ = false;
    paused_ = false;
    // Without release, the file name and loop flag outlive the stop, but a resume does nothing
    // because paused_ is now false.
    if (releaseData) {
        music_.clear();
        loop_ = false;
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record({Value("pauseBackgroundMusic")});
    // playing_ and paused_ are never both true, so a second pause, or one after a stop, changes
    // nothing.
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record({Value("resumeBackgroundMusic")});
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

unsigned AudioEngine::playEffect(const char* file, bool loop, float pitch, float pan, float gain) {
    // Built before the id is chosen, so the record holds the arguments but not the id handed out.
    ValueVector call{Value("playEffect"), text(file), Value(loop), Value(pitch), Value(pan), Value(gain)};
    if (!isName(file)) {
        record(std::move(call));
        log("audio: effect without a file name not played");
        return 0;
    }
    unsigned effect = nextEffectId_++;
    // After four billion plays the counter wraps; 0 stays reserved for "no effect".
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    // Room is made before the new id goes in, so the list never exceeds the limit: with ids 1 to
    // 32 active, playing 33 drops 1.
    if (activeEffects_.size() >= kMaxPlayingEffects) activeEffects_.erase(activeEffects_.begin());
    activeEffects_.push_back(effect);
    record(std::move(call));
    return effect;
}

bool AudioEngine::isEffectActive(unsigned effect) const {
    return std::find(activeEffects_.begin(), activeEffects_.end(), effect) != activeEffects_.end();
}

void AudioEngine::stopEffect(unsigned effect) {
    record({Value("stopEffect"), id(effect)});
    auto it = std::find(activeEffects_.begin(), activeEffects_.end(), effect);
    if (it != activeEffects_.end()) activeEffects_.erase(it);
}

void AudioEngine::stopAllEffects() {
    record({Value("stopAllEffects")});
    activeEffects_.clear();
}

void AudioEngine::preloadEffect(const char* file) {
    record({Value("preloadEffect"), text(file)});
    if (!isName(file)) log("audio: preload of an effect without a file name");
}

std::vector<ValueVector> AudioEngine::takeCalls() {
    return calls_.take();
}

void AudioEngine::reset() {
    *this = AudioEngine();
}

}  // namespace engine
