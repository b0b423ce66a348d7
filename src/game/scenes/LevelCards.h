#pragma once
// The pictures on the level cards: one small PNG of each level, rendered from the level itself by
// tools/make_level_cards (vorn_make_level_cards) into content/levels/<folder>/cards/, named after
// the layout file ("01.png" for "01.json"), and beside them cards.json, which keeps for each
// layout the key of the content its picture was made from:
//
//   {"look": 1, "levels": {"01.json": "<sha-256 hex>", ...}}
//
// The key hashes the layout file's bytes with kLook, so a changed level (or a changed way of
// drawing the pictures) shows as a stale picture. A missing or stale picture is a warning of the
// validator, never a failure: the game shows the card without a picture, or the older one.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/LevelCatalogue.h"

namespace vorn::LevelCards {

constexpr int kWidth = 256, kHeight = 128;
// Bumped when the camera, the sky or the size of the pictures change: every picture is then stale.
constexpr int kLook = 1;
constexpr int kSky = 0;  // the day sky, open on every level from the start
constexpr const char* kIndexFile = "cards.json";

std::string Folder(int mode);  // relative to content/: "levels/gt/cards"
std::string PictureFile(int mode, const LevelEntry& entry);  // relative to content/
// The key of the level's content as cards.json keeps it; empty when its layout file cannot be read.
std::string Key(int mode, const LevelEntry& entry);
// The keys cards.json keeps, by layout file; empty when it is missing or unreadable.
std::vector<std::pair<std::string, std::string>> ReadIndex(int mode);

// One line per level of the mode whose picture is missing or out of date.
std::vector<std::string> Check(int mode);
// The full path of the picture of level `index` of `mode` when its file is there; empty otherwise.
std::string Picture(int mode, int index);

// Where the camera of a card stands: high and three-quarters on, far enough back that every point
// (with `margin` units round it) lies inside a view of that vertical field of view and aspect.
struct View {
    glm::vec3 position{0};
    glm::vec3 target{0};
};
View Frame(const std::vector<glm::vec3>& points, float fovDegrees, float aspect, float margin);

}  // namespace vorn::LevelCards
