#pragma once
// Where the game's content (designer data, sounds, pictures) is: the folder named by
// VORN_STUNTS_CONTENT_DIR, else content/ next to the binary or one folder up (a build tree), else
// share/vorn-stunts/content under the install prefix, else the source tree the binary was built
// from. Empty when none exists.
#include <string>

namespace vorn {

std::string FindContentFolder();

}  // namespace vorn
