#pragma once
// The one door through which the game plays sound. The two play operations obey the player's
// music and sound switches (read at every request); everything else acts regardless.
#include <string>

class MusicPlayManager {
public:
    static MusicPlayManager* instance();

    void PlayBackMusic(const std::string& file, bool loop);
    // Returns the effect id, or 0 when the sound switch is off.
    unsigned int PlaySoundEffect(const std::string& file);
    void StopSound(unsigned int effectId);
    void StopAllEffect();
    void PauseCurrentBgMusic();
    void ResumCurrentBgMusic();
    void StopCurrentBgMusic(bool release);
    bool IsPlayBackMusic();
    void PreloadBackMusic(const std::string& file);
    void PreloadSoundEffect(const std::string& file);
    // The rising note of a chain: notes 0..12; anything else plays nothing.
    void PlayFruitLineEffect(int note);
    void PlayFruitBowEffect(int unused);
    void PlayGuoZhiSound(int unused);

private:
    MusicPlayManager() = default;
};
