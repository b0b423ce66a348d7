// vorn_make_level_cards [--all] [--mode gt|mega|impossible|race]... [content-dir]: renders the
// picture on each level's card from the level itself — the track builder's road and props under
// the day sky, seen high and three-quarters on so the whole layout shows — offscreen (SDL's
// offscreen driver), and writes levels/<mode>/cards/<layout>.png with cards.json beside them (see
// game/scenes/LevelCards.h). A picture whose level is unchanged is kept unless --all is given, so
// a rerun after a content change draws only the changed levels; pictures of layouts no longer in
// the list are removed. Prints one line per level; exits 0 when every picture is there, 1 when
// one could not be made, 2 for a bad command line.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMood.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/storage/Files.h"
#include "engine/time/Clock.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "game/gameplay/RacingLine.h"
#include "game/scenes/Content.h"
#include "game/scenes/LevelCards.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelLoader.h"

namespace {

namespace fs = std::filesystem;
using namespace vorn;

// Drawn at three times the size and shrunk: smooth edges on the thin roads of a far view.
constexpr int kOversample = 3;
constexpr float kFieldOfView = 40;

int Usage(int code) {
    std::cout << "usage: vorn_make_level_cards [--all] [--mode gt|mega|impossible|race]... [content-dir]\n";
    return code;
}

int CardModeOf(const std::string& name) {
    for (int m = 0; m < LevelCatalogue::kModes; ++m)
        if (name == LevelCatalogue::Folder(m)) return m;
    return -1;
}

// The level, its sky and sun, and a camera framing its racing line.
void BuildCardScene(const LevelLayout& layout) {
    GameObject& root = LevelLoader::Build(layout, LevelCatalogue::RootName(0));
    GameObject& sun = GameObject::Create("directionalLight");
    sun.transform().SetEulerAngles({50, -30, 0});
    auto* light = sun.AddComponent<Light>();
    light->shadows = true;
    RenderSettings& look = RenderSettings::Current();
    look.skybox = SkyMood::MakeSky(LevelCards::kSky);
    SkyMood::Apply(*look.skybox, light);
    look.fog = false;  // the camera stands far off: fog would wash the track out

    std::vector<glm::vec3> points;
    float margin = layout.width;
    if (auto* line = root.GetComponent<RacingLine>())
        for (const RacingLinePoint& p : line->points) points.push_back(p.position);
    GameObject& eye = GameObject::Create("CardCamera");
    eye.tag = Camera::kMainCameraTag;
    auto* camera = eye.AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 6000;
    LevelCards::View view =
        LevelCards::Frame(points, kFieldOfView, static_cast<float>(LevelCards::kWidth) / LevelCards::kHeight, margin);
    eye.transform().SetPosition(view.position);
    eye.transform().LookAt(view.target);
}

// Box-filters the oversampled frame down to the card's size, opaque.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(LevelCards::kWidth) * LevelCards::kHeight * 4);
    for (int y = 0; y < LevelCards::kHeight; ++y)
        for (int x = 0; x < LevelCards::kWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kOversample; ++dy)
                    for (int dx = 0; dx < kOversample; ++dx) {
                        int sx = std::min(w - 1, x * kOversample + dx), sy = std::min(h - 1, y * kOversample + dy);
                        sum += rgba[(static_cast<std::size_t>(sy) * w + sx) * 4 + c];
                    }
                out[(static_cast<std::size_t>(y) * LevelCards::kWidth + x) * 4 + c] = c == 3
                    ? 255
                    : static_cast<std::uint8_t>((sum + kOversample * kOversample / 2) / (kOversample * kOversample));
            }
    return out;
}

void WritePngBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<int> modes;
    bool all = false;
    std::string content;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return Usage(0);
        if (a == "--all") {
            all = true;
        } else if (a == "--mode" && i + 1 < args.size()) {
            int m = CardModeOf(args[++i]);
            if (m < 0) return Usage(2);
            modes.push_back(m);
        } else if (!a.empty() && a[0] != '-' && content.empty()) {
            content = a;
        } else {
            return Usage(2);
        }
    }
    if (!content.empty()) setenv("VORN_STUNTS_CONTENT_DIR", content.c_str(), 1);
    if (modes.empty())
        for (int m = 0; m < LevelCatalogue::kModes; ++m) modes.push_back(m);

    ManualClock clock;
    int result = 0;
    Engine engine(clock);
    engine.log.SetEcho(false);
    WindowConfig config;
    config.width = LevelCards::kWidth * kOversample;
    config.height = LevelCards::kHeight * kOversample;
    config.offscreen = true;
    config.vsync = false;
    std::string why;
    auto window = Window::Open(config, &why);
    if (!window) {
        std::cout << "problem: no offscreen window (" << why << ")\n";
        return 1;
    }
    {
        WindowSystem system(engine, *window, Content::Folder());
        system.present = false;
        system.drawGameUi = false;
        // The same look whatever the machine's player chose: outlines and shadows, no vignette.
        engine.graphics.ApplyPreset(GraphicsPreset::High);
        engine.graphics.screenEffects = false;
        if (!system.Init(&why)) {
            std::cout << "problem: the renderer cannot start (" << why << ")\n";
            return 1;
        }
        stbi_write_png_compression_level = 9;
        for (int mode : modes) {
            std::vector<std::string> problems;
            auto entries = LevelCatalogue::Entries(mode, problems);
            for (const auto& p : problems) std::cout << "problem: " << p << '\n';
            const std::string folder = JoinPath(Content::Folder(), LevelCards::Folder(mode));
            std::error_code error;
            fs::create_directories(folder, error);
            auto kept = LevelCards::ReadIndex(mode);
            nlohmann::ordered_json index = {{"look", LevelCards::kLook}, {"levels", nlohmann::ordered_json::object()}};
            std::set<std::string> pictures;
            for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                const LevelEntry& entry = entries[static_cast<std::size_t>(i)];
                const std::string file = LevelCards::PictureFile(mode, entry);
                const std::string path = JoinPath(Content::Folder(), file);
                pictures.insert(fs::path(path).filename().string());
                std::string key = LevelCards::Key(mode, entry);
                bool fresh = !key.empty() && fs::is_regular_file(path, error) &&
                    std::any_of(kept.begin(), kept.end(),
                                [&](const auto& k) { return k.first == entry.layout && k.second == key; });
                if (fresh && !all) {
                    index["levels"][entry.layout] = key;
                    std::cout << "kept " << file << '\n';
                    continue;
                }
                std::vector<std::string> layoutProblems;
                auto layout = LevelCatalogue::Layout(mode, entry, layoutProblems);
                if (!layout || key.empty()) {
                    for (const auto& p : layoutProblems) std::cout << "problem: " << p << '\n';
                    std::cout << "problem: no picture of " << LevelCatalogue::LayoutFile(mode, entry) << '\n';
                    result = 1;
                    continue;
                }
                // The props a level scatters at random fall the same way on every run.
                engine.random.Seed(0);
                engine.scenes.LoadBuilt("LevelCard", [&layout] { BuildCardScene(*layout); });
                // The first frame builds the scene; the second draws it as it stands, before
                // anything on it has moved (the clock stands still).
                engine.RunFrame();
                engine.RunFrame();
                int w = 0, h = 0;
                auto frame = system.ReadFrame(&w, &h);
                if (frame.empty() || w < LevelCards::kWidth || h < LevelCards::kHeight) {
                    std::cout << "problem: nothing drawn for " << file << '\n';
                    result = 1;
                    continue;
                }
                auto picture = Shrink(frame, w, h);
                std::string png;
                if (!stbi_write_png_to_func(WritePngBytes, &png, LevelCards::kWidth, LevelCards::kHeight, 4,
                                            picture.data(), LevelCards::kWidth * 4) ||
                    !WriteFileAtomic(path, png, &why)) {
                    std::cout << "problem: cannot write " << file << ": " << why << '\n';
                    result = 1;
                    continue;
                }
                index["levels"][entry.layout] = key;
                std::cout << "drew " << file << " (" << layout->name << ")\n";
            }
            // Pictures of layouts the list no longer names go; the index names only what is there.
            for (const auto& f : fs::directory_iterator(folder, error))
                if (f.path().extension() == ".png" && !pictures.count(f.path().filename().string())) {
                    fs::remove(f.path(), error);
                    std::cout << "removed " << LevelCards::Folder(mode) << '/' << f.path().filename().string() << '\n';
                }
            if (!WriteFileAtomic(JoinPath(folder, LevelCards::kIndexFile), index.dump(1) + "\n", &why)) {
                std::cout << "problem: cannot write " << LevelCards::Folder(mode) << '/' << LevelCards::kIndexFile
                          << ": " << why << '\n';
                result = 1;
            }
        }
        engine.Shutdown();
    }
    return result;
}
