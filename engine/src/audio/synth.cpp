/*
 * Synthesizes the music loops and sound effects as interleaved 16-bit stereo. A renderer creates a
 * Mix, lets the instruments add notes to it, may run echo or reverb over the whole buffer, and
 * passes it to finish(), which must come last because it scales the peak and converts to integers.
 * Music uses looping buffers, so tails that pass the end ring into the start; effects use plain
 * ones that cut them off. Noise starts from a fixed seed in each render, so a sound comes out the
 * same every time.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kSr = static_cast<float>(kSampleRate);

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz and 81 gives 880 Hz.
float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A sine table: the synth runs a few million oscillator steps at start-up.
struct SineTable {
    static constexpr int N = 4096;
    // One entry more than N, so interpolating from the last step has an upper neighbour to read.
    std::array<float, N + 1> t{};
    SineTable() {
        for (int i = 0; i <= N; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * i / N);
    }
    // phase in cycles
    float operator()(float phase) const {
        // Only the fraction of the phase counts, so callers may let it grow: 2.25 becomes 0.25,
        // table position 1024, a sine of 1.
        phase -= std::floor(phase);
        float x = phase * N;
        int i = static_cast<int>(x);
        float f = x - i;
        return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
    }
};
const SineTable& sine() {
    // Built on the first call; the language makes other threads wait until the table is complete.
    static SineTable s;
    return s;
}

// Correction that rounds off a saw's jump, given the phase t and the step dt, both in cycles. It
// is -1 just after the wrap and nears +1 just before it, so subtracting it from 2t - 1 brings both
// sides of the jump to 0. Further than one step from the wrap it is 0. Without it the hard edge
// would alias audibly.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Noise {
    uint32_t s = 0x1234567u;
    float next() {
        // The unsigned overflow is intended: it is the modulus of this linear congruential
        // generator.
        s = s * 1664525u + 1013904223u;
        // Takes the upper 24 bits, which are more random than the low ones and fit a float
        // exactly, and maps them to -1 up to just below 1.
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

// A stereo float buffer. Looping buffers wrap writes past the end around to the start.
struct Mix {
    std::vector<float> l, r;
    bool loop = false;
    explicit Mix(size_t n, bool looping) : l(n, 0), r(n, 0), loop(looping) {}
    size_t size() const { return l.size(); }
    void add(size_t i, float vl, float vr) {
        if (i >= size()) {
            if (!loop) return;
            // In a loop of 1000 samples, a write to 1005 lands on 5.
            i %= size();
        }
        l[i] += vl;
        r[i] += vr;
    }
};

// ---- instruments. Each renders one note into the mix at a start sample.

// Two detuned band-limited saws through a gently moving low-pass; slow attack and long release.
void pad(Mix& m, size_t start, float seconds, float note, float amp, float pan, float cutoff, float release = 1.6f) {
    const float f = midiHz(note);
    // Phase steps in cycles per sample. At 220 Hz the saws run at about 220.9 and 219.1 Hz, so
    // they beat slightly less than twice a second.
    const float d1 = f * 1.0042f / kSr, d2 = f * 0.9958f / kSr;
    const size_t hold = static_cast<size_t>(seconds * kSr);
    const size_t rel = static_cast<size_t>(release * kSr);
    // At most 0.9 s and never more than 45% of the note, so the attack is over before the release
    // begins: a 0.3 s note rises in 0.135 s.
    const float attack = std::min(0.9f, seconds * 0.45f) * kSr;
    // The start phase depends on the note, so the voices of a chord don't all begin at the same
    // point of their wave.
    float p1 = 0.13f * note - std::floor(0.13f * note), p2 = 0.71f;
    float lp1 = 0, lp2 = 0, a = 0;
    float fade = 1;
    // Multiplied in once per sample, this reaches exp(-4), about 0.018, at the end of the release,
    // without calling exp for each sample. The max avoids a division by zero.
    const float fadeStep = std::exp(-4.0f / std::max<float>(1, static_cast<float>(rel)));
    for (size_t i = 0; i < hold + rel; ++i) {
        float env = i < attack ? std::sin(0.5f * 3.14159265f * i / attack) : 1.0f;
        if (i >= hold) {
            fade *= fadeStep;
            // The linear factor takes the remaining 2% down to zero, so the note ends without a
            // click.
            env *= fade * (1.0f - static_cast<float>(i - hold) / rel);
        }
        p1 += d1, p2 += d2;
        if (p1 >= 1) p1 -= 1;
        if (p2 >= 1) p2 -= 1;
        float s1 = 2 * p1 - 1 - polyBlep(p1, d1);
        float s2 = 2 * p2 - 1 - polyBlep(p2, d2);
        // The cutoff breathes a little so a held chord doesn't sound static (updated every 64
        // samples: far faster than anyone hears it move).
        if ((i & 63) == 0) {
            // Swings 25% either way about every nine seconds: a cutoff of 900 moves between 675
            // and 1125 Hz. The test also passes at i = 0, so the filter coefficient is set before
            // its first use.
            float c = cutoff * (1.0f + 0.25f * sine()(static_cast<float>(start + i) / kSr * 0.11f));
            a = 1.0f - std::exp(-kTwoPi * c / kSr);
        }
        lp1 += a * (s1 - lp1);
        lp2 += a * (s2 - lp2);
        float v = env * amp;
        // Pan blends the two saws in opposite proportions per side. At 0.5 both sides are equal;
        // further from it the detuning is heard as width.
        m.add(start + i, v * (lp1 * (1 - pan) + lp2 * pan), v * (lp2 * (1 - pan) + lp1 * pan));
    }
}

// A soft plucked bell: a sine with a touch of frequency modulation that fades as the note decays.
void pluck(Mix& m, size_t start, float note, float amp, float pan, float decay, float brightness) {
    const float f = midiHz(note);
    // After five decay times the level is exp(-5), below 1%, so the cut is hardly heard. A decay
    // of 0.3 renders 1.5 s.
    const size_t len = static_cast<size_t>(decay * 5.0f * kSr);
    const auto& s = sine();
    const float step = std::exp(-1.0f / (decay * kSr));
    float decayEnv = 1;
    for (size_t i = 0; i < len; ++i) {
        float t = static_cast<float>(i) / kSr;
        // Rises over the first 2.5 ms to avoid a click at the strike.
        float env = decayEnv * std::min(1.0f, t * 400.0f);
        decayEnv *= step;
        // The modulation depth follows the envelope, so the note starts bright and mellows into a
        // plain sine.
        float mod = brightness * env * s(f * 2.0f * t);
        float v = s(f * t + mod * 0.25f) * env * amp;
        m.add(start + i, v * (1 - pan), v * pan);
    }
}

// A round bass: sine plus a little second harmonic, softly saturated.
void bass(Mix& m, size_t start, float seconds, float note, float amp) {
    const float f = midiHz(note);
    const size_t len = static_cast<size_t>((seconds + 0.25f) * kSr);
    const auto& s = sine();
    for (size_t i = 0; i < len; ++i) {
        float t = static_cast<float>(i) / kSr;
        // A 12.5 ms rise, then full level until the note ends. The 0.25 s tail falls to about 1%,
        // and the last factor adds an accent that settles at 0.75.
        float env = std::min(1.0f, t * 80.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) * 18.0f)) *
                    (0.75f + 0.25f * std::exp(-t * 6.0f));
        float x = (s(f * t) + 0.3f * s(2 * f * t)) * 1.4f;
        // Bends large values towards 1 without reaching it, which rounds the peaks instead of
        // clipping them.
        float v = x / (1 + std::fabs(x)) * env * amp;
        m.add(start + i, v, v);
    }
}

// A sine dropping quickly from 130 Hz towards 45 Hz. The phase is summed step by step because the
// frequency changes; multiplying the current frequency by t would give the wrong pitch.
void kick(Mix& m, size_t start, float amp) {
    const size_t len = static_cast<size_t>(0.35f * kSr);
    float phase = 0;
    for (size_t i = 0; i < len; ++i) {
        float t = static_cast<float>(i) / kSr;
        float f = 45.0f + 85.0f * std::exp(-t * 28.0f);
        phase += f / kSr;
        float v = sine()(phase) * std::exp(-t * 9.0f) * amp;
        m.add(start + i, v, v);
    }
}

// The generator belongs to the caller, so successive hats continue its sequence and don't sound
// identical.
void hat(Mix& m, size_t start, float amp, float pan, Noise& n) {
    const size_t len = static_cast<size_t>(0.06f * kSr);
    float prev = 0;
    for (size_t i = 0; i < len; ++i) {
        float t = static_cast<float>(i) / kSr;
        float x = n.next();
        float hp = x - prev;  // a first difference: only the hiss remains
        prev = x;
        float v = hp * std::exp(-t * 70.0f) * amp;
        m.add(start + i, v * (1 - pan), v * pan);
    }
}

// ---- effects applied over a whole loop. Two passes: the first fills the delay lines with the
// loop's own tail, so the start of the second already hears the end of the loop.

void pingPongEcho(Mix& m, float delaySeconds, float feedback, float wet) {
    const size_t D = std::max<size_t>(1, static_cast<size_t>(delaySeconds * kSr));
    std::vector<float> dl(D, 0), dr(D, 0);
    // Results go to separate buffers because the second pass has to read the untouched input
    // again.
    std::vector<float> outL(m.size()), outR(m.size());
    size_t k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < m.size(); ++i) {
            // The slot is read before it is overwritten, so it holds what was stored D samples
            // ago.
            float yl = dl[k], yr = dr[k];
            // Each side is fed the other side's echo, so repeats swap sides. An input of 1 on both
            // sides echoes as 0.7 left and 0.3 right, then with feedback 0.38 as 0.114 left and
            // 0.266 right.
            dl[k] = m.l[i] * 0.7f + yr * feedback;
            dr[k] = m.r[i] * 0.3f + yl * feedback;
            if (pass == 1 || !m.loop) {
                outL[i] = m.l[i] + yl * wet;
                outR[i] = m.r[i] + yr * wet;
            }
            k = (k + 1) % D;
        }
        if (!m.loop) break;
    }
    m.l.swap(outL);
    m.r.swap(outR);
}

// A delay that feeds back into itself through a low-pass, so high frequencies die away faster than
// low ones. The buffer must not be empty, since its size is the divisor that wraps k.
struct Comb {
    std::vector<float> buf;
    size_t k = 0;
    float store = 0;
    float process(float x, float fb, float damp) {
        float y = buf[k];
        store = y * (1 - damp) + store * damp;
        buf[k] = x + store * fb;
        k = (k + 1) % buf.size();
        return y;
    }
};
struct Allpass {
    std::vector<float> buf;
    size_t k = 0;
    float process(float x) {
        float b = buf[k];
        float y = -x + b;
        buf[k] = x + b * 0.5f;
        k = (k + 1) % buf.size();
        return y;
    }
};

// A small room of parallel combs and series allpasses; the stereo image comes from slightly
// different lengths per side.
void reverb(Mix& m, float wet, float size) {
    // Delay lengths in samples, all different so that the echoes of the combs don't fall together.
    const int lens[4] = {1557, 1617, 1491, 1422};
    Comb cl[4], cr[4];
    for (int i = 0; i < 4; ++i) {
        cl[i].buf.assign(static_cast<size_t>(lens[i] * size), 0);
        cr[i].buf.assign(static_cast<size_t>((lens[i] + 23) * size), 0);
    }
    Allpass al[2], ar[2];
    al[0].buf.assign(556, 0), al[1].buf.assign(225, 0);
    ar[0].buf.assign(579, 0), ar[1].buf.assign(248, 0);
    std::vector<float> outL(m.size()), outR(m.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < m.size(); ++i) {
            // The room is fed a quiet mono sum, since feedback of 0.84 lets one comb build up to
            // 6.25 times a steady input and four of them are added.
            float x = (m.l[i] + m.r[i]) * 0.5f * 0.2f;
            float yl = 0, yr = 0;
            for (int c = 0; c < 4; ++c) {
                yl += cl[c].process(x, 0.84f, 0.3f);
                yr += cr[c].process(x, 0.84f, 0.3f);
            }
            for (auto& a : al) yl = a.process(yl);
            for (auto& a : ar) yr = a.process(yr);
            if (pass == 1 || !m.loop) {
                outL[i] = m.l[i] + yl * wet;
                outR[i] = m.r[i] + yr * wet;
            }
        }
        if (!m.loop) break;
    }
    m.l.swap(outL);
    m.r.swap(outR);
}

// Scales the loudest sample to peakTarget, so the levels used before only matter relative to each
// other. A peak of 2 with a target of 0.7 gives a gain of 0.35.
Sound finish(Mix& m, float peakTarget) {
    // A tiny floor rather than zero, so a silent mix doesn't divide by zero.
    float peak = 1e-6f;
    for (size_t i = 0; i < m.size(); ++i) peak = std::max({peak, std::fabs(m.l[i]), std::fabs(m.r[i])});
    float g = peakTarget / peak;
    Sound s;
    s.samples.resize(m.size() * 2);
    for (size_t i = 0; i < m.size(); ++i) {
        s.samples[i * 2] = static_cast<int16_t>(std::lround(std::clamp(m.l[i] * g, -1.0f, 1.0f) * 32767));
        s.samples[i * 2 + 1] = static_cast<int16_t>(std::lround(std::clamp(m.r[i] * g, -1.0f, 1.0f) * 32767));
    }
    return s;
}

// ---- music

struct Chord {
    float root;                 // bass note
    std::array<float, 4> pad;   // voicing
};
// A minor, moving i - VI - III - VII: open and unresolved, good under play.
const Chord kAm{45, {57, 60, 64, 71}};
const Chord kF{41, {53, 57, 60, 64}};
const Chord kC{48, {52, 55, 59, 64}};
const Chord kG{43, {50, 55, 59, 62}};
// Its 56 lies a semitone below the 57 in kAm, so closing a loop on this chord leads back to the
// first bar.
const Chord kE{40, {52, 56, 59, 64}};

Sound renderMusic(int tension, const std::atomic<bool>* stop) {
    // Relaxed order is enough: the flag only asks for an early end and no other data depends on
    // it. A null pointer means the render can't be cancelled.
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    struct Plan {
        float bpm;
        std::vector<Chord> bars;
        float padCutoff, padAmp;
        int arpPerBeat;  // 0: none
        bool bassPulse, drums;
    };
    // The loops must stay equally long to be crossfaded in step: 4 bars at 64 bpm, 6 at 96 and 8
    // at 128 all last 15 seconds. A new tempo needs a bar count in the same proportion.
    const Plan plans[3] = {
        {64, {kAm, kF, kC, kG}, 900, 0.16f, 0, false, false},
        {96, {kAm, kF, kC, kG, kF, kG}, 1300, 0.13f, 2, true, false},
        {128, {kAm, kAm, kF, kF, kC, kC, kG, kE}, 1800, 0.11f, 4, true, true},
    };
    const Plan& p = plans[std::clamp(tension, 0, 2)];
    const float beat = 60.0f / p.bpm;
    const float bar = beat * 4;
    const size_t n = static_cast<size_t>(std::lround(bar * p.bars.size() * kSr));
    Mix m(n, true);
    Noise noise;
    auto at = [&](float seconds) { return static_cast<size_t>(std::lround(seconds * kSr)); };

    for (size_t b = 0; b < p.bars.size(); ++b) {
        // Checked once per bar and between the effects below, so a cancelled render ends soon and
        // returns an empty sound.
        if (stopped()) return {};
        const Chord& c = p.bars[b];
        float t0 = b * bar;
        // Pads: the chord held for the bar, each voice panned a little differently.
        for (size_t v = 0; v < 4; ++v)
            pad(m, at(t0), bar, c.pad[v], p.padAmp, 0.3f + 0.13f * v, p.padCutoff);
        // A low root under everything.
        bass(m, at(t0), bar * (p.bassPulse ? 0.2f : 0.95f), c.root, p.bassPulse ? 0.16f : 0.12f);
        if (p.bassPulse) {
            int pulses = tension >= 2 ? 8 : 4;
            // Starts at 1 because the root above is already the first pulse. The fourth of every
            // four pulses jumps up an octave.
            for (int i = 1; i < pulses; ++i) {
                float step = bar / pulses;
                bass(m, at(t0 + i * step), step * 0.6f, c.root + (i % 4 == 3 ? 12 : 0), 0.11f);
            }
        }
        if (p.arpPerBeat == 0) {
            // Low tension: a few slow bell notes drifting over the pads.
            const int pattern[4] = {3, 1, 2, 0};
            // The notes fall on beats 0.5 and 2.5, and the bar number shifts the pattern: the
            // first bar plays voices 3 and 1, the second 1 and 2.
            for (int i = 0; i < 2; ++i)
                pluck(m, at(t0 + beat * (0.5f + 2 * i)), c.pad[static_cast<size_t>(pattern[(b + i) % 4])] + 12, 0.1f,
                      0.35f + 0.3f * i, 0.9f, 0.6f);
        } else {
            // Arpeggios climbing the chord, an octave up, with the top note every other bar.
            const int up[8] = {0, 1, 2, 3, 2, 1, 3, 2};
            int steps = 4 * p.arpPerBeat;
            float step = beat / p.arpPerBeat;
            for (int i = 0; i < steps; ++i) {
                // Step 6 of each eight is the top voice; in odd bars it goes up a second octave.
                float note = c.pad[static_cast<size_t>(up[i % 8])] + 12 + ((i % 8 == 6 && b % 2) ? 12 : 0);
                float accent = (i % p.arpPerBeat == 0) ? 1.0f : 0.7f;
                pluck(m, at(t0 + i * step), note, 0.085f * accent, i % 2 ? 0.3f : 0.7f,
                      tension >= 2 ? 0.18f : 0.3f, tension >= 2 ? 1.2f : 0.8f);
            }
        }
        if (p.drums) {
            for (int i = 0; i < 4; ++i) kick(m, at(t0 + i * beat), 0.32f);
            // The hats fall a quarter and three quarters into each beat, between the kicks, with
            // the second one louder.
            for (int i = 0; i < 8; ++i) hat(m, at(t0 + (i + 0.5f) * beat * 0.5f), i % 2 ? 0.07f : 0.045f, 0.6f, noise);
        }
    }
    if (stopped()) return {};
    // Echoes come three quarters of a beat apart, so they stay in rhythm at any tempo. The reverb
    // runs afterwards so that the echoes sound in the room too.
    pingPongEcho(m, beat * 0.75f, 0.38f, tension == 0 ? 0.45f : 0.3f);
    if (stopped()) return {};
    reverb(m, tension == 0 ? 0.9f : 0.6f, 1.0f);
    return finish(m, 0.7f);
}

// ---- effects

Sound renderEffect(std::string_view name) {
    Noise noise;
    const auto& s = sine();
    auto make = [](float seconds) { return Mix(static_cast<size_t>(seconds * kSr), false); };
    if (name == "dash") {
        Mix m = make(0.32f);
        // Air rushing past: noise through a band-pass sweeping upwards, under a rising tone.
        float low = 0, band = 0, phase = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            // Sweeps from 500 to 5000 Hz over the length of the sound.
            float fc = 500.0f * std::pow(10.0f, t / 0.32f);
            float f = 2 * std::sin(3.14159265f * std::min(fc, 8000.0f) / kSr);
            float x = noise.next();
            // The order matters: low uses the band value of the previous sample, while high and
            // band use the new low.
            low += f * band;
            float high = x - low - 0.6f * band;
            band += f * high;
            phase += (260.0f + 700.0f * t / 0.32f) / kSr;
            float env = std::min(1.0f, t * 90.0f) * std::exp(-t * 11.0f);
            float v = (band * 0.9f + 0.25f * s(phase)) * env;
            m.add(i, v * (0.4f + t), v * (1.4f - t));
        }
        return finish(m, 0.6f);
    }
    if (name == "hit") {
        Mix m = make(0.22f);
        float phase = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            // The pitch falls from 230 Hz towards 70 Hz. The noise in the next line fades within a
            // few milliseconds and leaves just a click at the front.
            phase += (70.0f + 160.0f * std::exp(-t * 30.0f)) / kSr;
            float v = s(phase) * std::exp(-t * 16.0f) + noise.next() * std::exp(-t * 260.0f) * 0.6f;
            m.add(i, v, v);
        }
        return finish(m, 0.7f);
    }
    if (name == "kill") {
        Mix m = make(0.6f);
        // A bright two-tone chime with a falling sparkle.
        pluck(m, 0, 81, 0.5f, 0.45f, 0.16f, 1.6f);
        pluck(m, static_cast<size_t>(0.045f * kSr), 88, 0.35f, 0.55f, 0.14f, 1.2f);
        pluck(m, static_cast<size_t>(0.09f * kSr), 93, 0.2f, 0.5f, 0.1f, 0.8f);
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            float v = noise.next() * std::exp(-t * 40.0f) * 0.15f;
            m.add(i, v, v);
        }
        return finish(m, 0.65f);
    }
    if (name == "damage") {
        Mix m = make(0.55f);
        float p = 0, lp = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            // The pitch halves every 0.5 s, from 110 to 55 Hz.
            float f = 110.0f * std::pow(0.5f, t / 0.5f);
            float dt = f / kSr;
            p += dt;
            if (p >= 1) p -= 1;
            float saw = 2 * p - 1 - polyBlep(p, dt);
            lp += 0.12f * (saw - lp);
            // An 18 Hz flutter between 0.4 and 1.
            float trem = 0.7f + 0.3f * s(t * 18.0f);
            float x = lp * 2.5f * trem;
            float v = x / (1 + std::fabs(x)) * std::min(1.0f, t * 200.0f) * std::exp(-t * 5.0f);
            m.add(i, v, v);
        }
        return finish(m, 0.7f);
    }
    if (name == "level-up") {
        Mix m = make(1.1f);
        const float notes[5] = {69, 73, 76, 81, 85};
        for (int i = 0; i < 5; ++i)
            pluck(m, static_cast<size_t>(i * 0.075f * kSr), notes[i], 0.3f, 0.3f + 0.1f * i, 0.3f, 0.9f);
        // Enters at 0.3 s together with the last of the five notes. With its release it lasts 0.7
        // s, so it ends inside the 1.1 s buffer.
        pad(m, static_cast<size_t>(0.3f * kSr), 0.3f, 81, 0.12f, 0.5f, 2500, 0.4f);
        pingPongEcho(m, 0.11f, 0.3f, 0.3f);
        return finish(m, 0.65f);
    }
    if (name == "button") {
        Mix m = make(0.08f);
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            float v = (s(1150 * t) * 0.8f + s(2300 * t) * 0.2f) * std::exp(-t * 70.0f) * std::min(1.0f, t * 2000.0f);
            m.add(i, v, v);
        }
        return finish(m, 0.5f);
    }
    if (name == "star") {
        Mix m = make(0.45f);
        pluck(m, 0, 91, 0.4f, 0.4f, 0.08f, 0.5f);
        pluck(m, static_cast<size_t>(0.06f * kSr), 96, 0.35f, 0.6f, 0.09f, 0.5f);
        return finish(m, 0.55f);
    }
    if (name == "combo-tier") {
        Mix m = make(0.7f);
        // A quick upward sweep that lands on a bright bell: the combo climbing a step.
        float phase = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.16f * kSr); ++i) {
            float t = static_cast<float>(i) / kSr;
            // Climbs two octaves, from 420 to 1680 Hz, in 0.16 s. The bells below start 10 ms
            // before it ends, so no gap is heard.
            phase += (420.0f * std::pow(4.0f, t / 0.16f)) / kSr;
            float v = s(phase) * 0.35f * std::min(1.0f, t * 300.0f) * (1 - t / 0.16f * 0.5f);
            m.add(i, v * 0.8f, v);
        }
        pluck(m, static_cast<size_t>(0.15f * kSr), 88, 0.45f, 0.5f, 0.12f, 1.4f);
        pluck(m, static_cast<size_t>(0.15f * kSr), 95, 0.25f, 0.6f, 0.1f, 1.0f);
        return finish(m, 0.6f);
    }
    if (name == "boss-arrival") {
        Mix m = make(1.4f);
        // A low, swelling horn of two detuned saws with a slow throb, over a heavy thump.
        kick(m, 0, 0.9f);
        float p1 = 0, p2 = 0, lp = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            // Bends up by 6% over the first half second, from 55 to 58.3 Hz.
            float f = 55.0f * (1 + 0.06f * std::min(1.0f, t * 2));
            float d1 = f * 1.01f / kSr, d2 = f * 0.99f / kSr;
            p1 += d1;
            p2 += d2;
            if (p1 >= 1) p1 -= 1;
            if (p2 >= 1) p2 -= 1;
            float saw = (2 * p1 - 1 - polyBlep(p1, d1)) + (2 * p2 - 1 - polyBlep(p2, d2));
            lp += 0.05f * (saw - lp);
            // Full after 0.4 s, held until 0.8 s, then down to about 5% at the end of the buffer.
            float swell = std::min(1.0f, t * 2.5f) * std::exp(-std::max(0.0f, t - 0.8f) * 5.0f);
            float throb = 0.75f + 0.25f * s(t * 5.0f);
            float v = lp * swell * throb;
            m.add(i, v, v);
        }
        return finish(m, 0.75f);
    }
    if (name == "boss-kill") {
        Mix m = make(1.3f);
        // A crash and a falling boom, then a wide major chord that rings out: the fight is won.
        float phase = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = static_cast<float>(i) / kSr;
            phase += (40.0f + 120.0f * std::exp(-t * 9.0f)) / kSr;
            float v = s(phase) * std::exp(-t * 4.5f) * 0.8f + noise.next() * std::exp(-t * 14.0f) * 0.5f;
            m.add(i, v, v);
        }
        const float chord[4] = {76, 81, 85, 88};
        // The notes enter 40 ms apart from 0.12 s on, spread from left to right, once the first
        // crash has begun to fade.
        for (int i = 0; i < 4; ++i)
            pluck(m, static_cast<size_t>((0.12f + 0.04f * i) * kSr), chord[i], 0.3f, 0.2f + 0.2f * i, 0.35f,
                  1.1f);
        pingPongEcho(m, 0.14f, 0.3f, 0.25f);
        return finish(m, 0.75f);
    }
    // An unknown name gives an empty sound, which the audio device treats as no clip.
    return {};
}

}  // namespace

const std::vector<std::string>& musicNames() {
    // The position is the tension passed to music(), and the audio device assigns finished tracks
    // to names by it, so the order must match the plans in renderMusic.
    static const std::vector<std::string> names{"Low Tension", "Mid Tension", "High Tension"};
    return names;
}

Sound music(int tension, const std::atomic<bool>* stop) { return renderMusic(tension, stop); }

const std::vector<std::string>& effectNames() {
    // The audio device renders exactly these at start-up, so a new effect needs an entry here as
    // well as a branch in renderEffect.
    static const std::vector<std::string> names{"dash",   "hit",  "kill",       "damage",       "level-up",
                                                "button", "star", "combo-tier", "boss-arrival", "boss-kill"};
    return names;
}

Sound effect(std::string_view name) { return renderEffect(name); }

}  // namespace engine::synth
