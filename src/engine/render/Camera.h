#pragma once
// A camera's view settings. Cameras draw in order of depth, lowest first. Camera::main() is the one
// game code means by "the camera": the first enabled camera on an active object tagged "MainCamera",
// in creation order; null when there is none.
#include <glm/glm.hpp>
#include <vector>

#include "engine/objects/Behaviour.h"

namespace vorn {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};

    static Camera* main();
    // Enabled cameras on active objects, by depth (creation order among equals).
    static std::vector<Camera*> AllCameras();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;  // aspect = width / height
};

}  // namespace vorn
