// Putting a scrolled object back when it is shown again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "game/presentation/ScrollerManager.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

// Checks that ScrollerManager records its position on the first frame and returns to it whenever
// its object is enabled again. The order matters: an enabling that comes before the first frame
// has nothing recorded and must leave the object where it is.
class ScrollerManagerTest : public test::SceneFixture {};

TEST_F(ScrollerManagerTest, ShowingItAgainPutsItBackWhereItStarted) {
    for (glm::vec3 start : {glm::vec3(3, 4, 0), glm::vec3(0)}) {  // the origin is a start too
        SCOPED_TRACE(start.x);
        ScrollerManager* s = nullptr;
        Build("Menu", [&] {
            GameObject& content = GameObject::Create("Content");
            content.transform().SetPosition(start);
            s = content.AddComponent<ScrollerManager>();
        });
        Transform& tr = s->transform();
        tr.SetPosition(glm::vec3(50, 0, 0));  // moved before the first frame: that is where it starts
        // The position is recorded in this frame; without it there would be nothing to go back to.
        Frame();
        EXPECT_EQ(s->initialPosition, glm::vec3(50, 0, 0));
        tr.SetPosition(glm::vec3(-20, 7, 0));  // scrolled
        s->gameObject().SetActive(false);
        EXPECT_EQ(tr.position(), glm::vec3(-20, 7, 0));
        // The move happens inside SetActive, with no frame in between.
        s->gameObject().SetActive(true);
        EXPECT_EQ(tr.position(), glm::vec3(50, 0, 0));
    }
}

// The object is inactive before the component is added, so SetActive(true) is its first enabling.
// With initialPosition still zero, restoring it here would throw the object from (1, 2, 3) to the
// origin.
TEST_F(ScrollerManagerTest, TheFirstEnablingChangesNothing) {
    ScrollerManager* s = nullptr;
    Build("Menu", [&] {
        GameObject& content = GameObject::Create("Content");
        content.transform().SetPosition(glm::vec3(1, 2, 3));
        content.SetActive(false);
        s = content.AddComponent<ScrollerManager>();
    });
    s->gameObject().SetActive(true);
    EXPECT_EQ(s->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(s->initialPosition, glm::vec3(0));
}

}  // namespace
