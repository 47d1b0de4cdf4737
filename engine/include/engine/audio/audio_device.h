#pragma once
// The sound output, through SDL2_mixer: synthesized clips (the music tracks and the effects) played
// on channels, each channel in a mixer group whose gain the context's mixers set. The device opens
// on first use (or when the display opens); headless runs and CI get SDL's dummy driver, and with
// no device at all it logs one warning and stays silent, while the mixer parameters keep working.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/synth.h"

namespace engine {

class Mixers;

class AudioDevice {
public:
    // Plays at the gains the mixers give; they tell it of every change.
    explicit AudioDevice(Mixers& mixers);
    // Whether music is synthesized when the device opens (on by default). Off, music voices are
    // silent; effects still play.
    static void setMusicEnabled(bool on) { musicEnabled_ = on; }
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device and synthesizes the effects now and the music on a worker thread. Returns
    // false, after a warning, when there is no device; later calls don't try again.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    // A voice id (or -1 when silent or the clip is unknown) controls a playing sound. Opens the
    // device when needed.
    int play(std::string_view clip, std::string_view group = "Effects", float volume = 1, bool loop = false,
             float fadeInSeconds = 0);
    void playEffect(std::string_view name, float volume = 1) { play(name, "Effects", volume); }
    void stop(int voice, float fadeOutSeconds = 0);
    void stopAll();
    bool isPlaying(int voice) const;
    void setVolume(int voice, float volume);
    // The gain the channel of a playing voice is set to (0..1), for tests; -1 when not playing.
    float voiceGain(int voice) const;

    // The clips that can be played: the music track names and the effect names.
    static bool hasClip(std::string_view name);

    // The mixers tell the device after every volume change.
    void volumesChanged();

private:
    static inline bool musicEnabled_ = true;
    struct Voice {
        uint32_t generation = 0;
        std::string group;
        float volume = 1;
    };
    struct Clip;  // a synthesized sound and the mixer's chunk made from it
    // The clip by that name with its chunk made (waiting for the music when needed); nullptr when
    // unknown or silent.
    Clip* loadedClip(std::string_view name);
    void waitForMusic();
    void applyVolumes();
    void applyVolume(int channel);
    bool decode(int voice, int& channel) const;

    Mixers& mixers_;
    bool open_ = false, tried_ = false;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
    std::vector<synth::Sound> pendingMusic_;
    std::thread musicThread_;
    std::atomic<bool> stopMusic_{false};  // closing before the music is ready
    std::vector<Voice> voices_;
};

}  // namespace engine
