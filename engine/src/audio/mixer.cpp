/*
 * Holds named volume parameters in decibels, each acting on one group, and tells the owning Mixers
 * about changes so that playing sounds follow. Lookups go through param(), and a mixer field in
 * JSON is resolved by name among the context's mixers.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/platform/log.h"

namespace engine {

// 20 dB is a factor of ten: -20 gives 0.1 and 0 gives 1. NaN and anything at or below kSilentDb
// become exactly zero.
float Mixer::dbToGain(float db) {
    if (std::isnan(db) || db <= kSilentDb) return 0;
    return std::pow(10.0f, db / 20.0f);
}

float Mixer::gainToDb(float gain) {
    // Written as a negation so that NaN takes this branch along with zero and negative gains.
    if (!(gain > 0)) return kMinusInfinity;
    return 20.0f * std::log10(gain);
}

Mixer::Parameter* Mixer::param(std::string_view n) {
    for (auto& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}

const Mixer::Parameter* Mixer::param(std::string_view n) const {
    for (auto& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}

Mixer& Mixer::expose(std::string parameter, std::string group, float db) {
    if (Parameter* p = param(parameter)) {
        p->group = std::move(group);
        p->db = db;
    } else {
        params_.push_back({std::move(parameter), std::move(group), db});
    }
    owner_.volumesChanged();
    return *this;
}

Mixer& Mixer::bindParameter(std::string parameter, std::string group) {
    if (Parameter* p = param(parameter)) {
        // Only the group changes here; the current level survives, whereas expose() would
        // overwrite it.
        p->group = std::move(group);
        owner_.volumesChanged();
        return *this;
    }
    return expose(std::move(parameter), std::move(group));
}

bool Mixer::hasParameter(std::string_view parameter) const { return param(parameter) != nullptr; }

bool Mixer::setVolume(std::string_view parameter, float db) {
    Parameter* p = param(parameter);
    if (!p) {
        // A missing name is logged once per mixer, so a caller that keeps trying it doesn't flood
        // the log.
        if (std::find(warned_.begin(), warned_.end(), parameter) == warned_.end()) {
            warned_.emplace_back(parameter);
            logWarning("audio: the mixer \"" + name_ + "\" has no volume parameter \"" + std::string(parameter) + "\"");
        }
        return false;
    }
    if (p->db == db) return true;
    p->db = db;
    owner_.volumesChanged();
    return true;
}

float Mixer::volume(std::string_view parameter) const {
    const Parameter* p = param(parameter);
    return p ? p->db : kMinusInfinity;
}

bool Mixer::getVolume(std::string_view parameter, float& db) const {
    const Parameter* p = param(parameter);
    if (!p) return false;
    db = p->db;
    return true;
}

bool FieldCodec<Mixer*>::read(const json& j, Mixer*& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    out = ctx.context ? ctx.context->mixers().find(j.get<std::string>()) : nullptr;
    // An unknown name is reported here and still returns true; false is kept for a value of the
    // wrong JSON type.
    if (!out) ctx.fail("no mixer named \"" + j.get<std::string>() + "\"");
    return true;
}

}  // namespace engine
