// The level cards' pictures: the shipped ones are there and made from today's levels; a changed
// level, a lost picture or a lost index shows as a warning line naming the file; and the card
// camera frames a track whatever its shape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/storage/Files.h"
#include "game/scenes/LevelCards.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LevelCardPictures, EveryShippedLevelHasAPictureOfItsContentToday) {
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode)
        EXPECT_THAT(LevelCards::Check(mode), IsEmpty()) << "run tools/make_level_cards";
}

// A copy of the shipped levels, read as the content folder while it lives.
class CardContentCopy {
public:
    CardContentCopy() {
        root_ = fs::path(folder_.path()) / "content";
        fs::create_directories(root_);
        fs::copy(fs::path(VORN_SOURCE_DIR) / "content" / "levels", root_ / "levels", fs::copy_options::recursive);
        setenv("VORN_STUNTS_CONTENT_DIR", root_.c_str(), 1);
    }
    ~CardContentCopy() { unsetenv("VORN_STUNTS_CONTENT_DIR"); }
    fs::path operator/(const std::string& part) const { return root_ / part; }

private:
    test::TempFolder folder_;
    fs::path root_;
};

TEST(LevelCardPictures, AChangedLevelALostPictureAndALostIndexAreNamed) {
    CardContentCopy content;
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) ASSERT_THAT(LevelCards::Check(mode), IsEmpty());
    // One GT level changes by a single value; another loses its picture.
    {
        fs::path file = content / "levels/gt/03.json";
        auto layout = nlohmann::ordered_json::parse(ReadFile(file.string()).value_or("{}"));
        layout["width"] = layout.value("width", 10.0) + 1;
        std::ofstream(file) << layout.dump(1);
    }
    fs::remove(content / "levels/gt/cards/05.png");
    EXPECT_THAT(LevelCards::Check(0),
                ElementsAre("content/levels/gt/cards/03.png: the picture of 03.json is out of date (run "
                            "tools/make_level_cards)",
                            "content/levels/gt/cards/05.png: no picture of 05.json (run tools/make_level_cards)"));
    // The game still shows the older picture of a changed level, and none where it is gone.
    EXPECT_EQ(LevelCards::Picture(0, 2), (content / "levels/gt/cards/03.png").string());
    EXPECT_EQ(LevelCards::Picture(0, 4), "");
    EXPECT_EQ(LevelCards::Picture(0, 99), "");
    EXPECT_EQ(LevelCards::Picture(0, -1), "");
    // Without the index no picture can be told fresh.
    fs::remove(content / "levels/mega/cards/cards.json");
    std::vector<std::string> problems;
    auto mega = LevelCatalogue::Entries(1, problems);
    EXPECT_EQ(LevelCards::Check(1).size(), mega.size());
    // The other modes are untouched.
    EXPECT_THAT(LevelCards::Check(2), IsEmpty());
    EXPECT_THAT(LevelCards::Check(3), IsEmpty());
}

// Where each point lands in a card's view from View, in -1..1 across and up.
std::vector<glm::vec2> SeenInCard(const LevelCards::View& view, const std::vector<glm::vec3>& points, float fov,
                                  float aspect) {
    glm::mat4 m = glm::perspective(glm::radians(fov), aspect, 0.5f, 10000.0f) *
        glm::lookAt(view.position, view.target, glm::vec3(0, 1, 0));
    std::vector<glm::vec2> out;
    for (const glm::vec3& p : points) {
        glm::vec4 c = m * glm::vec4(p, 1);
        out.emplace_back(c.w > 0 ? glm::vec2(c) / c.w : glm::vec2(9));
    }
    return out;
}

TEST(LevelCardCamera, FramesTheWholeTrackFromAboveAndFillsThePicture) {
    const float fov = 40, aspect = 2;
    std::vector<glm::vec3> line, square, tower;
    for (int i = 0; i <= 100; ++i) line.push_back({i * 8.0f, i * 0.5f, i * 3.0f});  // long and rising
    for (int i = 0; i < 40; ++i) {
        float t = static_cast<float>(i) / 10;  // a square circuit, 300 a side
        square.push_back(t < 1       ? glm::vec3(300 * t, 0, 0)
                             : t < 2 ? glm::vec3(300, 0, 300 * (t - 1))
                             : t < 3 ? glm::vec3(300 * (3 - t), 0, 300)
                                     : glm::vec3(0, 0, 300 * (4 - t)));
    }
    for (int i = 0; i < 60; ++i)  // a spiral climb, narrow and tall
        tower.push_back({40 * std::cos(i * 0.4f), i * 2.0f, 40 * std::sin(i * 0.4f) + 500});
    for (const auto* points : {&line, &square, &tower}) {
        LevelCards::View view = LevelCards::Frame(*points, fov, aspect, 5);
        EXPECT_GT(view.position.y, view.target.y + 10) << "the camera looks down on the track";
        float reach = 0;
        for (glm::vec2 p : SeenInCard(view, *points, fov, aspect)) {
            EXPECT_LE(std::abs(p.x), 1.0f);
            EXPECT_LE(std::abs(p.y), 1.0f);
            reach = std::max({reach, std::abs(p.x), std::abs(p.y)});
        }
        EXPECT_GT(reach, 0.75f) << "the track fills the picture";
    }
    // No points: a view all the same, nothing to frame.
    LevelCards::View none = LevelCards::Frame({}, fov, aspect, 5);
    EXPECT_GT(none.position.y, 0);
}

}  // namespace
}  // namespace vorn
