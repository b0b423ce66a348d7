#pragma once
// A sound asset as a plain value, shared through std::shared_ptr. The back end loads the file at
// `path`; `length` (seconds at pitch 1) is what the engine uses to tell when a play is over, so
// content tools fill it in from the file.
#include <string>

namespace vorn {

struct AudioClip {
    std::string name;
    std::string path;
    double length = 0;
};

}  // namespace vorn
