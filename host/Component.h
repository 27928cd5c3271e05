#pragma once
// Components: the parts a scene object is made of (its transform, behaviours, colliders, renderers...).
//
// A component is cloned with its object. Each concrete class states HOST_COMPONENT(ClassName) in its
// body, which gives the copy; a class that holds references to other host objects lists them once in
// VisitReferences, and cloning remaps those that point inside the cloned hierarchy to the copies.
#include <memory>
#include <string>
#include <type_traits>

#include "host/Object.h"

namespace host {

class SceneObject;
class Transform;
class Host;
class Behaviour;

namespace detail {
// Phase bits for the per-frame handlers a behaviour class overrides, so the host calls each class only
// in the phases it handles. A handler is overridden when it is declared by a class other than Behaviour.
enum : unsigned { kPhysicsStepPhase = 1u, kUpdatePhase = 2u, kLatePhase = 4u, kAllPhases = 7u };
struct PhaseMaskProbe {
    template <class C>
    static constexpr unsigned Of() {
        if constexpr (std::is_base_of_v<Behaviour, C>) {
            using Plain = void (Behaviour::*)();
            return (std::is_same_v<decltype(&C::OnPhysicsStep), Plain> ? 0u : kPhysicsStepPhase) |
                   (std::is_same_v<decltype(&C::OnUpdate), Plain> ? 0u : kUpdatePhase) |
                   (std::is_same_v<decltype(&C::OnLateUpdate), Plain> ? 0u : kLatePhase);
        } else {
            return 0u;
        }
    }
};
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    bool Attached() const { return owner_ != nullptr; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the scene, and its callbacks are flowing.
    bool ActiveAndEnabled() const { return live_; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void VisitReferences(ReferenceVisitor&) {}
    // The per-frame phases a behaviour handles (detail::k...Phase bits); HOST_COMPONENT fills it in.
    virtual unsigned PhaseMask() const { return detail::kAllPhases; }
    // True for behaviours: set by Behaviour's constructors, so the activation paths tell a behaviour
    // from an engine component without a cast (see AsBehaviour in Behaviour.h).
    bool IsBehaviour() const { return isBehaviour_; }

protected:
    Component() = default;
    Component(const Component& other);

    // The component comes alive in the scene (its object is active in the hierarchy and it is enabled)
    // or stops being so. Engine components register with their systems here.
    virtual void OnSceneEnable() {}
    virtual void OnSceneDisable() {}
    // The object is being destroyed; OnSceneDisable has already run if it was live.
    virtual void OnComponentDestroyed() {}
    // The object's layer changed (engine components that index objects by layer listen).
    virtual void OnLayerChanged() {}

private:
    friend class SceneObject;
    friend class Host;
    friend class Behaviour;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool isBehaviour_ = false;
};

}  // namespace host

#define HOST_COMPONENT(Class)                                         \
public:                                                               \
    std::unique_ptr<::host::Component> Clone() const override {       \
        return std::make_unique<Class>(*this);                        \
    }                                                                 \
    unsigned PhaseMask() const override {                             \
        return ::host::detail::PhaseMaskProbe::Of<Class>();           \
    }                                                                 \
    friend struct ::host::detail::PhaseMaskProbe;                     \
                                                                      \
private:
