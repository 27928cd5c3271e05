#include "host/Host.h"

#include <algorithm>
#include <cmath>

#include "host/Log.h"

namespace host {

namespace {
thread_local Host* g_current = nullptr;

}  // namespace

Host::Host() : Host(Settings{}) {}

Host::Host(Settings settings) : settings_(settings), routines_(std::make_unique<RoutineScheduler>(*this)) {
    previous_ = g_current;
    g_current = this;
    for (auto& list : live_) list.reserve(256);
}

Host::~Host() {
    destroying_ = true;
    // Tear down the scene through the normal path so behaviours see OnDeactivate/OnDestroyed.
    for (size_t i = objects_.size(); i-- > 0;) {
        SceneObject* o = objects_[i].get();
        if (o->IsAlive() && !o->GetTransform().Parent()) DestroyNow(*o);
    }
    routines_.reset();
    graveyard_.clear();
    objects_.clear();
    systems_.clear();
    g_current = previous_;
}

Host& Host::Current() {
    if (!g_current) throw std::logic_error("no host is running");
    return *g_current;
}
Host* Host::CurrentOrNull() { return g_current; }

std::string Host::ExceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "not a standard exception";
}

void Host::ReportException(const Component* where, std::exception_ptr error) {
    bool dead = false;
    try {
        std::rethrow_exception(error);
    } catch (const DeadReferenceError&) {
        dead = true;
    } catch (...) {
    }
    const std::string what = ExceptionText(error);
    const std::string text = where && where->Attached()
                                 ? "Exception in " + TypeName(typeid(*where)) + " on \"" + where->Name() + "\": " + what
                                 : "Exception: " + what;
    if (g_current) {
        ++g_current->faults_;
        // Keyed by the component itself and the text, so another object meeting the same dead
        // reference is still reported. Bounded: a flood of distinct ones stops being remembered.
        constexpr size_t kRemembered = 4096;
        if (dead && !g_current->deadReported_.insert(std::to_string(where ? where->InstanceId() : 0) + text).second)
            return;
        if (g_current->deadReported_.size() > kRemembered) g_current->deadReported_.clear();
    }
    Log::Error(text);
}

// A fault in one of the frame's own steps (a system or the render callback) is logged with the step
// and the frame goes on; the frame's flags are reset whatever happens, so the next frame runs.
template <class F>
void Host::GuardStep(const char* step, const System* system, F&& fn) {
    try {
        fn();
    } catch (...) {
        ++faults_;
        const std::string who = system ? " of " + TypeName(typeid(*system)) : "";
        Log::Error(std::string("Exception in ") + step + who + ": " + ExceptionText(std::current_exception()));
    }
}

// --- objects ------------------------------------------------------------------------------------

SceneObject& Host::NewObject(std::string name, bool isTemplate, Transform* parent) {
    if (parent && parent->Owner().IsTemplate()) isTemplate = true;
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), isTemplate)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
    }
    const bool parentActive = !parent || parent->Owner().activeInHierarchy_ || isTemplate;
    o.activeInHierarchy_ = !isTemplate && parentActive && o.activeSelf_;
    if (batchDepth_ > 0 && !isTemplate) {
        o.pendingWake_ = true;
        batch_.push_back(&o);
    }
    return o;
}

SceneObject& Host::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), false, parent); }

SceneObject& Host::CreateTemplate(std::string name) { return NewObject(std::move(name), true, nullptr); }

void Host::OnComponentAttached(SceneObject& o, Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->sequence_ = ++nextSequence_;
    if (o.pendingWake_ || o.template_) return;
    SyncComponent(o, c);
}

void Host::BeginBatch() { ++batchDepth_; }

void Host::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<SceneObject*> batch;
    batch.swap(batch_);
    for (SceneObject* o : batch) o->pendingWake_ = false;
    // Recompute hierarchy flags first (parents may have been switched off inside the batch).
    for (SceneObject* o : batch) {
        const Transform* p = o->transform_->parent_;
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->Owner().activeInHierarchy_);
    }
    for (SceneObject* o : batch)
        if (o->IsAlive()) Sync(*o);
}

void Host::SyncComponent(SceneObject& o, Component& c) {
    if (!o.IsAlive() || !c.IsAlive() || o.pendingWake_ || o.template_) return;
    const bool active = o.activeInHierarchy_;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (active && b && !b->woken_) {
        b->woken_ = true;
        Guard(b, [&] { b->OnWake(); });
        if (!o.IsAlive() || !c.IsAlive()) return;
    }
    const bool shouldLive = o.activeInHierarchy_ && c.enabled_;
    if (shouldLive && !c.live_) {
        c.live_ = true;
        Guard(&c, [&] { c.OnSceneEnable(); });
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        Guard(&c, [&] { c.OnSceneDisable(); });
    }
}

void Host::Sync(SceneObject& o) {
    // Index loop: handlers may add components to their own object.
    for (size_t i = 0; i < o.components_.size() && o.IsAlive(); ++i) SyncComponent(o, *o.components_[i]);
    if (o.IsAlive() && !o.activeInHierarchy_)
        for (auto& c : o.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_->StopAll(*b);
}

void Host::RefreshSubtree(SceneObject& o) {
    if (!o.IsAlive()) return;
    const Transform* p = o.transform_->parent_;
    const bool now = !o.template_ && o.activeSelf_ && (!p || p->Owner().activeInHierarchy_);
    const bool changed = now != o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    if (changed && !o.pendingWake_) Sync(o);
    if (!o.IsAlive()) return;
    // Copy: a handler may re-parent children.
    ChildSnapshot children(*this, *o.transform_);
    for (Transform* c : children.Children())
        if (c->IsAlive() && c->parent_ == o.transform_) RefreshSubtree(c->Owner());
}

Host::ChildSnapshot::ChildSnapshot(Host& host, const Transform& node)
    : host_(host),
      children_(host.childScratchDepth_ < host.childScratch_.size() ? host.childScratch_[host.childScratchDepth_]
                                                                    : host.childScratch_.emplace_back()) {
    ++host_.childScratchDepth_;
    children_.assign(node.children_.begin(), node.children_.end());
}

SceneObject& Host::CloneTree(const SceneObject& original, Transform* parent,
                             std::vector<std::pair<const Object*, Object*>>& map, std::vector<Component*>& copies) {
    SceneObject& copy = NewObject(original.name_, false, nullptr);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.pendingWake_ = true;  // inside the clone's batch
    if (parent) {
        copy.transform_->parent_ = parent;
        parent->children_.push_back(copy.transform_);
    }
    Transform& t = *copy.transform_;
    const Transform& ot = *original.transform_;
    t.localPosition_ = ot.localPosition_;
    t.localRotation_ = ot.localRotation_;
    t.localScale_ = ot.localScale_;
    t.dirty_ = true;
    map.emplace_back(&original, &copy);
    map.emplace_back(&ot, &t);
    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component& oc = *original.components_[i];
        std::unique_ptr<Component> cc = oc.Clone();
        cc->owner_ = &copy;
        cc->live_ = false;
        if (auto* b = dynamic_cast<Behaviour*>(cc.get())) b->sequence_ = ++nextSequence_;
        map.emplace_back(&oc, cc.get());
        copies.push_back(cc.get());
        copy.components_.push_back(std::move(cc));
    }
    for (const Transform* child : ot.children_) CloneTree(child->Owner(), &t, map, copies);
    return copy;
}

SceneObject& Host::Instantiate(const SceneObject& original, Transform* parent) {
    if (parent && parent->Owner().IsTemplate()) parent = nullptr;
    BeginBatch();
    std::vector<std::pair<const Object*, Object*>> map;
    std::vector<Component*> copies;
    SceneObject& root = CloneTree(original, parent, map, copies);
    if (!parent && original.transform_->parent_ && !original.template_) {
        // Cloning a child of the scene: keep its world pose.
        root.transform_->localPosition_ = original.transform_->Position();
        root.transform_->localRotation_ = original.transform_->Rotation();
        root.transform_->localScale_ = original.transform_->LossyScale();
    }
    std::sort(map.begin(), map.end());
    struct Remap final : ReferenceVisitor {
        std::vector<std::pair<const Object*, Object*>>* map;
        Object* Map(Object* o) override {
            auto it = std::lower_bound(map->begin(), map->end(), std::pair<const Object*, Object*>(o, nullptr));
            return it != map->end() && it->first == o ? it->second : o;
        }
    } remap;
    remap.map = &map;
    for (Component* c : copies) c->VisitReferences(remap);
    EndBatch();
    return root;
}

SceneObject& Host::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    BeginBatch();
    SceneObject& root = Instantiate(original, nullptr);
    root.transform_->SetLocalPosition(position);
    root.transform_->SetLocalRotation(rotation);
    if (parent) root.transform_->SetParent(parent, true);
    EndBatch();
    return root;
}

void Host::Destroy(SceneObject& object) {
    if (!object.IsAlive()) return;
    DestroyNow(object);
}

void Host::DestroyAtEndOfFrame(SceneObject& object) {
    if (object.IsAlive()) endOfFrameDestroy_.push_back(&object);
}

void Host::DestroyNow(SceneObject& o) {
    if (!o.IsAlive()) return;
    // Deactivate the subtree first (OnDeactivate, routines end), as if it were switched off.
    if (o.activeInHierarchy_) {
        o.activeSelf_ = false;
        RefreshSubtree(o);
        if (!o.IsAlive()) return;
    }
    std::vector<Transform*> children = o.transform_->children_;
    for (Transform* c : children)
        if (c->IsAlive()) DestroyNow(c->Owner());
    for (auto& c : o.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            routines_->StopAll(*b);
            if (b->woken_) Guard(b, [&] { b->OnDestroyed(); });
        }
        Guard(c.get(), [&] { c->OnComponentDestroyed(); });
    }
    if (!o.IsAlive()) return;
    for (auto& c : o.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), b, (Behaviour*)nullptr);
        }
    if (Transform* p = o.transform_->parent_) {
        std::erase(p->children_, o.transform_);
        o.transform_->parent_ = nullptr;
    }
    o.Kill();
    ++destroyedSinceFree_;
    if (o.pendingWake_) std::erase(batch_, &o);
}

void Host::KeepAcrossSceneLoads(SceneObject& object) {
    if (!object.IsAlive() || object.template_) return;
    object.GetTransform().Root().Owner().survives_ = true;
}

SceneObject* Host::FindObject(std::string_view name) const {
    for (auto& o : objects_)
        if (o->IsAlive() && !o->template_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

size_t Host::LiveObjectCount() const {
    size_t n = 0;
    for (auto& o : objects_) n += o->IsAlive() && !o->template_;
    return n;
}

void Host::FreeDestroyed() {
    // Most frames destroy nothing; a count spares them a walk over every object.
    if (destroyedSinceFree_ == 0) return;
    destroyedSinceFree_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->IsAlive()) {
            if (kept != i) objects_[kept] = std::move(objects_[i]);
            ++kept;
        } else
            graveyard_.push_back(std::move(objects_[i]));
    }
    objects_.resize(kept);
    graveyard_.clear();
}

// --- scenes -------------------------------------------------------------------------------------

void Host::UnloadScene() {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->template_ && !o->transform_->parent_ && !o->survives_) roots.push_back(o.get());
    for (SceneObject* r : roots) DestroyNow(*r);
    for (auto& s : systems_) s.system->OnSceneUnloaded();
    sceneName_.clear();
}

void Host::LoadScene(std::string name, const std::function<void(Host&)>& build) {
    UnloadScene();
    sceneName_ = std::move(name);
    BeginBatch();
    try {
        build(*this);
    } catch (...) {
        EndBatch();
        throw;
    }
    EndBatch();
}

// --- live behaviours ----------------------------------------------------------------------------

void Host::AddLive(Behaviour& b) {
    b.order_ = b.ExecutionOrder();
    b.phases_ = b.PhaseMask();
    if (iterating_ > 0) {
        liveAdded_.push_back(&b);
    } else {
        for (int p = 0; p < 3; ++p) {
            if (!(b.phases_ & (1u << p))) continue;
            std::vector<Behaviour*>& list = live_[p];
            auto it = std::upper_bound(list.begin(), list.end(), &b, [](const Behaviour* x, const Behaviour* y) {
                if (!y) return true;
                return x->order_ != y->order_ ? x->order_ < y->order_ : x->sequence_ < y->sequence_;
            });
            list.insert(it, &b);
        }
    }
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.push_back(&b);
    }
}

void Host::RemoveLive(Behaviour& b) {
    if (auto it = std::find(liveAdded_.begin(), liveAdded_.end(), &b); it != liveAdded_.end()) {
        liveAdded_.erase(it);
        return;
    }
    for (int p = 0; p < 3; ++p) {
        if (!(b.phases_ & (1u << p))) continue;
        std::vector<Behaviour*>& list = live_[p];
        auto it = std::lower_bound(list.begin(), list.end(), &b, [](const Behaviour* x, const Behaviour* y) {
            if (!x) return false;
            return x->order_ != y->order_ ? x->order_ < y->order_ : x->sequence_ < y->sequence_;
        });
        // Holes (nulls) may sit in the range while iterating; fall back to a scan when the search misses.
        if (it == list.end() || *it != &b) it = std::find(list.begin(), list.end(), &b);
        if (it == list.end()) continue;
        if (iterating_ > 0) {
            *it = nullptr;
            liveHoles_ = true;
        } else {
            list.erase(it);
        }
    }
}

void Host::MergeLive() {
    if (liveHoles_) {
        for (auto& list : live_) std::erase(list, nullptr);
        liveHoles_ = false;
    }
    if (!liveAdded_.empty()) {
        liveMerging_.clear();
        liveMerging_.swap(liveAdded_);
        for (Behaviour* b : liveMerging_) {
            for (int p = 0; p < 3; ++p) {
                if (!(b->phases_ & (1u << p))) continue;
                std::vector<Behaviour*>& list = live_[p];
                auto it = std::upper_bound(list.begin(), list.end(), b, [](const Behaviour* x, const Behaviour* y) {
                    return x->order_ != y->order_ ? x->order_ < y->order_ : x->sequence_ < y->sequence_;
                });
                list.insert(it, b);
            }
        }
        liveMerging_.clear();
    }
}

void Host::FlushStarts() {
    // New behaviours may become live inside OnStart; they start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        b->startQueued_ = false;
        pendingStart_[i] = nullptr;
        if (!b->IsAlive() || !b->live_ || b->started_) continue;
        b->started_ = true;
        Guard(b, [&] { b->OnStart(); });
    }
    pendingStart_.clear();
}

void Host::CallPhase(Phase p) {
    ++iterating_;
    // Behaviours going live join after the phase and leavers become holes, so the list keeps its size.
    const std::vector<Behaviour*>& list = live_[static_cast<int>(p)];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_) continue;
        try {
            switch (p) {
                case Phase::PhysicsStep: b->OnPhysicsStep(); break;
                case Phase::Update: b->OnUpdate(); break;
                case Phase::LateUpdate: b->OnLateUpdate(); break;
            }
        } catch (...) {
            ReportException(b, std::current_exception());
        }
    }
    --iterating_;
    if (iterating_ == 0) MergeLive();
}

void Host::AddSystem(std::type_index type, std::unique_ptr<System> s) {
    const int order = s->Order();
    auto it = std::find_if(systems_.begin(), systems_.end(),
                           [&](const SystemEntry& e) { return e.system->Order() > order; });
    systems_.insert(it, SystemEntry{type, std::move(s)});
}

// --- the frame ----------------------------------------------------------------------------------

void Host::RunFrame(float dt) {
    if (inFrame_) return;  // no re-entry
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    inFrame_ = true;
    struct EndOfFrame {
        Host& h;
        ~EndOfFrame() { h.inFrame_ = h.inPhysics_ = false; }
    } endOfFrame{*this};
    ++frame_;
    unscaledDelta_ = dt;
    unscaledTime_ += dt;
    delta_ = dt * timeScale_;
    time_ += delta_;

    const auto systems = [&](const char* step, auto call) {
        for (size_t i = 0; i < systems_.size(); ++i) {
            System& s = *systems_[i].system;
            GuardStep(step, &s, [&] { call(s); });
        }
    };
    systems("the frame start", [](System& s) { s.BeginFrame(); });
    FlushStarts();

    accumulator_ += delta_;
    const double fixed = settings_.fixedDeltaTime;
    int steps = 0;
    while (fixed > 0 && accumulator_ + 1e-9 >= fixed) {
        accumulator_ -= fixed;
        if (++steps > settings_.maxPhysicsSteps) {
            accumulator_ = 0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        physicsTime_ += fixed;
        inPhysics_ = true;
        FlushStarts();
        CallPhase(Phase::PhysicsStep);
        systems("the physics step", [&](System& s) { s.PhysicsStep(static_cast<float>(fixed)); });
        inPhysics_ = false;
    }

    FlushStarts();
    CallPhase(Phase::Update);
    GuardStep("the routines waiting a frame", nullptr, [&] { routines_->ResumeFrameWaiters(); });
    systems("the step after the routines", [&](System& s) { s.AfterRoutines(delta_); });
    CallPhase(Phase::LateUpdate);
    systems("the step after the late update", [](System& s) { s.AfterLateUpdate(); });
    if (render_) GuardStep("the render callback", nullptr, render_);
    GuardStep("the routines waiting for the end of the frame", nullptr, [&] { routines_->ResumeEndOfFrameWaiters(); });
    systems("the frame end", [](System& s) { s.EndFrame(); });

    if (!endOfFrameDestroy_.empty()) {
        std::vector<Ref<SceneObject>> doomed;
        doomed.swap(endOfFrameDestroy_);
        for (auto& r : doomed)
            if (SceneObject* o = r.Get()) GuardStep("destroying objects at the end of the frame", nullptr, [&] { DestroyNow(*o); });
    }
    GuardStep("freeing destroyed objects", nullptr, [&] { FreeDestroyed(); });
}

}  // namespace host
