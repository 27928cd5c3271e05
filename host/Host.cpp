#include "host/Host.h"

#include <algorithm>
#include <cmath>

#include "host/Log.h"

namespace host {

namespace {
// The hosts of this thread in the order they were made, and the one running a frame, a scene load or
// its own teardown (its handlers see it as current whatever hosts were made after it).
thread_local std::vector<Host*> g_hosts;
thread_local Host* g_running = nullptr;

class RunningScope {
public:
    explicit RunningScope(Host* host) : saved_(g_running) { g_running = host; }
    ~RunningScope() { g_running = saved_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Host* saved_;
};
// A step falls due this little before its exact time, so that frames summing to whole steps up to
// rounding (three 1/60 s frames against 0.05 s) take the step they reach.
constexpr double kStepSlack = 1e-9;

}  // namespace

Host::Host() : Host(Settings{}) {}

Host::Host(Settings settings) : settings_(settings), routines_(std::make_unique<RoutineScheduler>(*this)) {
    g_hosts.push_back(this);
    for (auto& list : live_) list.reserve(256);
}

Host::~Host() {
    RunningScope running(this);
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
    systemsAdded_.clear();
    std::erase(g_hosts, this);
}

Host& Host::Current() {
    Host* h = CurrentOrNull();
    if (!h) throw std::logic_error("no host is running");
    return *h;
}
Host* Host::CurrentOrNull() {
    if (g_running) return g_running;
    return g_hosts.empty() ? nullptr : g_hosts.back();
}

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
    if (Host* current = CurrentOrNull()) {
        ++current->faults_;
        // Keyed by the component itself and the text, so another object meeting the same dead
        // reference is still reported. Bounded: a flood of distinct ones stops being remembered.
        constexpr size_t kRemembered = 4096;
        if (dead && !current->deadReported_.insert(std::to_string(where ? where->InstanceId() : 0) + text).second)
            return;
        if (current->deadReported_.size() > kRemembered) current->deadReported_.clear();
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

SceneObject& Host::CreateTemplate(std::string name) {
    SceneObject& t = NewObject(std::move(name), true, nullptr);
    t.sceneTemplate_ = loadingScene_;
    return t;
}

void Host::OnComponentAttached(SceneObject& o, Component& c) {
    if (auto* b = AsBehaviour(&c)) b->sequence_ = ++nextSequence_;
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
    const size_t base = syncing_.size();
    for (SceneObject* o : batch)
        if (o->IsAlive()) syncing_.push_back(o);
    SyncInOrder(base);
}

void Host::SyncInOrder(size_t base) {
    // Works on syncing_[base, end) by index: handlers may switch other objects on or off, which
    // pushes their own part above this one and cuts back to it.
    const size_t end = syncing_.size();
    // Engine components first, so every collider, renderer and canvas is in place when the first
    // behaviour wakes.
    for (size_t i = base; i < end; ++i) {
        SceneObject& o = *syncing_[i];
        for (size_t k = 0; k < o.components_.size() && o.IsAlive(); ++k) {
            Component& c = *o.components_[k];
            if (!AsBehaviour(&c)) SyncComponent(o, c);
        }
    }
    // Then the behaviours in execution order, ties in creation order.
    const size_t from = syncOrder_.size();
    for (size_t i = base; i < end; ++i) {
        const SceneObject& o = *syncing_[i];
        if (!o.IsAlive()) continue;
        for (auto& c : o.components_)
            if (auto* b = AsBehaviour(c.get())) syncOrder_.push_back({b->ExecutionOrder(), b->sequence_, b});
    }
    std::sort(syncOrder_.begin() + static_cast<ptrdiff_t>(from), syncOrder_.end(),
              [](const Ordered& x, const Ordered& y) { return x.order != y.order ? x.order < y.order : x.sequence < y.sequence; });
    const size_t to = syncOrder_.size();
    for (size_t k = from; k < to; ++k) {
        Behaviour& b = *syncOrder_[k].behaviour;
        SyncComponent(b.Owner(), b);
    }
    syncOrder_.resize(from);
    // Last, the routines of every object now off end (none of them resumes).
    for (size_t i = base; i < end; ++i) {
        SceneObject& o = *syncing_[i];
        if (!o.IsAlive() || o.activeInHierarchy_) continue;
        for (auto& c : o.components_)
            if (auto* b = AsBehaviour(c.get())) routines_->StopAll(*b);
    }
    syncing_.resize(base);
}

void Host::SyncComponent(SceneObject& o, Component& c) {
    if (!o.IsAlive() || !c.IsAlive() || o.pendingWake_ || o.template_) return;
    const bool active = o.activeInHierarchy_;
    auto* b = AsBehaviour(&c);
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

void Host::RefreshSubtree(SceneObject& o) {
    const size_t base = syncing_.size();
    CollectChanged(o);
    SyncInOrder(base);
}

void Host::CollectChanged(SceneObject& o) {
    // No handler runs here, so the children can be walked in place.
    if (!o.IsAlive()) return;
    const Transform* p = o.transform_->parent_;
    // A dying object stays off whatever its parent does: switched back on by a handler of its own
    // destruction (the parent activated there), it would rejoin the live lists after its memory goes.
    const bool now = !o.template_ && !o.dying_ && o.activeSelf_ && (!p || p->Owner().activeInHierarchy_);
    const bool changed = now != o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    if (changed && !o.pendingWake_) syncing_.push_back(&o);
    for (Transform* c : o.transform_->children_)
        if (c->IsAlive() && c->parent_ == o.transform_) CollectChanged(c->Owner());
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
    t.localPosition_ = ot.LocalPosition();  // after a deferred pose is written
    t.localRotation_ = ot.localRotation_;
    t.localScale_ = ot.localScale_;
    map.emplace_back(&original, &copy);
    map.emplace_back(&ot, &t);
    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component& oc = *original.components_[i];
        std::unique_ptr<Component> cc = oc.Clone();
        cc->owner_ = &copy;
        cc->live_ = false;
        if (auto* b = AsBehaviour(cc.get())) b->sequence_ = ++nextSequence_;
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
    // Attached only once the tree is copied: the parent may lie inside the original (a clone placed
    // under the original itself or one of its children), whose child lists the copy walks.
    SceneObject& root = CloneTree(original, nullptr, map, copies);
    if (parent) {
        root.transform_->parent_ = parent;
        parent->children_.push_back(root.transform_);
    }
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
    if (object.IsAlive() && !object.dying_) endOfFrameDestroy_.push_back(&object);
}

void Host::DestroyNow(SceneObject& o) {
    // A destroy under way is not started again, so handlers that destroy their own object or each
    // other from OnDestroyed run once and end.
    if (!o.IsAlive() || o.dying_) return;
    o.dying_ = true;
    // Deactivate the subtree first (OnDeactivate, routines end), as if it were switched off.
    if (o.activeInHierarchy_) {
        o.activeSelf_ = false;
        RefreshSubtree(o);
    }
    // A component can still be live here: a handler of the walk that deactivated this object (its
    // parent's destroy, say) destroyed it before the walk reached that component. It leaves its
    // systems now, or they would keep it past the free.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.live_) continue;
        c.live_ = false;
        Guard(&c, [&] { c.OnSceneDisable(); });
    }
    // Children go first, in order; one whose destroy is already under way (it asked for this one)
    // finishes on its own. Looked up afresh each time, and again after the handlers below: a handler
    // may add or re-parent children, and none may outlive its parent.
    auto destroyChildren = [&] {
        for (;;) {
            Transform* next = nullptr;
            for (Transform* c : o.transform_->children_)
                if (c->IsAlive() && !c->Owner().dying_) {
                    next = c;
                    break;
                }
            if (!next) return;
            DestroyNow(next->Owner());
        }
    };
    destroyChildren();
    // Index loop: a handler may add components to its own object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (auto* b = AsBehaviour(c)) {
            routines_->StopAll(*b);
            if (b->woken_) Guard(b, [&] { b->OnDestroyed(); });
        }
        Guard(c, [&] { c->OnComponentDestroyed(); });
    }
    destroyChildren();
    for (auto& c : o.components_)
        if (auto* b = AsBehaviour(c.get())) {
            if (b->startQueued_) {
                std::replace(pendingStart_.begin(), pendingStart_.end(), b, (Behaviour*)nullptr);
                std::replace(starting_.begin(), starting_.end(), b, (Behaviour*)nullptr);
            }
        }
    if (Transform* p = o.transform_->parent_) {
        std::erase(p->children_, o.transform_);
        o.transform_->parent_ = nullptr;
        o.transform_->Touch();
    }
    o.Kill();
    ++destroyedSinceFree_;
    if (o.pendingWake_) std::erase(batch_, &o);
}

void Host::KeepAcrossSceneLoads(SceneObject& object) {
    if (!object.IsAlive()) return;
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
    RunningScope running(this);
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && (!o->template_ || o->sceneTemplate_) && !o->transform_->parent_ && !o->survives_)
            roots.push_back(o.get());
    for (SceneObject* r : roots) DestroyNow(*r);
    WalkSystems([](System& s) { s.OnSceneUnloaded(); });
    sceneName_.clear();
}

void Host::LoadScene(std::string name, const std::function<void(Host&)>& build) {
    RunningScope running(this);
    UnloadScene();
    sceneName_ = std::move(name);
    // Templates made from here to the end of the wakes belong to the scene.
    const bool outer = !loadingScene_;
    loadingScene_ = true;
    BeginBatch();
    try {
        build(*this);
    } catch (...) {
        EndBatch();
        if (outer) loadingScene_ = false;
        throw;
    }
    EndBatch();
    if (outer) loadingScene_ = false;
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
    // In execution order, ties in creation order. Behaviours that become live inside OnStart start
    // in this same pass, in a round of their own after the current one.
    while (!pendingStart_.empty()) {
        starting_.swap(pendingStart_);
        std::erase(starting_, nullptr);
        std::sort(starting_.begin(), starting_.end(), [](const Behaviour* x, const Behaviour* y) {
            return x->order_ != y->order_ ? x->order_ < y->order_ : x->sequence_ < y->sequence_;
        });
        for (size_t i = 0; i < starting_.size(); ++i) {
            Behaviour* b = starting_[i];
            if (!b) continue;  // destroyed by an earlier OnStart
            b->startQueued_ = false;
            starting_[i] = nullptr;
            if (!b->IsAlive() || !b->live_ || b->started_) continue;
            b->started_ = true;
            Guard(b, [&] { b->OnStart(); });
        }
        starting_.clear();
    }
}

void Host::CallPhase(Phase p) {
    ++iterating_;
    // Behaviours going live join after the phase and leavers become holes, so the list keeps its size.
    const std::vector<Behaviour*>& list = live_[static_cast<int>(p)];
    const size_t n = list.size();
    constexpr size_t kAhead = 4;  // behaviours of a wave lie far apart: their first lines are asked for early
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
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

System* Host::LookUpSystem(std::type_index type) const {
    for (auto& e : systems_)
        if (e.type == type) return e.system.get();
    for (auto& e : systemsAdded_)
        if (e.type == type) return e.system.get();
    return nullptr;
}

void Host::AddSystem(std::type_index type, std::unique_ptr<System> s) {
    if (walkingSystems_ > 0) {
        systemsAdded_.push_back(SystemEntry{type, std::move(s)});
        return;
    }
    const int order = s->Order();
    auto it = std::find_if(systems_.begin(), systems_.end(),
                           [&](const SystemEntry& e) { return e.system->Order() > order; });
    systems_.insert(it, SystemEntry{type, std::move(s)});
}

void Host::MergeSystems() {
    std::vector<SystemEntry> added;
    added.swap(systemsAdded_);
    for (SystemEntry& e : added) AddSystem(e.type, std::move(e.system));
}

// --- the frame ----------------------------------------------------------------------------------

void Host::RunFrame(float dt) {
    if (inFrame_) return;  // no re-entry
    RunningScope running(this);
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    inFrame_ = true;
    struct EndOfFrame {
        Host& h;
        ~EndOfFrame() { h.inFrame_ = h.inPhysics_ = false; }
    } endOfFrame{*this};
    ++frame_;
    unscaledDelta_ = dt;
    unscaledTime_ += dt;

    // Each system's step is guarded on its own, and systems added meanwhile join from the next step.
    const auto systems = [&](const char* step, auto call) {
        WalkSystems([&](System& s) { GuardStep(step, &s, [&] { call(s); }); });
    };
    // One game clock. The physics steps sit on it at whole steps after the last one taken; a frame
    // that would need more steps than allowed is cut short to the steps it takes, so game time,
    // bodies and waits never part (the game slows down rather than spiralling).
    const double fixed = settings_.fixedDeltaTime;
    const double frameStart = time_;
    const double stepsFrom = physicsTime_;
    double target = frameStart + static_cast<double>(dt) * timeScale_;
    int steps = 0;
    if (fixed > 0) {
        steps = static_cast<int>(std::floor((target - stepsFrom + kStepSlack) / fixed));
        const int allowed = std::max(1, settings_.maxPhysicsSteps);
        if (steps > allowed) {
            steps = allowed;
            target = stepsFrom + steps * fixed;
        }
    }
    time_ = target;
    delta_ = static_cast<float>(time_ - frameStart);

    systems("the frame start", [](System& s) { s.BeginFrame(); });
    FlushStarts();

    for (int k = 1; k <= steps; ++k) {
        physicsTime_ = stepsFrom + k * fixed;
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
