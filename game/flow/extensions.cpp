/*
 * Advances two visual and audio effects one frame at a time and fills numbered placeholders in
 * text. Both effects step by the world's frame time, wait for the end of the frame, then write
 * exact final values, so uneven frames leave no remainder. The crossfade also holds a flag shared
 * by all fades, guarded by a local object. The formatter is a single left-to-right scan that gives
 * up at the first malformed item.
 */
#include "game/flow/extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

namespace {
// Clears the crossfade flag when its owner goes away mid-fade and the sequence is dropped; otherwise
// the music would never switch again. A fade that ends normally clears the flag itself and lets go:
// by the time its last frame has passed, the flag may be another fade's.
struct CrossfadeFlag {
    bool& flag;
    bool armed = true;
    explicit CrossfadeFlag(bool& f) : flag(f) { flag = true; }
    void release() {
        flag = false;
        armed = false;
    }
    ~CrossfadeFlag() {
        if (armed) flag = false;
    }
};
}  // namespace

engine::Sequence Extensions::CrossfadeVolumes(std::string vfrom, std::string vto, float fadeTime,
                                              engine::Mixer& mixer, const engine::World& world) {
    // The guard lives in the sequence's own frame, so dropping the sequence runs its destructor
    // and clears the flag.
    CrossfadeFlag running(_cfade);
    float elapsed = 0;
    while (elapsed < fadeTime) {
        elapsed += float(world.time().deltaTime);
        float u = std::clamp(elapsed / fadeTime, 0.0f, 1.0f);
        // The 0.0001 floor keeps log10 finite, at -80 dB. Halfway, both amplitudes are about 0.5,
        // so both parameters stand near -6 dB.
        mixer.setFloat(vfrom, 20.0f * std::log10(1.0f + (0.0001f - 1.0f) * u));
        mixer.setFloat(vto, 20.0f * std::log10(0.0001f + (1.0f - 0.0001f) * u));
        co_await engine::endOfFrame();
    }
    // The loop stops at -80 dB, so true silence is set here. A fadeTime of zero or less skips the
    // loop and lands here directly.
    mixer.setFloat(vfrom, -std::numeric_limits<float>::infinity());
    mixer.setFloat(vto, 0.0f);
    running.release();
    co_await engine::nextFrame();
}

engine::Sequence Extensions::GrowObjectUpToSize(float time, engine::Ref<engine::GameObject> o) {
    if (!o) co_return;
    engine::Vec3 full = o->transform().localScale();
    o->transform().setLocalScale({0, 0, 0});
    // The reference is tested again after each wait, since the object may be gone by then. Only x
    // decides the end; with time 2 and frames of 0.5 s, each step adds a quarter of full size.
    while (o && o->transform().localScale().x < full.x) {
        float step = float(o->world().time().deltaTime) / time;
        engine::Vec3 s = o->transform().localScale();
        o->transform().setLocalScale({s.x + full.x * step, s.y + full.y * step, s.z + full.z * step});
        co_await engine::endOfFrame();
    }
    // The last step can overshoot, so the exact scale is put back.
    if (o) o->transform().setLocalScale(full);
    co_await engine::nextFrame();
}

std::string Extensions::FormatWith(const std::string& str, const std::vector<std::string>& arg) {
    std::string out;
    // Gives back the untouched input plus the reason; text built so far in out is dropped.
    auto fail = [&](const std::string& why) { return str + " [format error: " + why + "]"; };
    for (size_t i = 0; i < str.size(); ++i) {
        char c = str[i];
        if (c == '}') {
            if (i + 1 < str.size() && str[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return fail("unmatched '}' at " + std::to_string(i));
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < str.size() && str[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = str.find('}', i);
        if (close == std::string::npos) return fail("unclosed '{' at " + std::to_string(i));
        std::string item = str.substr(i + 1, close - i - 1);
        // index[,alignment][:format]; the format part is kept for numbers' sake but the arguments are
        // already text, so it is ignored.
        std::string indexText = item.substr(0, item.find_first_of(",:"));
        // The six-character limit, with the digits-only test, keeps stoul from throwing.
        if (indexText.empty() || indexText.size() > 6 ||
            !std::all_of(indexText.begin(), indexText.end(), [](char d) { return d >= '0' && d <= '9'; }))
            return fail("\"{" + item + "}\" does not start with an argument number");
        size_t index = std::stoul(indexText);
        if (index >= arg.size())
            return fail("argument {" + indexText + "} given, but only " + std::to_string(arg.size()) + " argument(s)");
        int width = 0;
        // A comma after the colon belongs to the format part, not the alignment. Without a colon,
        // find gives npos, which is larger than any comma position.
        if (size_t comma = item.find(','); comma != std::string::npos && comma < item.find(':')) {
            std::string w = item.substr(comma + 1, item.find(':') - comma - 1);
            bool neg = !w.empty() && w[0] == '-';
            std::string digits = neg ? w.substr(1) : w;
            if (digits.empty() || digits.size() > 4 ||
                !std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }))
                return fail("bad alignment in \"{" + item + "}\"");
            width = std::stoi(digits) * (neg ? -1 : 1);
        }
        const std::string& a = arg[index];
        // Text longer than the width is never cut. For "abc", "{0,5}" puts two spaces in front and
        // "{0,-5}" puts them behind.
        size_t pad = size_t(std::abs(width)) > a.size() ? size_t(std::abs(width)) - a.size() : 0;
        if (width > 0) out.append(pad, ' ');
        out += a;
        if (width < 0) out.append(pad, ' ');
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

}  // namespace dashlight
