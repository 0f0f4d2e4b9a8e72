// AudioEngine: sound effects and one background music stream over SDL2_mixer.
//
// The engine opens the audio device on first use and end() releases everything (effects, cached
// sounds, music, the device); the next call opens it again. When no device can be opened it falls
// back to SDL's "dummy" driver, which plays silently; should even that fail, it goes on without
// sound. Either way play2d hands out ids, so callers work the same on a machine without sound.
//
// Effect ids count up from 1 over the whole run and are never reused, so a stale id never stops a
// newer effect. Sounds are looked up through FileUtils' search paths and cached by name (preload
// fills the cache ahead of time, uncache drops an entry). Volumes and mute are settings kept across
// end(). Frame-loop thread only (SDL_mixer mixes on its own audio thread).
#pragma once

#include <string>

namespace eng {

class AudioEngine {
public:
    static constexpr const char* TAG = "AudioEngine";
    static constexpr int INVALID_ID = -1;
    static constexpr int MAX_EFFECTS = 32;

    // The effect's id, or INVALID_ID when the file cannot be found or read, or every channel is busy.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAllEffects();
    // True while the effect plays (or is paused); false once it ended or was stopped.
    static bool isPlaying(int id);
    // Effects and music together.
    static void pauseAll();
    static void resumeAll();

    static bool playMusic(const std::string& file, bool loop = true);
    static void stopMusic(bool release = false);
    static bool isMusicPlaying();

    // Volumes from 0 to 1 (clamped).
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();
    static void setMusicVolume(float volume);
    static float getMusicVolume();
    // Silences effects and music without changing their volumes.
    static void setMute(bool mute);
    static bool isMute();

    static bool preload(const std::string& file);
    static void uncache(const std::string& file);
    static void uncacheAll();

    static void end();
    static bool isOpen();
    // SDL's audio driver in use ("dummy" on a machine without sound); "" while closed or silent.
    static std::string driverName();
};

} // namespace eng
