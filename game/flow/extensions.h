#pragma once
// Small shared tools: two timed effects written as step sequences (a music crossfade on the mixer and
// the grow-in of a new object from nothing), the flag that tells whether a crossfade runs, and a text
// formatting shortcut. Start the sequences on a component: they stop when its object goes away.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {
class GameObject;
class Mixer;
class World;
}  // namespace engine

namespace dashlight {

class Extensions {
public:
    // Fades the mixer parameter vfrom from 0 dB to silence and vto from -80 dB to 0 dB over fadeTime
    // seconds of game time; the amplitudes move linearly, the parameters take their decibels.
    // Fades at the frame time of world, the world the sequence runs in.
    static engine::Sequence CrossfadeVolumes(std::string vfrom, std::string vto, float fadeTime,
                                             engine::Mixer& mixer, const engine::World& world);
    // Grows o from zero to the scale it had when the sequence started, linearly over time seconds.
    static engine::Sequence GrowObjectUpToSize(float time, engine::Ref<engine::GameObject> o);
    static bool CrossfadeActive() { return _cfade; }
    // Composite formatting: "{0}", "{1}", ... become the arguments, "{0,5}" / "{0,-5}" pad to a width,
    // "{{" and "}}" are braces. A malformed format string gives the string itself followed by
    // " [format error: ...]" saying what is wrong, never a crash.
    static std::string FormatWith(const std::string& str, const std::vector<std::string>& arg);

private:
    static inline bool _cfade = false;
};

}  // namespace dashlight
