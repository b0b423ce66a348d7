/*
 * Collects possible content folders in order of preference and returns the first one that is a
 * directory, as a canonical path. Failures go into an error code instead of exceptions, so a
 * candidate that cannot be examined is passed over.
 */
#include "app/ContentFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vorn {

std::string FindContentFolder() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("VORN_STUNTS_CONTENT_DIR"); env && *env) candidates.emplace_back(env);
    std::error_code ec;
    // On a system without /proc this fails, and the candidates around the binary are left out.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        candidates.push_back(dir / "content");
        candidates.push_back(dir.parent_path() / "content");
        candidates.push_back(dir.parent_path() / "share" / "vorn-stunts" / "content");
    }
#ifdef VORN_SOURCE_CONTENT_DIR
    candidates.emplace_back(VORN_SOURCE_CONTENT_DIR);
#endif
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
    return {};
}

}  // namespace vorn
