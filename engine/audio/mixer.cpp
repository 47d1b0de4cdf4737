#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {
constexpr int kChannels = 24;
}  // namespace

Mixer& Mixer::instance() {
    static Mixer m;
    return m;
}

Mixer::Mixer() {
    bindParameter("MasterVolume", "Master");
    bindParameter("MusicVolume", "Music");
    bindParameter("EffectsVolume", "Effects");
}

Mixer::~Mixer() { close(); }

float Mixer::dbToGain(float db) {
    if (std::isnan(db) || db <= kSilentDb) return 0;
    return std::pow(10.0f, db / 20.0f);
}

bool Mixer::open() {
    if (open_) return true;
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
    // The music takes a moment to synthesize; it is ready long before a menu has faded in.
    pendingMusic_.clear();
    musicThread_ = std::thread([this] {
        std::vector<synth::Sound> tracks;
        for (int i = 0; i < 3; ++i) tracks.push_back(synth::music(i));
        pendingMusic_ = std::move(tracks);
    });
    applyVolumes();
    return true;
}

void Mixer::waitForMusic() {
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

void Mixer::close() {
    if (musicThread_.joinable()) musicThread_.join();
    pendingMusic_.clear();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void Mixer::bindParameter(std::string name, std::string group) {
    for (auto& p : params_)
        if (p.name == name) {
            p.group = std::move(group);
            applyVolumes();
            return;
        }
    params_.push_back({std::move(name), std::move(group), 0});
    applyVolumes();
}

bool Mixer::setFloat(std::string_view name, float db) {
    for (auto& p : params_)
        if (p.name == name) {
            p.db = db;
            applyVolumes();
            return true;
        }
    return false;
}

bool Mixer::getFloat(std::string_view name, float& db) const {
    for (auto& p : params_)
        if (p.name == name) {
            db = p.db;
            return true;
        }
    return false;
}

float Mixer::groupGain(std::string_view group) const {
    if (!listener_) return 0;
    float g = 1;
    for (auto& p : params_)
        if (p.group == group || (p.group == "Master" && group != "Master")) g *= dbToGain(p.db);
    return g;
}

void Mixer::setListenerActive(bool on) {
    listener_ = on;
    applyVolumes();
}

void Mixer::applyVolume(int ch) {
    const Voice& v = voices_[static_cast<size_t>(ch)];
    float g = std::clamp(v.volume * groupGain(v.group), 0.0f, 1.0f);
    Mix_Volume(ch, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
}

void Mixer::applyVolumes() {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

bool Mixer::hasClip(std::string_view name) const {
    for (auto& n : synth::musicNames())
        if (n == name) return true;
    for (auto& n : synth::effectNames())
        if (n == name) return true;
    return false;
}

Mix_Chunk* Mixer::chunk(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it == clips_.end()) {
        waitForMusic();
        it = clips_.find(std::string(name));
        if (it == clips_.end()) return nullptr;
    }
    Clip& c = *it->second;
    if (!c.chunk && !c.sound.samples.empty())
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.sound.samples.data()),
                                    static_cast<Uint32>(c.sound.samples.size() * sizeof(int16_t)));
    return c.chunk;
}

int Mixer::play(std::string_view clip, std::string_view group, float volume, bool loop, float fadeIn) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(clip);
    if (!c) {
        logWarning("audio: no sound named \"" + std::string(clip) + "\"");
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
    ++v.generation;
    v.group = std::string(group);
    v.volume = volume;
    applyVolume(ch);
    int loops = loop ? -1 : 0;
    int got = fadeIn > 0 ? Mix_FadeInChannel(ch, c, loops, static_cast<int>(fadeIn * 1000))
                         : Mix_PlayChannel(ch, c, loops);
    if (got < 0) return -1;
    return ch | static_cast<int>((v.generation & 0x7FFFFFu) << 8);
}

namespace {
bool decode(int voice, int& ch, uint32_t& gen) {
    if (voice < 0) return false;
    ch = voice & 0xFF;
    gen = static_cast<uint32_t>(voice) >> 8;
    return ch < kChannels;
}
}  // namespace

bool Mixer::isPlaying(int voice) const {
    int ch;
    uint32_t gen;
    if (!open_ || !decode(voice, ch, gen)) return false;
    return (voices_[static_cast<size_t>(ch)].generation & 0x7FFFFFu) == gen && Mix_Playing(ch);
}

void Mixer::stop(int voice, float fadeOut) {
    if (!isPlaying(voice)) return;
    int ch = voice & 0xFF;
    if (fadeOut > 0)
        Mix_FadeOutChannel(ch, static_cast<int>(fadeOut * 1000));
    else
        Mix_HaltChannel(ch);
}

void Mixer::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

void Mixer::setVolume(int voice, float volume) {
    if (!isPlaying(voice)) return;
    int ch = voice & 0xFF;
    voices_[static_cast<size_t>(ch)].volume = volume;
    applyVolume(ch);
}

}  // namespace engine
