#pragma once
// The game's music and sound effects, synthesized at start-up so nothing ships as audio files.
// Music loops seamlessly: notes that ring past the end of the loop, and the echo and reverb tails,
// wrap around to its start.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::synth {

constexpr int kSampleRate = 44100;

// Interleaved stereo, 16-bit.
struct Sound {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / 2; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// The three music loops of rising tension: 0 "Low Tension", 1 "Mid Tension", 2 "High Tension".
// A set stop flag (checked every bar) ends the work early with an empty sound.
const std::vector<std::string>& musicNames();
Sound music(int tension, const std::atomic<bool>* stop = nullptr);

// Short effects: "dash", "hit", "kill", "damage", "level-up", "button", "star", "combo-tier",
// "boss-arrival", "boss-kill".
const std::vector<std::string>& effectNames();
Sound effect(std::string_view name);  // empty for an unknown name

}  // namespace engine::synth
