// The showroom names the car on the turntable where the car is not: at no point of its turn does
// any vehicle's drawn body come under its name, with the banner's strip taking the top of the
// screen as it does in play. Judged from the car's mesh bounds seen through the showroom's camera
// against the name's laid-out rectangle.
#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/UiLayout.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct ShownBox {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void Add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool Overlaps(const ShownBox& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

class ShowroomName : public ::testing::Test {
protected:
    void SetUp() override {
        ParseResult r =
            ParseOptions({"--headless", "--fast", "--script", "-", "--data-dir", folder.path(), "--memory-mb", "4096",
                          "--ads-sim", "fill=1,latency=0.5,app_open.fill=0,interstitial.fill=0"});
        ASSERT_EQ(r.error, "");
        app = std::make_unique<App>(r.options);
        app->engine().device.SetScreenSize(1280, 720);
        ASSERT_TRUE(app->Start());
        runner = std::make_unique<ScriptRunner>(*app, out, err);
    }
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) ASSERT_TRUE(runner->RunLine(line, ++n)) << line << "\n" << err.str();
    }
    // The window pixels the object's meshes cover, through the camera.
    static ShownBox Drawn(const GameObject& model, const Camera& camera, glm::vec2 window) {
        glm::mat4 viewProjection = camera.ProjectionMatrix(window.x / window.y) * camera.ViewMatrix();
        ShownBox box;
        for (const MeshFilter* f : model.GetComponentsInChildren<MeshFilter>()) {
            if (!f->sharedMesh) continue;
            Bounds b = f->sharedMesh->bounds();
            glm::mat4 world = viewProjection * f->transform().localToWorldMatrix();
            for (int corner = 0; corner < 8; ++corner) {
                glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                            (corner & 4) ? b.max.z : b.min.z);
                glm::vec4 clip = world * glm::vec4(p, 1);
                if (clip.w <= 0) continue;
                glm::vec2 ndc = glm::vec2(clip) / clip.w;
                box.Add({(ndc.x + 1) * 0.5f * window.x, (1 - ndc.y) * 0.5f * window.y});
            }
        }
        return box;
    }

    test::TempFolder folder;
    std::unique_ptr<App> app;
    std::ostringstream out, err;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ShowroomName, NoCarComesUnderItsName) {
    const glm::vec2 window(1280, 720);
    Run("wait 1\nclick Yes\nwait 8\nexpect scene MyMainMenu\nclick PlayBtn\nwait 3\nexpect scene MyPlayerSelection");
    World& world = app->engine().world;
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    int checked = 0;
    for (int vehicle = 0; vehicle < 6; ++vehicle) {
        GameObject* model = GameObject::Find("playerObject_" + std::to_string(vehicle));
        GameObject* name = GameObject::Find("playerObjectName_" + std::to_string(vehicle));
        if (!model || !name) break;
        // A whole turn of the turntable, a few times a second.
        for (int step = 0; step < 24; ++step) {
            Run("wait 0.5");
            UiLayout layout;
            layout.Build(world, window);
            const UiElement* e = layout.Find(*name);
            ASSERT_NE(e, nullptr) << name->name;
            ShownBox label;
            for (const glm::vec2& c : e->corners) label.Add(c);
            ShownBox car = Drawn(*model, *camera, window);
            ASSERT_LT(car.lo.y, car.hi.y) << model->name << " is not drawn";
            EXPECT_FALSE(car.Overlaps(label))
                << model->name << " (top at " << car.lo.y << ") comes under its name (" << label.lo.y << " to "
                << label.hi.y << ") after " << (step + 1) * 0.5 << " s";
            ++checked;
        }
        Run("click SelectVehicle_1\nwait 0.5");
    }
    EXPECT_GE(checked, 24 * 6);
}

}  // namespace
}  // namespace vorn
