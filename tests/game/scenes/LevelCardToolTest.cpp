// tools/make_level_cards' program draws a picture of each level of a mode from a copy of the
// content, the same bytes again when asked to redraw them all, then only what changed: a changed
// level is drawn again, the rest are kept, and the picture of a level no longer listed goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/storage/Files.h"
#include "game/scenes/LevelCards.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

int CardToolCount(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Width and height from a PNG's header; zeros when it is not one.
std::pair<int, int> CardPngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto at = [&](std::size_t i) {
        return (static_cast<unsigned char>(bytes[i]) << 24) | (static_cast<unsigned char>(bytes[i + 1]) << 16) |
            (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
    };
    return {static_cast<int>(at(16)), static_cast<int>(at(20))};
}

std::map<std::string, std::string> CardPictures(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().extension() == ".png")
            out[f.path().filename().string()] = ReadFile(f.path().string()).value_or("");
    return out;
}

TEST(LevelCardTool, DrawsEveryLevelThenOnlyWhatChanged) {
    test::TempFolder folder;
    fs::path root = fs::path(folder.path()) / "content";
    fs::copy(fs::path(VORN_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    fs::remove_all(root / "levels/gt/cards");
    const fs::path cards = root / "levels/gt/cards";
    const std::string tool = std::string(VORN_LEVEL_CARDS) + " --mode gt " + root.string();
    int status = 0;
    std::string out = test::RunCommand(tool, status);
    if (out.find("no offscreen window") != std::string::npos) GTEST_SKIP() << out;
    ASSERT_EQ(status, 0) << out;
    std::vector<std::string> problems;
    setenv("VORN_STUNTS_CONTENT_DIR", root.c_str(), 1);
    const auto entries = LevelCatalogue::Entries(0, problems);
    EXPECT_EQ(CardToolCount(out, "drew levels/gt/cards/"), static_cast<int>(entries.size())) << out;
    EXPECT_THAT(LevelCards::Check(0), IsEmpty());
    auto first = CardPictures(cards);
    ASSERT_EQ(first.size(), entries.size());
    for (const auto& [name, bytes] : first) {
        EXPECT_EQ(CardPngSize(bytes), std::make_pair(LevelCards::kWidth, LevelCards::kHeight)) << name;
        EXPECT_GT(bytes.size(), 4000u) << name << " holds next to nothing";
    }
    EXPECT_NE(first["01.png"], first["02.png"]) << "two levels, two pictures";

    // Drawn again from scratch: the same bytes.
    out = test::RunCommand(tool + " --all", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(CardPictures(cards), first);

    // Nothing changed: nothing drawn.
    out = test::RunCommand(tool, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(CardToolCount(out, "drew "), 0) << out;
    EXPECT_EQ(CardToolCount(out, "kept "), static_cast<int>(entries.size())) << out;

    // One level changed, one no longer listed.
    {
        fs::path file = root / "levels/gt/03.json";
        auto layout = nlohmann::ordered_json::parse(ReadFile(file.string()).value_or("{}"));
        layout["width"] = layout.value("width", 10.0) + 2;
        std::ofstream(file) << layout.dump(1);
        auto list = nlohmann::ordered_json::parse(ReadFile((root / "levels/gt/levels.json").string()).value_or("{}"));
        auto& levels = list["levels"];
        levels.erase(levels.begin() + 14);  // 15.json
        std::ofstream(root / "levels/gt/levels.json") << list.dump(1);
    }
    EXPECT_THAT(LevelCards::Check(0), Not(IsEmpty()));
    out = test::RunCommand(tool, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(CardToolCount(out, "drew "), 1) << out;
    EXPECT_THAT(out, HasSubstr("drew levels/gt/cards/03.png"));
    EXPECT_THAT(out, HasSubstr("removed levels/gt/cards/15.png"));
    auto now = CardPictures(cards);
    EXPECT_EQ(now.count("15.png"), 0u);
    EXPECT_NE(now["03.png"], first["03.png"]);
    EXPECT_EQ(now["04.png"], first["04.png"]);
    EXPECT_THAT(LevelCards::Check(0), IsEmpty());
    unsetenv("VORN_STUNTS_CONTENT_DIR");
}

}  // namespace
}  // namespace vorn
