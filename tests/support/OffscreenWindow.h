#pragma once
// Test fixture: an engine on a manual clock drawing into an offscreen window (SDL's "offscreen"
// video driver, Mesa's software rasteriser). Tests skip, saying why, when no GL context can be
// made here.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "support/SceneFixture.h"

namespace vorn::test {

// An RGBA picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::vec4 At(int x, int y) const {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    // The mean colour of a box (x0, y0 inclusive; x1, y1 exclusive).
    glm::vec3 Mean(int x0, int y0, int x1, int y1) const {
        glm::dvec3 sum(0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += glm::dvec3(At(x, y));
        return glm::vec3(sum / static_cast<double>(std::max(1, (x1 - x0) * (y1 - y0))));
    }
    glm::vec3 Mean() const { return Mean(0, 0, width, height); }
    // How sharply neighbouring pixels differ in a box (squared, so a smeared edge counts less).
    double Detail(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        auto sq = [](glm::vec4 d) { return static_cast<double>(glm::dot(d, d)); };
        for (int y = y0; y + 1 < y1; ++y)
            for (int x = x0; x + 1 < x1; ++x) sum += sq(At(x + 1, y) - At(x, y)) + sq(At(x, y + 1) - At(x, y));
        return sum;
    }
    // How much the picture varies: the spread of its brightness.
    double Spread() const {
        double sum = 0, sq = 0;
        int n = width * height;
        for (int i = 0; i < n; ++i) {
            double v = (rgba[static_cast<std::size_t>(i) * 4] + rgba[static_cast<std::size_t>(i) * 4 + 1] +
                        rgba[static_cast<std::size_t>(i) * 4 + 2]) /
                (3.0 * 255);
            sum += v;
            sq += v * v;
        }
        double mean = sum / std::max(1, n);
        return std::sqrt(std::max(0.0, sq / std::max(1, n) - mean * mean));
    }
};

// Mesa's driver and its rasteriser threads keep allocations it never frees (and unloads itself at
// exit, so they cannot even be named): while a GL context lives the leak checker looks away. Our
// own code's leaks are still caught by the tests that run without GL; memory errors are caught
// everywhere.
struct DriverAllocations {
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

class OffscreenFixture : public SceneFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        WindowConfig config;
        config.offscreen = true;
        config.width = kWidth;
        config.height = kHeight;
        std::string why;
        driver = std::make_unique<DriverAllocations>();
        window = Window::Open(config, &why);
        if (!window) GTEST_SKIP() << "no offscreen GL context here: " << why;
        // Appended rather than joined with +, which GCC 12 warns on falsely (-Warray-bounds).
        std::string content = VORN_SOURCE_DIR;
        content += "/content";
        system = std::make_unique<WindowSystem>(engine, *window, content);
        system->present = false;
        if (!system->Init(&why)) GTEST_SKIP() << "the renderer cannot start here: " << why;
    }
    void TearDown() override {
        engine.Shutdown();
        system.reset();
        window.reset();
        driver.reset();
    }
    // One frame, then what it drew.
    Picture Shot() {
        Frame();
        Picture p;
        p.rgba = system->ReadFrame(&p.width, &p.height);
        return p;
    }

    std::unique_ptr<DriverAllocations> driver;
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowSystem> system;
};

}  // namespace vorn::test
