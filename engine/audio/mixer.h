#pragma once
// Sound output through SDL2_mixer. Volumes are named parameters in decibels (gain = 10^(dB/20);
// -80 dB or lower, or -inf, is silence), each driving a channel group: "MasterVolume" drives every
// group, "MusicVolume" the music and "EffectsVolume" the effects; bindParameter adds more. The
// listener switch mutes everything at once. Without a sound device the mixer logs a warning and
// stays silent; parameters still keep their values.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/synth.h"

struct Mix_Chunk;

namespace engine {

class Mixer {
public:
    static Mixer& instance();
    ~Mixer();

    static constexpr float kSilentDb = -80.0f;
    static float dbToGain(float db);

    // Opens the device (SDL_AUDIODRIVER=dummy in headless runs) and synthesizes the effects now
    // and the music on a worker thread. Returns false, after a warning, when there is no device.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    // ---- volume parameters
    void bindParameter(std::string name, std::string group);
    bool setFloat(std::string_view name, float db);  // false for an unknown parameter
    bool getFloat(std::string_view name, float& db) const;
    // The gain a group plays at: its parameters, the master's and the listener's.
    float groupGain(std::string_view group) const;
    void setListenerActive(bool on);
    bool listenerActive() const { return listener_; }

    // ---- playing. A voice id (or -1 when silent or the clip is unknown) controls a playing sound.
    int play(std::string_view clip, std::string_view group = "Effects", float volume = 1, bool loop = false,
             float fadeInSeconds = 0);
    void playEffect(std::string_view name, float volume = 1) { play(name, "Effects", volume); }
    void stop(int voice, float fadeOutSeconds = 0);
    void stopAll();
    bool isPlaying(int voice) const;
    void setVolume(int voice, float volume);
    // Music and effect names that can be played once the mixer is open.
    bool hasClip(std::string_view name) const;

private:
    Mixer();
    struct Param {
        std::string name, group;
        float db = 0;
    };
    struct Voice {
        uint32_t generation = 0;
        std::string group;
        float volume = 1;
    };
    Mix_Chunk* chunk(std::string_view name);
    void waitForMusic();
    void applyVolumes();
    void applyVolume(int channel);

    bool open_ = false;
    bool listener_ = true;
    std::vector<Param> params_;
    struct Clip {
        synth::Sound sound;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
    std::vector<synth::Sound> pendingMusic_;
    std::thread musicThread_;
    std::vector<Voice> voices_;
};

}  // namespace engine
