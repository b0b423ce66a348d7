// Where the game reads its designer data: the environment's folder, else the one the program
// found (an installed game's), else the source tree's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/scenes/Content.h"

namespace vorn {
namespace {

struct RestoreContent {
    ~RestoreContent() {
        Content::SetFolder("");
        unsetenv("VORN_STUNTS_CONTENT_DIR");
    }
};

TEST(ContentFolder, TheEnvironmentThenTheFoundFolderThenTheSourceTree) {
    RestoreContent restore;
    unsetenv("VORN_STUNTS_CONTENT_DIR");
    std::string source = Content::Folder();
    EXPECT_FALSE(source.empty());
    Content::SetFolder("/opt/vs/share/vorn-stunts/content");
    EXPECT_EQ(Content::Folder(), "/opt/vs/share/vorn-stunts/content");
    setenv("VORN_STUNTS_CONTENT_DIR", "/tmp/mine", 1);
    EXPECT_EQ(Content::Folder(), "/tmp/mine");
    unsetenv("VORN_STUNTS_CONTENT_DIR");
    Content::SetFolder("");
    EXPECT_EQ(Content::Folder(), source);
}

}  // namespace
}  // namespace vorn
