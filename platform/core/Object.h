#pragma once
// Base of everything that lives in a scene: an instance id, a pending-destruction flag and the
// life token that weak references (Ref) watch.
#include <memory>

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    // True from the Destroy call until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // Expires when the object is deleted; Ref<T> holds a weak copy.
    std::weak_ptr<void> LifeToken() const { return life_; }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    int instanceId_;
    bool destroying_ = false;
    std::shared_ptr<char> life_;
};

}  // namespace engine
