#pragma once
// Scene objects. The World owns every GameObject; an object owns its components, the first of
// which is always its Transform. Hooks of the components follow the activation rules of Behaviour.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/objects/Transform.h"

namespace vorn {

class Scene;
class World;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an object in the scene being built, or the active scene. Hooks of components added
    // later run at once (or when the object first becomes active).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const { return scene_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->exactType_ = &typeid(T);
        AttachComponent(std::move(owned), HookMaskOf<T>());
        return raw;
    }

    // The component as a T, or nullptr. Components of a final type are told by the type they were
    // added as (one program, one type_info per type); the others by dynamic_cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            if (c->exactType_) return c->exactType_ == &typeid(T) ? static_cast<T*>(c) : nullptr;
        }
        return dynamic_cast<T*>(c);
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->markedForDestroy_)
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->markedForDestroy_)
                if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Rises whenever an object gains or loses a parent, a child or its order among siblings, or a
    // component comes or is marked to go: a list of components found below or above an object
    // stays right while it has not moved.
    static std::uint64_t structureCount() { return structureChanges_; }

    // Finding among the loaded scenes.
    static GameObject* Find(std::string_view name);  // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, Scene* scene);
    void AttachComponent(std::unique_ptr<Component> c, unsigned hooks);
    void OnParentChanged(bool wasActiveInHierarchy);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_->children()) c->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World& world_;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool markedForDestroy_ = false;
    bool hooksDeferred_ = false;  // made while a scene or template is being built
    inline static std::uint64_t structureChanges_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return owner_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_->GetComponentsInChildren<T>(inc);
}

}  // namespace vorn
