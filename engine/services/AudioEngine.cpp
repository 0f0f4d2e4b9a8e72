/*
 * Plays short effects on a fixed set of mixer channels and one music track beside them, through
 * SDL_mixer. All state sits in one process-wide struct, and the device is opened by the first call
 * that plays or preloads. Callers hold ids rather than channels; channelOf maps an id back to its
 * channel as long as that channel has not been given to another sound. If neither a real nor a
 * dummy device opens, the engine runs silent: files are still looked up, but the mixer is left
 * alone until end() allows a new attempt.
 */
#include "engine/services/AudioEngine.h"

#include "engine/services/FileUtils.h"
#include "engine/services/ServicesLog.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace eng {

namespace {

struct State {
    bool open = false;
    bool silent = false; // open, but with no device at all
    // Not reset by end(), so an id from an earlier session does not match a newer sound.
    int nextId = 1;
    // Indexed by mixer channel. An id stays after its sound has finished, until the channel is
    // reused or cleared, so a match here does not mean the sound is still playing.
    std::array<int, AudioEngine::MAX_EFFECTS> channelIds{};
    std::array<float, AudioEngine::MAX_EFFECTS> channelVolumes{};
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    Mix_Music* music = nullptr;
    // The name as passed to playMusic, compared there to decide whether the loaded track can be
    // reused.
    std::string musicFile;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    bool muted = false;
};

// Never destroyed: the sounds cached by a run that does not call end() stay reachable until the
// process ends (a destroyed map would drop them unfreed, which the leak checker reports).
State& st() {
    static State* s = new State;
    return *s;
}

float clamp01(float v) {
    // NaN needs its own case: std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

int mixLevel(float v) {
    // Effects volume 0.5 times channel volume 0.5 is 0.25, which gives level 32 of 128. Muting
    // only changes the result here, so the stored volumes come back when it ends.
    return st().muted ? 0 : static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void applyChannelVolume(int ch) {
    Mix_Volume(ch, mixLevel(st().effectsVolume * st().channelVolumes[ch]));
}

void applyVolumes() {
    for (int ch = 0; ch < AudioEngine::MAX_EFFECTS; ++ch) {
        applyChannelVolume(ch);
    }
    Mix_VolumeMusic(mixLevel(st().musicVolume));
}

bool tryOpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undoes the init above, so that a second attempt can start the subsystem with another
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Opens the device on first use after start or end(); false when running without sound.
bool ensureOpen() {
    State& s = st();
    if (s.open) {
        return !s.silent;
    }
    // Set before the attempt, so a failure is remembered and not repeated for each sound.
    s.open = true;
    s.silent = false;
    if (!tryOpenDevice()) {
        // Without a sound card SDL's audio init may succeed while the mixer cannot open a device.
        servicesLog(AudioEngine::TAG,
                    std::string("no sound device (") + SDL_GetError() + "); using the dummy driver");
        // The override priority makes the hint win over the environment variable of the same name.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool ok = tryOpenDevice();
        // The next open after end() tries the real device first again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) {
            servicesLog(AudioEngine::TAG,
                        std::string("no audio at all (") + SDL_GetError() + "); running silent");
            s.silent = true;
            return false;
        }
    }
    Mix_AllocateChannels(AudioEngine::MAX_EFFECTS);
    s.channelIds.fill(AudioEngine::INVALID_ID);
    s.channelVolumes.fill(1.0f);
    // Volumes and mute set while the device was closed take effect here.
    applyVolumes();
    return true;
}

// Gives -1 for an id whose channel has been cleared or reused, and whenever there is no device.
int channelOf(int id) {
    if (id == AudioEngine::INVALID_ID || !st().open || st().silent) {
        return -1;
    }
    for (int ch = 0; ch < AudioEngine::MAX_EFFECTS; ++ch) {
        if (st().channelIds[ch] == id) {
            return ch;
        }
    }
    return -1;
}

// Cached under the requested name, not the path. A failed load is not cached, so the next request
// tries again.
Mix_Chunk* chunkFor(const std::string& file, const std::string& path) {
    auto& chunks = st().chunks;
    if (auto it = chunks.find(file); it != chunks.end()) {
        return it->second;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        servicesLog(AudioEngine::TAG, "cannot read " + path + ": " + Mix_GetError());
        return nullptr;
    }
    chunks[file] = c;
    return c;
}

std::string findSound(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        servicesLog(AudioEngine::TAG, "no sound file " + file);
    }
    return path;
}

} // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    bool device = ensureOpen();
    // Looked up even without a device, so a missing file is reported in a silent run too.
    std::string path = findSound(file);
    if (path.empty()) {
        return INVALID_ID;
    }
    if (!device) {
        // A silent run hands out an id as if the sound had started; isPlaying says false for it
        // and stop ignores it.
        return st().nextId++;
    }
    Mix_Chunk* chunk = chunkFor(file, path);
    if (!chunk) {
        return INVALID_ID;
    }
    for (int ch = 0; ch < MAX_EFFECTS; ++ch) {
        // A paused channel counts as playing, so pauseAll does not free channels for new sounds.
        if (Mix_Playing(ch)) {
            continue;
        }
        // The level is set before the sound starts, so no sample plays at a channel's old volume.
        st().channelVolumes[ch] = clamp01(volume);
        applyChannelVolume(ch);
        // The count is of extra repeats: 0 plays once, -1 loops without end.
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            servicesLog(TAG, "cannot play " + file + ": " + Mix_GetError());
            return INVALID_ID;
        }
        int id = st().nextId++;
        // Overwrites the id of the channel's previous sound, which from now on is not found.
        st().channelIds[ch] = id;
        return id;
    }
    servicesLog(TAG, "every channel is busy; " + file + " not played");
    return INVALID_ID;
}

void AudioEngine::stop(int id) {
    // An old id finds no channel, so it cannot stop the sound that took its place.
    if (int ch = channelOf(id); ch >= 0) {
        Mix_HaltChannel(ch);
        st().channelIds[ch] = INVALID_ID;
    }
}

void AudioEngine::stopAllEffects() {
    if (st().open && !st().silent) {
        // Channel -1 means all channels; music is separate and goes on.
        Mix_HaltChannel(-1);
        st().channelIds.fill(INVALID_ID);
    }
}

bool AudioEngine::isPlaying(int id) {
    int ch = channelOf(id);
    // Both tests are needed, as the id outlives a sound that ended by itself.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void AudioEngine::pauseAll() {
    if (st().open && !st().silent) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
}

void AudioEngine::resumeAll() {
    if (st().open && !st().silent) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

bool AudioEngine::playMusic(const std::string& file, bool loop) {
    bool device = ensureOpen();
    std::string path = findSound(file);
    if (path.empty()) {
        return false;
    }
    if (!device) {
        return true;
    }
    State& s = st();
    // Halted before any free below. Asking for the current file again restarts it from the loaded
    // track.
    Mix_HaltMusic();
    if (s.music && s.musicFile != file) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
    }
    if (!s.music) {
        s.music = Mix_LoadMUS(path.c_str());
        if (!s.music) {
            servicesLog(TAG, "cannot read " + path + ": " + Mix_GetError());
            return false;
        }
        s.musicFile = file;
    }
    Mix_VolumeMusic(mixLevel(s.musicVolume));
    // Here 1 means one play, unlike the repeat count of Mix_PlayChannel.
    return Mix_PlayMusic(s.music, loop ? -1 : 1) == 0;
}

void AudioEngine::stopMusic(bool release) {
    State& s = st();
    if (!s.open || s.silent) {
        return;
    }
    Mix_HaltMusic();
    // Without release the track stays loaded, so playing the same file again need not read it.
    if (release && s.music) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.musicFile.clear();
    }
}

bool AudioEngine::isMusicPlaying() {
    return st().open && !st().silent && Mix_PlayingMusic() != 0;
}

void AudioEngine::setEffectsVolume(float volume) {
    st().effectsVolume = clamp01(volume);
    // With no device the value is only stored, and ensureOpen applies it later.
    if (st().open && !st().silent) {
        applyVolumes();
    }
}

float AudioEngine::getEffectsVolume() {
    return st().effectsVolume;
}

void AudioEngine::setMusicVolume(float volume) {
    st().musicVolume = clamp01(volume);
    if (st().open && !st().silent) {
        Mix_VolumeMusic(mixLevel(st().musicVolume));
    }
}

float AudioEngine::getMusicVolume() {
    return st().musicVolume;
}

void AudioEngine::setMute(bool mute) {
    st().muted = mute;
    if (st().open && !st().silent) {
        applyVolumes();
    }
}

bool AudioEngine::isMute() {
    return st().muted;
}

bool AudioEngine::preload(const std::string& file) {
    bool device = ensureOpen();
    std::string path = findSound(file);
    if (path.empty()) {
        return false;
    }
    // In a silent run a file that exists counts as preloaded, though nothing is read.
    return !device || chunkFor(file, path) != nullptr;
}

void AudioEngine::uncache(const std::string& file) {
    auto& chunks = st().chunks;
    auto it = chunks.find(file);
    // Chunks are cached only while a device is open, so this return also keeps the mixer calls
    // below from running without one.
    if (it == chunks.end()) {
        return;
    }
    // A chunk must not be freed while a channel still plays it.
    for (int ch = 0; ch < MAX_EFFECTS; ++ch) {
        // The mixer also reports the last chunk of a channel that has finished, so an idle channel
        // may be halted and cleared here too.
        if (Mix_GetChunk(ch) == it->second) {
            Mix_HaltChannel(ch);
            st().channelIds[ch] = INVALID_ID;
        }
    }
    Mix_FreeChunk(it->second);
    chunks.erase(it);
}

void AudioEngine::uncacheAll() {
    if (st().open && !st().silent) {
        // All channels stop before the chunks they may be reading are freed.
        Mix_HaltChannel(-1);
        st().channelIds.fill(INVALID_ID);
    }
    for (auto& [file, chunk] : st().chunks) {
        Mix_FreeChunk(chunk);
    }
    st().chunks.clear();
}

void AudioEngine::end() {
    State& s = st();
    if (!s.open) {
        return;
    }
    if (!s.silent) {
        // Chunks and music are freed while the mixer is still open. The open flag must still be
        // set as well, since uncacheAll and stopMusic test it before they halt anything. Volumes
        // and mute are kept for the next opening.
        uncacheAll();
        stopMusic(true);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.silent = false;
}

bool AudioEngine::isOpen() {
    return st().open;
}

std::string AudioEngine::driverName() {
    // Empty when closed or silent; after the fallback in ensureOpen it names the dummy driver.
    if (!st().open || st().silent) {
        return "";
    }
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

} // namespace eng
