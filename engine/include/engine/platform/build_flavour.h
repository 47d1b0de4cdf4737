#pragma once
// Development or release. The CMake option DASHLIGHT_FLAVOUR sets the default (the release preset
// builds the release flavour); the environment's DASHLIGHT_FLAVOUR ("development" or "release", the
// test suite's choice) comes next, and the command line's --development / --release win. Release
// builds talk to the real services; development builds use test advertising units and never sign in.
#include <cstdlib>
#include <cstring>

namespace engine {

class BuildFlavour {
public:
    static bool isDevelopment() { return !release(); }
    static bool isRelease() { return release(); }
    static void setRelease(bool on) { release() = on; }
    static const char* name() { return release() ? "release" : "development"; }
    // The flavour this binary was built as, whatever the environment or the command line say.
    static const char* builtName() { return DASHLIGHT_DEFAULT_RELEASE != 0 ? "release" : "development"; }

  private:
    static bool& release() {
        static bool r = [] {
            const char* env = std::getenv("DASHLIGHT_FLAVOUR");
            if (env && std::strcmp(env, "development") == 0) return false;
            if (env && std::strcmp(env, "release") == 0) return true;
            return DASHLIGHT_DEFAULT_RELEASE != 0;
        }();
        return r;
    }
};

}  // namespace engine
