#pragma once
// The checks that need the whole assets folder at once: every scene read and checked as a load would
// (not only the first one shown), every language key against the texts the game authors, and the
// templates that nothing uses. setupGame runs them at start-up, so a mistake in any scene stops the
// game before its first frame; "dashlight check-assets DIR" runs them without a window.
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace dashlight {

class AssetCheck {
  public:
    // world holds what setupGame loaded from assetsDir; templatesNamed, the templates its data named.
    static void run(const std::filesystem::path& assetsDir, engine::World& world,
                    const std::set<std::string>& templatesNamed, std::vector<std::string>& errors,
                    std::vector<std::string>& warnings);

    // "dashlight check-assets [DIR]": every mistake on stderr, one a line; 0 when none is an error,
    // 1 when one is, 2 on a usage mistake.
    static int command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace dashlight
