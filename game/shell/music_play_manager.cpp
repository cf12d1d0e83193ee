/*
 * Passes sound requests on to the shared AudioEngine and keeps no state of its own. The fruit
 * effects go through PlaySoundEffect, so the sound switch mutes them too. Switches are consulted
 * only when a sound is requested; silencing one that already plays takes a stop or pause call.
 */
#include "game/shell/music_play_manager.h"

#include "engine/base/format.h"
#include "engine/services/audio_engine.h"
#include "game/shell/global_data.h"

using engine::AudioEngine;

MusicPlayManager* MusicPlayManager::instance() {
    // Built on the first call and kept until the program ends; callers share it and must not
    // delete it.
    static MusicPlayManager manager;
    return &manager;
}

void MusicPlayManager::PlayBackMusic(const std::string& file, bool loop) {
    // A request made while music is off is dropped, not remembered, so switching music on later
    // needs a new call.
    if (!GlobalData::instance()->GetBacakMusicFlagOfGame()) return;
    AudioEngine::instance().playBackgroundMusic(file, loop);
}

unsigned int MusicPlayManager::PlaySoundEffect(const std::string& file) {
    if (!GlobalData::instance()->GetSoundFlagOfGame()) return 0;
    return AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void MusicPlayManager::StopSound(unsigned int effectId) { AudioEngine::instance().stopEffect(effectId); }

void MusicPlayManager::StopAllEffect() { AudioEngine::instance().stopAllEffects(); }

void MusicPlayManager::PauseCurrentBgMusic() { AudioEngine::instance().pauseBackgroundMusic(); }

void MusicPlayManager::ResumCurrentBgMusic() { AudioEngine::instance().resumeBackgroundMusic(); }

void MusicPlayManager::StopCurrentBgMusic(bool release) { AudioEngine::instance().stopBackgroundMusic(release); }

bool MusicPlayManager::IsPlayBackMusic() { return AudioEngine::instance().isBackgroundMusicPlaying(); }

void MusicPlayManager::PreloadBackMusic(const std::string& file) {
    AudioEngine::instance().preloadBackgroundMusic(file);
}

void MusicPlayManager::PreloadSoundEffect(const std::string& file) { AudioEngine::instance().preloadEffect(file); }

void MusicPlayManager::PlayFruitLineEffect(int note) {
    // The cast lets one comparison reject both ends: -1 becomes a huge unsigned value, well above
    // 12.
    if (static_cast<unsigned>(note) > 12) return;
    PlaySoundEffect(engine::formatName64("Music/FruitSelect_%d.mp3", note));
}

void MusicPlayManager::PlayFruitBowEffect(int) { PlaySoundEffect("Music/QM_juiceSound_3.mp3"); }

void MusicPlayManager::PlayGuoZhiSound(int) {}
