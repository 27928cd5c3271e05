/*
 * Forwards a component's transform and name to its owner, and hands enabled changes to the owner's
 * host.
 */
#include "host/Component.h"

#include "host/Host.h"
#include "host/SceneObject.h"

namespace host {

// Owner and live state keep their defaults, so a clone starts detached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && IsAlive()) owner_->GetHost().SyncComponent(*owner_, *this);
}

}  // namespace host
