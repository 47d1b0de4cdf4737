/*
 * Plays synthesized sounds on SDL_mixer channels and gives callers an int handle for each sound it
 * starts. Opening builds the effects at once and leaves the music to a thread, whose tracks are
 * taken over only after it is joined. A play call finds the clip, picks a free channel and stores
 * group and volume in that channel's voice, so a later mixer change can recompute its loudness.
 * Calls that take a handle decode it first and ignore one whose channel has been reused since.
 */
#include "engine/audio/audio_device.h"

#include <string_view>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/mixers.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
constexpr int kChannels = 24;
}  // namespace

struct AudioDevice::Clip {
    // The chunk points into these samples without copying them, so they must stay alive and
    // unresized until the chunk is freed.
    synth::Sound sound;
    Mix_Chunk* chunk = nullptr;
};

AudioDevice::AudioDevice(Mixers& mixers) : mixers_(mixers) {
    mixers_.setDevice(this);
}

AudioDevice::~AudioDevice() {
    // The mixers hold a raw pointer to this device, so it has to be withdrawn before the object
    // goes away.
    close();
    mixers_.setDevice(nullptr);
}

void AudioDevice::volumesChanged() {
    if (open_) applyVolumes();
}

bool AudioDevice::open() {
    if (open_) return true;
    // A failed attempt is remembered, so later play calls don't try the hardware and log again
    // each time; close() clears the mark.
    if (tried_) return false;
    tried_ = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    // Exactly this format, so synthesized samples can be handed over as they are.
    if (Mix_OpenAudioDevice(synth::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        logWarning(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    voices_.assign(kChannels, Voice{});
    open_ = true;
    for (const auto& name : synth::effectNames()) {
        auto clip = std::make_unique<Clip>();
        clip->sound = synth::effect(name);
        clips_[name] = std::move(clip);
    }
    // The music takes a moment to synthesize; it is ready long before a menu has faded in. Runs that
    // nobody hears (headless) leave it out, since waiting for it would only hold up the first frame.
    pendingMusic_.clear();
    // Reset before the thread starts, since an earlier close() leaves the flag set and synthesis
    // would stop at once.
    stopMusic_ = false;
    if (!musicEnabled_) {
        applyVolumes();
        return true;
    }
    musicThread_ = std::thread([this] {
        std::vector<synth::Sound> tracks;
        for (int i = 0; i < 3 && !stopMusic_; ++i) tracks.push_back(synth::music(i, &stopMusic_));
        // While the thread runs nobody else touches pendingMusic_; joining it is what hands the
        // tracks over without a lock.
        pendingMusic_ = std::move(tracks);
    });
    applyVolumes();
    return true;
}

void AudioDevice::waitForMusic() {
    if (!musicThread_.joinable()) return;
    musicThread_.join();
    const auto& names = synth::musicNames();
    for (size_t i = 0; i < pendingMusic_.size() && i < names.size(); ++i) {
        auto clip = std::make_unique<Clip>();
        clip->sound = std::move(pendingMusic_[i]);
        clips_[names[i]] = std::move(clip);
    }
    pendingMusic_.clear();
}

void AudioDevice::close() {
    // A short run ends before the music is ready: no need to finish it.
    stopMusic_ = true;
    if (musicThread_.joinable()) musicThread_.join();
    pendingMusic_.clear();
    tried_ = false;
    if (!open_) return;
    // Channels must fall silent before their chunks are freed, and the chunks must go before the
    // samples they point into.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void AudioDevice::applyVolume(int ch) {
    const Voice& v = voices_[static_cast<size_t>(ch)];
    // A volume of 0.5 in a group with gain 0.5 gives 0.25, which is 32 of MIX_MAX_VOLUME's 128.
    float g = std::clamp(v.volume * mixers_.groupGain(v.group), 0.0f, 1.0f);
    Mix_Volume(ch, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
}

void AudioDevice::applyVolumes() {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

bool AudioDevice::hasClip(std::string_view name) {
    for (auto& n : synth::musicNames())
        if (n == name) return true;
    for (auto& n : synth::effectNames())
        if (n == name) return true;
    return false;
}

AudioDevice::Clip* AudioDevice::loadedClip(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it == clips_.end()) {
        // The effects are loaded by open(), so a miss may be a track still being synthesized. This
        // blocks until the thread is done.
        waitForMusic();
        it = clips_.find(std::string(name));
        if (it == clips_.end()) return nullptr;
    }
    Clip& c = *it->second;
    if (!c.chunk && !c.sound.samples.empty())
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.sound.samples.data()),
                                    static_cast<Uint32>(c.sound.samples.size() * sizeof(int16_t)));
    return c.chunk ? &c : nullptr;
}

int AudioDevice::play(std::string_view clip, std::string_view group, float volume, bool loop, float fadeIn) {
    if (!open_ && !open()) return -1;
    Clip* loaded = loadedClip(clip);
    Mix_Chunk* c = loaded ? loaded->chunk : nullptr;
    if (!c) {
        bool music = false;
        for (const auto& n : synth::musicNames()) music = music || n == clip;
        if (!(music && !musicEnabled_)) logWarning("audio: no sound named \"" + std::string(clip) + "\"");
        return -1;
    }
    // Pick the channel first so its volume is right before the first sample plays.
    int ch = -1;
    for (int i = 0; i < kChannels; ++i)
        if (!Mix_Playing(i)) {
            ch = i;
            break;
        }
    if (ch < 0) return -1;  // every channel busy: drop the sound rather than cut another
    Voice& v = voices_[static_cast<size_t>(ch)];
    // A new generation makes handles to the channel's previous sound stop matching, so they can't
    // stop or change this one.
    ++v.generation;
    v.group = std::string(group);
    v.volume = volume;
    applyVolume(ch);
    int loops = loop ? -1 : 0;
    int got = fadeIn > 0 ? Mix_FadeInChannel(ch, c, loops, static_cast<int>(fadeIn * 1000))
                         : Mix_PlayChannel(ch, c, loops);
    if (got < 0) return -1;
    // Bits 0 to 7 hold the channel and bits 8 to 30 the generation, which leaves the sign bit
    // clear so that -1 can mean failure. Channel 3 in generation 5 gives 3 + 5 * 256 = 1283.
    return ch | static_cast<int>((v.generation & 0x7FFFFFu) << 8);
}

bool AudioDevice::decode(int voice, int& ch) const {
    if (!open_ || voice < 0) return false;
    ch = voice & 0xFF;
    uint32_t gen = static_cast<uint32_t>(voice) >> 8;
    return ch < kChannels && (voices_[static_cast<size_t>(ch)].generation & 0x7FFFFFu) == gen;
}

bool AudioDevice::isPlaying(int voice) const {
    int ch;
    return decode(voice, ch) && Mix_Playing(ch);
}

void AudioDevice::stop(int voice, float fadeOut) {
    // Covers -1 and outdated handles too, so a caller may pass whatever it still holds.
    if (!isPlaying(voice)) return;
    int ch = voice & 0xFF;
    if (fadeOut > 0)
        Mix_FadeOutChannel(ch, static_cast<int>(fadeOut * 1000));
    else
        Mix_HaltChannel(ch);
}

void AudioDevice::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

void AudioDevice::setVolume(int voice, float volume) {
    if (!isPlaying(voice)) return;
    int ch = voice & 0xFF;
    voices_[static_cast<size_t>(ch)].volume = volume;
    applyVolume(ch);
}

float AudioDevice::voiceGain(int voice) const {
    int ch;
    if (!decode(voice, ch) || !Mix_Playing(ch)) return -1;
    return static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

}  // namespace engine
