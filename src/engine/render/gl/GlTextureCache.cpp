/*
 * Loads textures on first request and keeps them until the cache is destroyed. Get calls Make for
 * a new path; Make draws a built-in pattern or decodes a file, and falls back to a single white
 * texel if that fails. The result is stored either way, so a failed path is neither retried nor
 * logged again.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/Files.h"

namespace vorn {

namespace {

constexpr std::string_view kBuiltin = "builtin:";

// A built-in pattern as RGBA rows; false for a name we do not know.
bool Pattern(std::string_view name, int& size, std::vector<std::uint8_t>& px) {
    size = 64;
    px.assign(static_cast<std::size_t>(size * size * 4), 255);
    // Writes one grey pixel; at size 64, pixel (1, 2) starts at byte (2 * 64 + 1) * 4 = 516.
    auto put = [&](int x, int y, std::uint8_t v, std::uint8_t a = 255) {
        auto* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
        p[0] = p[1] = p[2] = v;
        p[3] = a;
    };
    if (name == "white") {
        size = 4;
        px.assign(4 * 4 * 4, 255);
        return true;
    }
    // The regular patterns repeat every 32 or 64 pixels, so a 64-pixel tile joins without a seam
    // under GL_REPEAT.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t v = 255;
            if (name == "checker")
                v = ((x / 32) ^ (y / 32)) & 1 ? 200 : 255;
            else if (name == "stripes")
                v = ((x + y) / 16) % 2 ? 170 : 255;
            else if (name == "grid")
                v = (x % 32 < 2 || y % 32 < 2) ? 150 : 255;
            else if (name == "arrows") {
                // Chevrons pointing up the texture (along +v once flipped): they scroll well.
                int d = std::abs(x - size / 2);
                // d is the distance from the middle column, so the bright band starts one row
                // earlier for each column outwards: rows 0 to 11 at x = 32, but rows 31 to 10
                // (wrapping) at x = 33.
                v = ((y + d) % 32) < 12 ? 255 : 120;
            } else if (name == "noise") {
                // A hash of the coordinates with wrapping unsigned arithmetic, so the noise is the
                // same on every run. Its top byte gives greys from 200 to 255.
                std::uint32_t h =
                    static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
                h = (h ^ (h >> 13)) * 1274126177u;
                v = static_cast<std::uint8_t>(200 + (h >> 24) % 56);
            } else {
                // An unknown name ends at the first pixel; size and px are already filled by then,
                // so the caller must go by the result.
                return false;
            }
            put(x, y, v);
        }
    return true;
}

GLuint Upload(int w, int h, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [path, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

std::string GlTextureCache::Resolve(const std::string& path) const {
    // The empty test must come before front(). With content folder "data", "ui/a.png" becomes
    // "data/ui/a.png".
    if (path.rfind(kBuiltin, 0) == 0 || path.empty() || path.front() == '/' || content_.empty()) return path;
    return content_ + "/" + path;
}

GlTexture GlTextureCache::Make(const std::string& path) {
    GlTexture t;
    if (path.rfind(kBuiltin, 0) == 0) {
        int size = 0;
        std::vector<std::uint8_t> px;
        if (Pattern(std::string_view(path).substr(kBuiltin.size()), size, px)) {
            t.id = Upload(size, size, px.data());
            t.width = t.height = size;
            t.loaded = true;
            return t;
        }
        log_.Warning("texture " + path + " is not a built-in pattern; drawn white");
    } else {
        // The final 4 passed to stbi_load forces RGBA, as Upload expects; n receives the file's
        // own channel count and is not used.
        int w = 0, h = 0, n = 0;
        std::string file = Resolve(path);
        // stb opens the file itself: a FIFO in an image's place must not block the frame.
        if (std::uint8_t* data = IsRegularFile(file) ? stbi_load(file.c_str(), &w, &h, &n, 4) : nullptr) {
            t.id = Upload(w, h, data);
            t.width = w;
            t.height = h;
            t.loaded = true;
            stbi_image_free(data);
            return t;
        }
        log_.Warning("texture " + file + " cannot be read (" +
                     (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + "); drawn white");
    }
    // loaded stays false here, which is how a caller can tell this from a real white texture.
    static const std::uint8_t white[4] = {255, 255, 255, 255};
    t.id = Upload(1, 1, white);
    t.width = t.height = 1;
    return t;
}

// The reference stays valid for the cache's life: unordered_map does not move its elements when it
// grows, and nothing is erased.
const GlTexture& GlTextureCache::Get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    return textures_.emplace(path, Make(path)).first->second;
}

}  // namespace vorn
