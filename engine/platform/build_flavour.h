#pragma once
// Development or release. The CMake option DASHLIGHT_FLAVOUR sets the default; the command line's
// --development / --release override it. Release builds talk to the real services; development
// builds use test advertising units and never sign in.
namespace engine {

class BuildFlavour {
public:
    static bool isDevelopment() { return !release(); }
    static bool isRelease() { return release(); }
    static void setRelease(bool on) { release() = on; }

private:
    static bool& release() {
        static bool r = DASHLIGHT_DEFAULT_RELEASE != 0;
        return r;
    }
};

}  // namespace engine
