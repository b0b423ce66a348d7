#pragma once
// Image assets as plain values. Scene builders make them once from content/ and share them through
// std::shared_ptr; images and materials hold the pointer, and a renderer loads the file at `path`
// the first time it draws one. Width and height are in pixels, 0 while unknown.
#include <memory>
#include <string>

namespace vorn {

struct Sprite {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
};

struct Texture {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
};

}  // namespace vorn
