#pragma once
// Object templates: a named builder that makes an object tree (a car, a level, a pickup).
// Instantiate runs it in the active scene (or under a parent); the tree's hooks run once the
// builder has returned, so the builder can set every designer value first.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vorn {

class GameObject;
class Transform;

class ObjectTemplate {
public:
    using Builder = std::function<GameObject*()>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::make_shared<const Builder>(std::move(builder))) {}

    explicit operator bool() const { return builder_ && *builder_; }
    const std::string& name() const { return name_; }
    const Builder* builder() const { return builder_.get(); }

private:
    std::string name_;
    std::shared_ptr<const Builder> builder_;
};

// Returns the root of the new tree, or nullptr (logged) when the template is empty.
GameObject* Instantiate(const ObjectTemplate& tpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const ObjectTemplate& tpl, Transform* parent = nullptr);

}  // namespace vorn
