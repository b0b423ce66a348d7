#pragma once
// Components: the parts of a GameObject. The object owns them; they die with it or when destroyed
// on their own (at the end of the frame).
#include <string>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/objects/Ref.h"

namespace vorn {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool IsMarkedForDestroy() const { return markedForDestroy_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here so that the call inlines
    // The type it was added as: lets a lookup of a final type skip the RTTI walk (whose failed
    // comparisons compare type names as strings).
    const std::type_info* exactType_ = nullptr;
    bool markedForDestroy_ = false;
};

}  // namespace vorn
