// Draws the cross-promotion icons: for every game of every developer file under
// CROSS_PROMOTION/Developers/, a 64x64 PNG at CROSS_PROMOTION/Icons/<developer>/<bundle id>.png —
// a rounded square in a colour taken from the bundle id, with the game's initial in white.
// Repeatable: the same files give the same icons. Built and run by tools/make_promo_icons.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

// The side of an icon in pixels. The letter takes 5 by 7 dots of six pixels, 30 by 42, which
// leaves margins of 17 at the sides and 11 above and below.
constexpr int kSize = 64;

// 5x7 capitals, one row per byte, the leftmost column in bit 4.
constexpr std::uint8_t kGlyphs[26][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};

std::uint32_t Hash(const std::string& s) {
    // Written out rather than left to std::hash, whose values may differ between libraries: a
    // changed hash would recolour the icons. The unsigned product wraps, as the algorithm expects.
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A saturated colour around the wheel from a hue in [0, 1).
void Hue(float h, float rgb[3]) {
    for (int i = 0; i < 3; ++i) {
        // Each channel reads the same ramp two sixths of the wheel apart: up over the first sixth,
        // full for two, down over the fourth, then zero. A hue of 0 gives k = 0, 2, 4 and so
        // green.
        float k = h * 6 + static_cast<float>(i) * 2;
        while (k >= 6) k -= 6;
        float v = k < 1 ? k : k < 3 ? 1 : k < 4 ? 4 - k : 0;
        // Channels stay within 0.25 to 0.85, so white stands out and the later scaling by 255 fits
        // a byte.
        rgb[i] = 0.25f + 0.6f * v;
    }
}

// Returns false when the PNG cannot be written; a folder that cannot be made throws instead.
bool Draw(const std::string& name, const std::string& bundle, const fs::path& out) {
    std::vector<std::uint8_t> px(kSize * kSize * 4, 0);
    float top[3], bottom[3];
    std::uint32_t h = Hash(bundle);
    // Two hues come from different parts of one hash: 1000 gives 280 for the top and 1000 / 360 =
    // 2 for the bottom.
    Hue(static_cast<float>(h % 360) / 360.0f, top);
    Hue(static_cast<float>((h / 360) % 360) / 360.0f, bottom);
    const float r = 12;  // corner radius
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The nearest point of the inner square from 12 to 51. Away from the corners at least
            // one offset is zero, so only corner pixels can fail the test: (0, 0) gives 288
            // against 144 and is left out.
            float cx = x < r ? r : x > kSize - 1 - r ? kSize - 1 - r : static_cast<float>(x);
            float cy = y < r ? r : y > kSize - 1 - r ? kSize - 1 - r : static_cast<float>(y);
            float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            if (dx * dx + dy * dy > r * r) continue;  // outside the rounded corner: transparent
            float t = static_cast<float>(y) / (kSize - 1);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(255 * (top[i] * (1 - t) + bottom[i] * t));
            p[3] = 255;
        }
    // The initial, six pixels to a glyph dot, centred.
    char c = name.empty() ? '?' : name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A name that starts with anything but an ASCII letter gets the plain square.
    if (c >= 'A' && c <= 'Z') {
        const int dot = 6, ox = (kSize - 5 * dot) / 2, oy = (kSize - 7 * dot) / 2;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                // Column 0 tests bit 4, so a row of 14 (binary 01110) lights the middle three
                // dots.
                if (!(kGlyphs[c - 'A'][row] & (1 << (4 - col)))) continue;
                for (int y = 0; y < dot; ++y)
                    for (int x = 0; x < dot; ++x) {
                        std::uint8_t* p =
                            &px[static_cast<std::size_t>(((oy + row * dot + y) * kSize + ox + col * dot + x) * 4)];
                        p[0] = p[1] = p[2] = p[3] = 255;
                    }
            }
    }
    // The PNG writer does not create folders, so the developer's must exist first.
    fs::create_directories(out.parent_path());
    return stbi_write_png(out.string().c_str(), kSize, kSize, 4, px.data(), kSize * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_promo_icons CROSS_PROMOTION_FOLDER\n");
        return 2;
    }
    stbi_write_png_compression_level = 9;
    fs::path root = argv[1];
    int made = 0;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(root / "Developers"))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes the order of messages and which file stops the
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        pugi::xml_document doc;
        // One malformed file ends the run, but icons already drawn stay on disk.
        if (!doc.load_file(file.c_str())) {
            std::fprintf(stderr, "%s: not well-formed XML\n", file.c_str());
            return 1;
        }
        pugi::xml_node list = doc.document_element();
        for (pugi::xml_node game : list.children()) {
            std::string name = game.child("name").text().get(), bundle = game.child("bundleid").text().get();
            // The id becomes a file name, so one that could lead out of the developer's folder is
            // refused. A skip leaves the exit status alone.
            if (bundle.empty() || bundle.find('/') != std::string::npos || bundle.find("..") != std::string::npos) {
                std::fprintf(stderr, "%s: a game without a usable bundle id is skipped\n", file.c_str());
                continue;
            }
            // The extension is appended because replace_extension would cut a dotted id at its
            // last dot. An id repeated in one file overwrites the earlier icon.
            fs::path out = root / "Icons" / file.stem() / (bundle + ".png");
            if (!Draw(name, bundle, out)) {
                std::fprintf(stderr, "cannot write %s\n", out.c_str());
                return 1;
            }
            ++made;
        }
    }
    std::printf("%d icons\n", made);
    return 0;
}
