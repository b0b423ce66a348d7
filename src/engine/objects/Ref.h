#pragma once
// Weak handles to engine objects.
//
// Every GameObject and Component owns a small shared "life" flag. A Ref<T> keeps the flag alive, not
// the object: once the engine destroys the target (at the end of the frame after Destroy) the flag
// drops and the Ref tests false and yields nullptr. Game code keeps designer-set and cached
// references as Refs and tests them before use; raw pointers never outlive a frame.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace vorn {

struct Life {
    bool alive = true;
};

// Base of everything a Ref can point to. Not copyable: identity is the object's address.
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->life();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace vorn
