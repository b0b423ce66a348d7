/*
 * Ties level pictures to the layouts they show, and computes a camera that fits a set of points.
 * Key hashes the drawing settings with a layout's bytes, ReadIndex loads the keys stored in the
 * mode's card folder, and Check compares the two to list pictures that are absent or out of date.
 * Picture only looks for the file, so an outdated picture is still returned. Frame stands apart:
 * it works from its arguments alone and reads no files.
 */
#include "game/scenes/LevelCards.h"

#include "game/core/Sha256.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/storage/Files.h"
#include "game/scenes/Content.h"

namespace vorn::LevelCards {

namespace {

constexpr std::size_t kCardIndexBytes = std::size_t{1} << 20;
constexpr std::size_t kCardLayoutBytes = std::size_t{4} << 20;

// Drops folders and the last extension, so "a/track7.json" gives "track7". Layouts of one mode
// therefore need different stems, or they would share a picture.
std::string CardStem(const std::string& layoutFile) {
    std::string stem = std::filesystem::path(layoutFile).stem().string();
    return stem.empty() ? layoutFile : stem;
}

}  // namespace

std::string Folder(int mode) {
    std::string folder = "levels/";
    folder += LevelCatalogue::Folder(mode);
    folder += "/cards";
    return folder;
}

std::string PictureFile(int mode, const LevelEntry& entry) {
    std::string file = Folder(mode);
    file += '/';
    file += CardStem(entry.layout);
    file += ".png";
    return file;
}

// The settings go in front of the layout's bytes, so changing the look, sky or size outdates every
// picture of every mode, and changing one byte of a layout outdates its own. An unreadable layout
// gives an empty key, which Check counts as out of date.
std::string Key(int mode, const LevelEntry& entry) {
    auto bytes =
        ReadFile(JoinPath(Content::Folder(), LevelCatalogue::LayoutFile(mode, entry)), nullptr, kCardLayoutBytes);
    if (!bytes) return {};
    std::string keyed = "look ";
    keyed += std::to_string(kLook);
    keyed += " sky ";
    keyed += std::to_string(kSky);
    keyed += " size ";
    keyed += std::to_string(kWidth);
    keyed += 'x';
    keyed += std::to_string(kHeight);
    keyed += '\n';
    keyed += *bytes;
    return Sha256Hex(keyed);
}

std::vector<std::pair<std::string, std::string>> ReadIndex(int mode) {
    std::vector<std::pair<std::string, std::string>> keys;
    auto text = ReadFile(JoinPath(Content::Folder(), Folder(mode) + "/" + kIndexFile), nullptr, kCardIndexBytes);
    if (!text) return keys;
    // With exceptions off, malformed text yields a discarded value that is not an object. It then
    // ends like a missing file, in an empty list, and Check reports every existing picture as out
    // of date.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_object()) return keys;
    for (const auto& [layout, key] : doc["levels"].items())
        if (key.is_string()) keys.emplace_back(layout, key.get<std::string>());
    return keys;
}

// Gives at most one line per level; an empty result means each listed level has a picture whose
// stored key matches.
std::vector<std::string> Check(int mode) {
    std::vector<std::string> lines;
    std::vector<std::string> problems;  // the level list's own problems are the validator's to report
    auto entries = LevelCatalogue::Entries(mode, problems);
    auto index = ReadIndex(mode);
    for (const LevelEntry& entry : entries) {
        std::string picture = PictureFile(mode, entry);
        std::string line = "content/" + picture + ": ";
        if (!std::filesystem::is_regular_file(JoinPath(Content::Folder(), picture))) {
            line += "no picture of ";
            line += entry.layout;
            line += " (run tools/make_level_cards)";
            lines.push_back(line);
            continue;
        }
        auto kept = std::find_if(index.begin(), index.end(), [&](const auto& k) { return k.first == entry.layout; });
        std::string key = Key(mode, entry);
        // The test for an empty key keeps an unreadable layout from matching an empty stored key.
        if (kept == index.end() || key.empty() || kept->second != key) {
            line += "the picture of ";
            line += entry.layout;
            line += " is out of date (run tools/make_level_cards)";
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Picture(int mode, int index) {
    std::vector<std::string> problems;
    auto entries = LevelCatalogue::Entries(mode, problems);
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    std::string path = JoinPath(Content::Folder(), PictureFile(mode, entries[static_cast<std::size_t>(index)]));
    std::error_code error;
    // The error_code form returns false instead of throwing, so a file system error ends in an
    // empty path like a missing picture.
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

// Expects a vertical field of view between 0 and 180 degrees and a positive aspect. The margin
// widens each point sideways and upwards, in world units.
View Frame(const std::vector<glm::vec3>& points, float fovDegrees, float aspect, float margin) {
    View view;
    // Returns early because the mean below divides by the number of points.
    if (points.empty()) {
        view.position = {0, 60, -60};
        return view;
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    // The track's long axis (the main axis of its points on the ground) runs across the picture,
    // seen from 25° round off square and 55° down.
    glm::vec3 mean(0);
    for (const glm::vec3& p : points) mean += p;
    mean /= static_cast<float>(points.size());
    float xx = 0, zz = 0, xz = 0;
    for (const glm::vec3& p : points) {
        xx += (p.x - mean.x) * (p.x - mean.x);
        zz += (p.z - mean.z) * (p.z - mean.z);
        xz += (p.x - mean.x) * (p.z - mean.z);
    }
    // Angle of the greatest spread on the ground, from the sums above. A track along X gives 0 and
    // a yaw of 25°, looking mostly along +Z; one along Z gives 90° and a yaw of -65°, looking
    // mostly along -X. Both lie across the picture.
    float axis = 0.5f * std::atan2(2 * xz, xx - zz);
    float yaw = -axis + glm::radians(25.0f), pitch = glm::radians(55.0f);
    glm::vec3 forward =
        glm::normalize(glm::vec3(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)));
    glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
    glm::vec3 up = glm::cross(right, forward);
    float tanV = std::tan(glm::radians(fovDegrees) * 0.5f), tanH = tanV * aspect;
    // Twice: back far enough for every point, then centred on what the view holds.
    glm::vec3 target = centre;
    float distance = 0;
    for (int pass = 0; pass < 2; ++pass) {
        distance = 0;
        for (const glm::vec3& p : points) {
            glm::vec3 d = p - target;
            float x = std::abs(glm::dot(d, right)) + margin, y = std::abs(glm::dot(d, up)) + margin;
            float depth = glm::dot(d, forward);
            // A point fits when its offset is at most (distance + depth) times the tangent, solved
            // here for distance. With x 30, tanH 0.5 and depth 10 the camera needs 30 / 0.5 - 10 =
            // 50. The farthest demand wins.
            distance = std::max({distance, x / tanH - depth, y / tanV - depth});
        }
        float xLo = std::numeric_limits<float>::max(), xHi = std::numeric_limits<float>::lowest();
        float yLo = xLo, yHi = xHi;
        for (const glm::vec3& p : points) {
            glm::vec3 d = p - target;
            // Kept at 1 or more so that a point level with the camera or behind it can't divide by
            // zero or flip sign.
            float depth = std::max(1.0f, glm::dot(d, forward) + distance);
            float x = glm::dot(d, right) / depth, y = glm::dot(d, up) / depth;
            xLo = std::min(xLo, x);
            xHi = std::max(xHi, x);
            yLo = std::min(yLo, y);
            yHi = std::max(yHi, y);
        }
        // The middle of the projected range, scaled by distance, becomes a shift in world units:
        // slopes from -0.2 to 0.4 at distance 100 move the target 10 to the right. Only the first
        // pass shifts, since the distance must be worked out again for the moved target; a shift
        // after the last pass could push points out of view.
        if (pass == 0) target += (right * (xLo + xHi) * 0.5f + up * (yLo + yHi) * 0.5f) * distance;
    }
    view.target = target;
    view.position = target - forward * distance;
    return view;
}

}  // namespace vorn::LevelCards
