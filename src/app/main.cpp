#include <iostream>

#include "app/App.h"
#include "app/ContentFolder.h"
#include "game/scenes/Content.h"

int main(int argc, char** argv) {
    // An installed game reads its designer data from where it was installed, not the source tree.
    vorn::Content::SetFolder(vorn::FindContentFolder());
    return vorn::RunMain(argc, argv, std::cin, std::cout, std::cerr);
}
