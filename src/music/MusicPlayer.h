// MusicPlayer: the client's sound effects by name. One instance, made when the sound module loads
// (load(), again at a hot-update restart), which reads the stored switches and the host app's sound
// switch at once. Effect names map to files through the sound table `all_music` of the resource
// table; a name without a file, or a file that cannot be played, is logged once and plays nothing.
//
// Switches (key-value store, flushed at every change): game effects off ("is_effects_enabled",
// stored true = OFF), voice chat off ("is_chat_effects_enabled", true = OFF), chat bubbles on
// ("is_chat_pop_effects_enabled", true = ON). playMyEffect plays only with game effects on and the
// host's sound on; _playEffect (voice clips) looks at neither, only at the momentary mute. While
// `destroyInstancing` is set every play, stop, pause and resume does nothing.
//
// The background fades are chains of delayed calls of 0.02 s on the root layer Global (so they go on
// after the table view is gone), at most one of each kind at a time, holding the player weakly.
// There is never background music to play (`hasMusic` stays false): they change only the music
// volume. Frame-loop thread only.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

class MusicPlayer : public std::enable_shared_from_this<MusicPlayer> {
public:
    static constexpr const char* TAG = "MusicPlayer";
    static constexpr const char* BACKGROUND = "LOB_BG";
    static constexpr const char* CHIP = "CHIP";
    static constexpr float FADE_STEP_SECONDS = 0.02f;
    static constexpr float CHIP_RESET_SECONDS = 0.05f;

    // Makes the instance anew: initSetting, then the background music is asked to play.
    static void load();
    static MusicPlayer& get();

    // Plays the effect of that name once, when game effects are on and the host's sound is on; the
    // effect's id, or nothing when nothing plays.
    std::optional<int> playMyEffect(const std::string& name);
    // Plays a sound file as an effect; its id, or nothing while muted or being released, or when the
    // file cannot be played.
    std::optional<int> _playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    // Mutes effects for the moment (voice recording or playback); muting stops what plays.
    void setEffectMute(bool on);
    // Releases the audio engine; the next play makes it anew.
    void destroyInstance();
    // Reads the three switches and the host's sound switch again.
    void initSetting();

    // The background music: asked to play, stopped and released, paused and resumed (the engine
    // pauses all of its audio at once); with `hasMusic` false only the stop does anything.
    void playBackGround();
    void stopBackGround();
    void pauseBackGround();
    void resumeBackGround();
    void backgroundSineOut();
    void backgroundSineIn();

    // Each stores its switch and flushes the store.
    void setEffectsEnabledExceptVoice(bool off);
    void setEffectsEnabledChat(bool off);
    void setEffectsEnabledChatPop(bool on);
    // True when game effects are off.
    bool getEffectsEnabledExceptVoice() const { return pauseGameEffects; }
    // True when voice-chat playback is off.
    bool getChatEffectsEnabled() const { return pauseChatEffects; }
    // True when chat bubbles are on.
    bool getChatPopEnabled() const { return chatPopEffects; }

    // The chip-sound throttle: the first call plays CHIP, the second arms a reset after 0.05 s,
    // calls until the reset are silent. The id of what played, if anything.
    std::optional<int> playChipEffect();
    void preload() {}

    bool fadingOut() const { return fadeOut_; }
    bool fadingIn() const { return fadeIn_; }

    bool pauseGameEffects = false;
    bool pauseChatEffects = false;
    bool chatPopEffects = true;
    bool hasEffect = false;
    bool hasMusic = false;
    bool effect_mute = false;
    bool destroyInstancing = false;

private:
    void fadeOutStep(double v);
    void fadeInStep(double v);
    // Logs once per name.
    void missing(const std::string& what);

    bool fadeOut_ = false;
    bool fadeIn_ = false;
    int chipCount_ = 0;
    std::set<std::string> missing_;
};
