/*
 * Builds each scene object around a transform that is made first, and passes layer changes and
 * messages on to its components. Changes of activity and new components are recorded here, then
 * handed to the host, which carries them further.
 */
#include "host/SceneObject.h"

#include "host/Behaviour.h"
#include "host/Host.h"

namespace host {

SceneObject::SceneObject(Host& host, std::string name, bool isTemplate)
    : host_(&host), name_(std::move(name)), template_(isTemplate) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Components die first so none outlives the object it belongs to.
    components_.clear();
}

void SceneObject::Kill() {
    for (auto& c : components_) c->MarkDead();
    MarkDead();
}

void SceneObject::SetLayer(int32_t layer) {
    // Layers run from 0 to 31: -3 becomes 0 and 40 becomes 31. Comparing after the clamp means
    // setting 40 on layer 31 notifies nobody.
    layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_) c->OnLayerChanged();
}

bool SceneObject::SurvivesSceneLoad() const { return transform_->Root().Owner().survives_; }

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive() || dying_) return;  // no waking what is being destroyed
    activeSelf_ = active;
    host_->RefreshSubtree(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before the host hears of the component, so the attach step can already
    // reach its object.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    host_->OnComponentAttached(*this, ref);
}

void SceneObject::SendMessage(std::string_view message) {
    if (!IsAlive()) return;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = AsBehaviour(components_[i].get()))
            host_->Guard(b, [&] { b->OnMessage(message); });
        // A handler may destroy this object; the components after it then get no message.
        if (!IsAlive()) return;
    }
}

void SceneObject::BroadcastMessage(std::string_view message) {
    if (!IsAlive()) return;
    SendMessage(message);
    Host::ChildSnapshot children(*host_, *transform_);
    for (Transform* c : children.Children())
        if (c->IsAlive()) c->Owner().BroadcastMessage(message);
}

}  // namespace host
