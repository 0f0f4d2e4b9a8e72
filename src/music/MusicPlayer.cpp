/*
 * Plays effects and background music through the audio engine for one shared player, which get()
 * creates on first use. Stored settings are read once by initSetting(); the setters change the
 * field and the store together. Effects pass two gates, the player's settings in playMyEffect()
 * and the mute in _playEffect(). The two fades are chains of delayed steps that watch each other's
 * flag, so starting one ends the other.
 */
#include "music/MusicPlayer.h"

#include "common/SK.h"
#include "common/Util.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "platform/Platform.h"
#include "res/GameRes.h"

#include <algorithm>

namespace {

std::shared_ptr<MusicPlayer>& slot() {
    static std::shared_ptr<MusicPlayer> player;
    return player;
}

void store(const char* key, bool value) {
    auto& store = eng::UserDefault::getInstance();
    store.setBoolForKey(key, value);
    // Flushed at once, so the choice does not wait for a later write.
    store.flush();
}

} // namespace

void MusicPlayer::load() {
    // The player must be owned by a shared_ptr, because the fades and the chip timer call
    // weak_from_this(). Loading again replaces it: references from get() must not be kept across
    // that, and pending steps of the old player find it gone and stop.
    slot() = std::make_shared<MusicPlayer>();
    slot()->initSetting();
    slot()->playBackGround();
}

MusicPlayer& MusicPlayer::get() {
    if (!slot()) {
        load();
    }
    return *slot();
}

void MusicPlayer::initSetting() {
    hasMusic = false;
    auto& s = eng::UserDefault::getInstance();
    pauseGameEffects = s.getBoolForKey(SK::IS_EFFECTS_ENABLED, SK::IS_EFFECTS_ENABLED_DEFAULT);
    pauseChatEffects = s.getBoolForKey(SK::IS_CAHT_EFFECTS_ENABLED, SK::IS_CAHT_EFFECTS_ENABLED_DEFAULT);
    chatPopEffects =
        s.getBoolForKey(SK::IS_CAHT_POP_EFFECTS_ENABLED, SK::IS_CAHT_POP_EFFECTS_ENABLED_DEFAULT);
    const auto& platform = ko::get().platform;
    hasEffect = platform && platform->isOpenSound();
}

void MusicPlayer::missing(const std::string& what) {
    // The insert succeeds only the first time, so each missing sound is logged once however often
    // it is asked for.
    if (missing_.insert(what).second) {
        logw("no sound for " + what + ": nothing plays", TAG);
    }
}

std::optional<int> MusicPlayer::playMyEffect(const std::string& name) {
    if (pauseGameEffects || !hasEffect) {
        return std::nullopt;
    }
    const std::string file = GameRes::music(name);
    if (file.empty()) {
        missing("the effect " + name);
        return std::nullopt;
    }
    return _playEffect(file);
}

// Checks only the mute and destroyInstancing, not the effect settings that playMyEffect() tests
// first. An empty result means nothing was started; otherwise the id is the one stopEffect()
// takes.
std::optional<int> MusicPlayer::_playEffect(const std::string& file, bool loop) {
    if (effect_mute || destroyInstancing) {
        return std::nullopt;
    }
    if (!eng::FileUtils::getInstance().isFileExist(file)) {
        missing("the file " + file);
        return std::nullopt;
    }
    const int id = eng::AudioEngine::play2d(file, loop);
    if (id == eng::AudioEngine::INVALID_ID) {
        missing("the file " + file);
        return std::nullopt;
    }
    return id;
}

void MusicPlayer::stopEffect(int id) {
    if (!destroyInstancing) {
        eng::AudioEngine::stop(id);
    }
}

void MusicPlayer::setEffectMute(bool on) {
    effect_mute = on;
    // Effects already playing are stopped as well, since the flag alone only blocks new ones.
    if (on && hasEffect && !destroyInstancing) {
        eng::AudioEngine::stopAllEffects();
    }
}

void MusicPlayer::destroyInstance() {
    eng::AudioEngine::end();
}

void MusicPlayer::playBackGround() {
    if (!hasMusic || destroyInstancing) {
        return;
    }
    const std::string file = GameRes::music(BACKGROUND);
    if (file.empty() || !eng::AudioEngine::playMusic(file, true)) {
        missing("the background music");
    }
}

void MusicPlayer::stopBackGround() {
    if (!destroyInstancing) {
        eng::AudioEngine::stopMusic(true);
    }
}

void MusicPlayer::pauseBackGround() {
    if (hasMusic && !destroyInstancing) {
        eng::AudioEngine::pauseAll();
    }
}

void MusicPlayer::resumeBackGround() {
    if (hasMusic && !destroyInstancing) {
        eng::AudioEngine::resumeAll();
    }
}

void MusicPlayer::backgroundSineOut() {
    if (fadeOut_) {
        return;
    }
    fadeOut_ = true;
    fadeIn_ = false;
    fadeOutStep(eng::AudioEngine::getEffectsVolume());
}

// One step of the fade-out, 0.01 lower each time; from 1 down to 0.02 that is about 98 steps. The
// volume travels as an argument and is not read back. If a fade-in has begun meanwhile, the
// pending step ends this chain without stopping the music.
void MusicPlayer::fadeOutStep(double v) {
    if (v <= 0.02) {
        stopBackGround();
    }
    if (v <= 0.02 || fadeIn_) {
        eng::AudioEngine::setMusicVolume(0);
        fadeOut_ = false;
        return;
    }
    v = std::max(0.0, v - 0.01);
    eng::AudioEngine::setMusicVolume(static_cast<float>(v));
    std::weak_ptr<MusicPlayer> weak = weak_from_this();
    if (!Util::delayRun(FADE_STEP_SECONDS, [weak, v] {
            if (const auto self = weak.lock()) {
                self->fadeOutStep(v);
            }
        })) {
        // No further step will come, so the flag is cleared; left set, it would make
        // backgroundSineOut() refuse every later call.
        fadeOut_ = false;
    }
}

void MusicPlayer::backgroundSineIn() {
    if (fadeIn_) {
        return;
    }
    playBackGround();
    // Both flags are switched before the first step: fadeInStep() would end at once if fadeOut_
    // were still set, and a pending fade-out step needs fadeIn_ to see that it is over.
    fadeIn_ = true;
    fadeOut_ = false;
    fadeInStep(0);
}

void MusicPlayer::fadeInStep(double v) {
    if (v >= 1) {
        playBackGround();
    }
    if (v >= 1 || fadeOut_) {
        eng::AudioEngine::setMusicVolume(1);
        fadeIn_ = false;
        return;
    }
    v += 0.01;
    eng::AudioEngine::setMusicVolume(static_cast<float>(v));
    std::weak_ptr<MusicPlayer> weak = weak_from_this();
    if (!Util::delayRun(FADE_STEP_SECONDS, [weak, v] {
            if (const auto self = weak.lock()) {
                self->fadeInStep(v);
            }
        })) {
        fadeIn_ = false;
    }
}

void MusicPlayer::setEffectsEnabledExceptVoice(bool off) {
    pauseGameEffects = off;
    store(SK::IS_EFFECTS_ENABLED, off);
}

void MusicPlayer::setEffectsEnabledChat(bool off) {
    pauseChatEffects = off;
    store(SK::IS_CAHT_EFFECTS_ENABLED, off);
}

void MusicPlayer::setEffectsEnabledChatPop(bool on) {
    chatPopEffects = on;
    store(SK::IS_CAHT_POP_EFFECTS_ENABLED, on);
}

std::optional<int> MusicPlayer::playChipEffect() {
    // Thins out a burst of chip sounds. The first call plays, the second is silent and starts the
    // timer that sets the count back to 0, and further calls until then are silent too: five calls
    // in a row give one sound.
    ++chipCount_;
    if (chipCount_ == 1) {
        return playMyEffect(CHIP);
    }
    if (chipCount_ == 2) {
        std::weak_ptr<MusicPlayer> weak = weak_from_this();
        Util::delayRun(CHIP_RESET_SECONDS, [weak] {
            if (const auto self = weak.lock()) {
                self->chipCount_ = 0;
            }
        });
    }
    return std::nullopt;
}
