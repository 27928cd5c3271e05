#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and a list of components.
// Objects are created, cloned and destroyed through the Host (Host.h), which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/Transform.h"

namespace host {

class Host;
class Behaviour;

class SceneObject final : public Object {
public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int32_t Layer() const { return layer_; }
    void SetLayer(int32_t layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Host& GetHost() const { return *host_; }
    bool IsTemplate() const { return template_; }
    bool SurvivesSceneLoad() const;
    bool IsDestroyed() const { return !IsAlive(); }

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth-first; inactive objects are skipped unless asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (Transform* child : transform_->Children())
            if (auto* t = child->Owner().GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        GetAll(out);
        for (Transform* child : transform_->Children()) child->Owner().GetAllInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetAllInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetInParent() const {
        for (const Transform* t = transform_; t; t = t->Parent())
            if (auto* found = t->Owner().Get<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Delivers a message by name to the behaviours of this object (SendMessage) or of this object and
    // all its descendants (BroadcastMessage).
    void SendMessage(std::string_view message);
    void BroadcastMessage(std::string_view message);

private:
    friend class Host;
    friend class Transform;
    SceneObject(Host& host, std::string name, bool isTemplate);
    void Attach(std::unique_ptr<Component> c);
    void Kill();

    Host* host_;
    std::string name_;
    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool survives_ = false;
    bool sceneTemplate_ = false;  // a template made by the scene load, which goes when it unloads
    bool pendingWake_ = false;  // created inside a batch that has not ended yet
    bool dying_ = false;        // its destroy is under way
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace host
