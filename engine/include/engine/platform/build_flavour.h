#pragma once
// Development or release. The CMake option DASHLIGHT_FLAVOUR sets the default (the release preset
// builds the release flavour); the environment's DASHLIGHT_FLAVOUR ("development" or "release", the
// test suite's choice) comes next, and the command line's --development / --release win. Release
// builds talk to the real services; development builds use test advertising units and never sign in.
// The context holds the flavour its application runs as.
#include <cstdlib>
#include <cstring>

namespace engine {

class BuildFlavour {
public:
    bool isDevelopment() const { return !release_; }
    bool isRelease() const { return release_; }
    void setRelease(bool on) { release_ = on; }
    const char* name() const { return release_ ? "release" : "development"; }
    // The flavour this binary was built as, whatever the environment or the command line say.
    static const char* builtName() { return DASHLIGHT_DEFAULT_RELEASE != 0 ? "release" : "development"; }

private:
    // The build's default unless the environment names a flavour.
    static bool startsAsRelease() {
        const char* env = std::getenv("DASHLIGHT_FLAVOUR");
        if (env && std::strcmp(env, "development") == 0) return false;
        if (env && std::strcmp(env, "release") == 0) return true;
        return DASHLIGHT_DEFAULT_RELEASE != 0;
    }
    bool release_ = startsAsRelease();
};

}  // namespace engine
