/*
 * Manages an object's component list and teardown, and leaves activation, parenting and searches
 * to the world. Members use the object's own world_, while the static functions have no object and
 * go through the current engine.
 */
#include "engine/objects/GameObject.h"

#include "engine/Engine.h"
#include "engine/objects/World.h"

namespace vorn {

GameObject::GameObject(World& world, std::string n, Scene* scene) : name(std::move(n)), world_(world), scene_(scene) {}

GameObject::~GameObject() {
    // A vector does not promise the order in which it destroys its elements, hence the loop: with
    // Transform, A and B attached, B goes first, then A.
    MarkDead();
    // Components go in reverse order of creation; the Transform last.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().world.CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) { world_.SetActive(*this, active); }

// The back pointers must be set before the world is told, as hooks may run inside OnComponentAdded
// and gameObject() and transform() dereference them. ref survives the move, which hands over the
// pointer and leaves the component where it is.
void GameObject::AttachComponent(std::unique_ptr<Component> c, unsigned hooks) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.transform_ = transform_;  // none yet while the Transform itself is attached
    components_.push_back(std::move(c));
    ++structureChanges_;
    world_.OnComponentAdded(*this, ref, hooks);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) { world_.OnParentChanged(*this, wasActiveInHierarchy); }

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().world.FindByName(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().world.FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().world.FindAllWithTag(tag);
}

const std::string& Component::name() const { return owner_->name; }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

}  // namespace vorn
