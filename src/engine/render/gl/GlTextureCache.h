#pragma once
// GL textures for the materials' textures and the UI's sprites, by path, loaded once.
//
// A path is a PNG or JPEG file, relative paths taken from the content folder, or a built-in pattern
// made here: "builtin:white", "builtin:checker", "builtin:stripes", "builtin:arrows", "builtin:grid",
// "builtin:noise". A file that cannot be read is logged once and draws as white. Rows are kept in
// file order (top row first); the mesh shader flips v so texture coordinates start at the bottom.
// Needs a current GL context for its whole life.
#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

namespace vorn {

class Log;

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    bool loaded = false;  // false: the white stand-in for a file that could not be read
};

class GlTextureCache {
public:
    GlTextureCache(Log& log, std::string contentFolder) : log_(log), content_(std::move(contentFolder)) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    const GlTexture& Get(const std::string& path);
    const GlTexture& White() { return Get("builtin:white"); }
    std::string Resolve(const std::string& path) const;

private:
    GlTexture Make(const std::string& path);

    Log& log_;
    std::string content_;
    std::unordered_map<std::string, GlTexture> textures_;
};

}  // namespace vorn
