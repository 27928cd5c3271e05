#pragma once
// The host: owns the scene objects, runs the frame loop, loads scenes.
//
// One frame, Host::RunFrame(dt), with dt injected by the caller (tests and replays are deterministic):
//  1. Systems' BeginFrame: the pointer's pressed/released flags are latched, finger events raised.
//  2. OnStart of behaviours that have become live and not started yet.
//  3. Zero or more physics steps at the fixed rate (default 50 Hz), catching up scaled game time:
//     starts, OnPhysicsStep, then the systems' step (bodies move, contact-begin handlers run for the
//     overlaps that began).
//  4. Starts again, then OnUpdate (execution order, then creation order).
//  5. Routines waiting a frame or seconds resume.
//  6. Systems' AfterRoutines: tweens and animation controllers advance.
//  7. OnLateUpdate.
//  8. The render callback (the front-end draws; the frame's state is complete here).
//  9. Routines waiting for the end of the frame resume.
// 10. Objects scheduled for destruction at the end of the frame are destroyed, and the memory of
//     everything destroyed is freed.
//
// Time: there is one game clock. A frame advances it by dt times the time scale, and the physics
// steps sit on it at whole fixed steps: Time() inside a step (and its contact handlers) is that
// step's moment, never ahead of the frame's time and less than one step behind it. A frame that
// would need more than maxPhysicsSteps steps takes that many and game time advances only as far as
// they reach (DeltaTime() says by how much), so bodies, waits and handlers never drift apart; the
// game slows down instead of falling into ever longer frames. Waits begun anywhere count on this
// clock.
//
// Creation, activation and destruction during a frame:
// - An object created outside a batch is woken at once (each component added is woken as it is added);
//   inside a batch (scene loading, cloning, BeginBatch/EndBatch) the whole batch is woken when it
//   ends, in creation order, so every object of a scene or a clone exists when the first one wakes.
// - Waking (batch end, first activation) and the start points take behaviours in execution order,
//   ties in creation order, as the per-frame phases do; engine components (colliders, renderers,
//   canvases) come alive before any behaviour of the same batch or subtree wakes.
// - A behaviour that becomes live during a phase is not called by that phase; its OnStart runs at the
//   next start point (2, before each physics step, or 4) and it joins the following phases.
// - A system made while the host calls its systems at one point of the frame (the first canvas made
//   in a contact handler) is usable at once and called from the next point on.
// - Deactivation or destruction ends the object's routines and resumes none of them.
// - Destroy() acts now: the objects are deactivated (routines end, OnDeactivate), OnDestroyed runs,
//   every Ref to them turns null, and the memory is freed at step 10, so no handler runs on freed
//   memory. DestroyAtEndOfFrame() does all of this at step 10.
// - Destroying an object whose destroy is already under way (from its own OnDestroyed, or two
//   objects destroying each other there) does nothing, so each OnDestroyed runs exactly once; such
//   an object cannot be switched on again (neither itself nor by switching on a parent), and
//   children added to it by its handlers go with it.
#include <deque>
#include <unordered_set>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/Behaviour.h"
#include "host/Resources.h"
#include "host/RoutineScheduler.h"
#include "host/SceneObject.h"
#include "host/System.h"

namespace host {

class Host {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        // Steps one frame may take (at least 1): half a second of game time at the default rate,
        // so the front-end's longest frames (0.1 s at double speed) are never held back.
        int maxPhysicsSteps = 25;
    };
    Host();
    explicit Host(Settings settings);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host of this thread: the one running a frame, loading or unloading a scene or tearing down
    // when one is; otherwise the most recently constructed one still alive, whatever order hosts end
    // in. Current() throws when there is none.
    static Host& Current();
    static Host* CurrentOrNull();

    // --- objects -------------------------------------------------------------------------------
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template: never woken, never found by lookups, only cloned. Children made under it are too.
    // One made while a scene loads (its build and the wakes that end it) belongs to the scene and is
    // destroyed when the scene unloads, unless kept across scene loads; any other lives as long as
    // the host.
    SceneObject& CreateTemplate(std::string name);
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    void Destroy(SceneObject& object);
    void DestroyAtEndOfFrame(SceneObject& object);
    void KeepAcrossSceneLoads(SceneObject& object);

    void BeginBatch();
    void EndBatch();

    // Active, loaded (non-template) objects' components of type T, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->IsAlive() || o->IsTemplate() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            o->GetAll(out);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o->IsAlive() || o->IsTemplate() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (auto* t = o->Get<T>()) return t;
        }
        return nullptr;
    }
    SceneObject* FindObject(std::string_view name) const;
    size_t LiveObjectCount() const;

    // --- scenes --------------------------------------------------------------------------------
    // Destroys every object not kept across scene loads, then builds the new scene in one batch.
    void LoadScene(std::string name, const std::function<void(Host&)>& build);
    void UnloadScene();
    const std::string& SceneName() const { return sceneName_; }

    // --- the frame -----------------------------------------------------------------------------
    void RunFrame(float dt);
    void SetRenderCallback(std::function<void()> cb) { render_ = std::move(cb); }
    bool InFrame() const { return inFrame_; }

    double Time() const { return inPhysics_ ? physicsTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float DeltaTime() const { return inPhysics_ ? settings_.fixedDeltaTime : delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float FixedDeltaTime() const { return settings_.fixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { settings_.fixedDeltaTime = dt; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int64_t FrameCount() const { return frame_; }

    // --- services ------------------------------------------------------------------------------
    Resources& GetResources() { return resources_; }
    RoutineScheduler& Routines() { return *routines_; }
    // A system made while the host is calling its systems at some point of the frame is usable at
    // once and is called from the next point on (never twice, nor out of turn, in the current one).
    template <class S>
    S& GetSystem() {
        if (System* s = LookUpSystem(std::type_index(typeid(S)))) return static_cast<S&>(*s);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        AddSystem(std::type_index(typeid(S)), std::move(s));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        return static_cast<S*>(LookUpSystem(std::type_index(typeid(S))));
    }

    // Runs fn and logs anything it throws with the component's object name. Returns false on a throw.
    template <class F>
    bool Guard(const Component* where, F&& fn) {
        try {
            fn();
            return true;
        } catch (...) {
            ReportException(where, std::current_exception());
            return false;
        }
    }
    // Logs a fault a handler threw, with the component's type and object name. The same dead
    // reference met again from the same component (a handler touching it every frame) is counted
    // but logged only the first time.
    static void ReportException(const Component* where, std::exception_ptr error);
    // The message of a caught exception, for those that log faults of their own.
    static std::string ExceptionText(std::exception_ptr error);
    // Faults (exceptions) caught and logged by this host so far, repeats included: a run that had
    // any can say so in its exit code.
    uint64_t Faults() const { return faults_; }

private:
    template <class F>
    void GuardStep(const char* step, const System* system, F&& fn);
    friend class SceneObject;
    friend class Behaviour;
    friend class Component;
    friend class Transform;
    friend class RoutineScheduler;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    enum class Phase { PhysicsStep, Update, LateUpdate };

    // A node's children copied into storage reused across calls, one buffer per nesting depth, so a
    // walk over them survives handlers that re-parent and still allocates nothing once warm.
    class ChildSnapshot {
    public:
        ChildSnapshot(Host& host, const Transform& node);
        ~ChildSnapshot() { --host_.childScratchDepth_; }
        ChildSnapshot(const ChildSnapshot&) = delete;
        ChildSnapshot& operator=(const ChildSnapshot&) = delete;
        const std::vector<Transform*>& Children() const { return children_; }

    private:
        Host& host_;
        std::vector<Transform*>& children_;
    };

    SceneObject& NewObject(std::string name, bool isTemplate, Transform* parent);
    System* LookUpSystem(std::type_index type) const;
    void AddSystem(std::type_index type, std::unique_ptr<System> s);
    // Calls fn on each system in order; systems added meanwhile wait in systemsAdded_ until it ends.
    template <class F>
    void WalkSystems(F&& fn) {
        ++walkingSystems_;
        for (SystemEntry& e : systems_) fn(*e.system);
        if (--walkingSystems_ == 0 && !systemsAdded_.empty()) MergeSystems();
    }
    void MergeSystems();
    void OnComponentAttached(SceneObject& o, Component& c);
    void RefreshSubtree(SceneObject& o);
    void CollectChanged(SceneObject& o);
    void SyncInOrder(size_t base);
    void SyncComponent(SceneObject& o, Component& c);
    void DestroyNow(SceneObject& o);
    void AddLive(Behaviour& b);
    void RemoveLive(Behaviour& b);
    void MergeLive();
    void FlushStarts();
    void CallPhase(Phase p);
    void FreeDestroyed();
    SceneObject& CloneTree(const SceneObject& original, Transform* parent,
                           std::vector<std::pair<const Object*, Object*>>& map,
                           std::vector<Component*>& copies);

    Settings settings_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    size_t destroyedSinceFree_ = 0;  // objects killed since memory was last freed
    std::vector<Ref<SceneObject>> endOfFrameDestroy_;
    std::vector<SceneObject*> batch_;
    int batchDepth_ = 0;
    Resources resources_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<SystemEntry> systems_;
    std::vector<SystemEntry> systemsAdded_;
    int walkingSystems_ = 0;

    // One sorted list per phase, holding only the behaviours whose class handles that phase.
    std::vector<Behaviour*> live_[3];
    std::vector<Behaviour*> liveAdded_, liveMerging_;
    bool liveHoles_ = false;
    int iterating_ = 0;
    std::vector<Behaviour*> pendingStart_, starting_;
    // Objects whose components are being brought in line with their active state, and their
    // behaviours sorted for it: stacks, a nested switch works above the part of the one it is in.
    struct Ordered {
        int order;
        uint64_t sequence;
        Behaviour* behaviour;
    };
    std::vector<SceneObject*> syncing_;
    std::vector<Ordered> syncOrder_;
    uint64_t nextSequence_ = 0;

    std::string sceneName_;
    std::function<void()> render_;
    double time_ = 0, unscaledTime_ = 0;
    double physicsTime_ = 0;  // the game time of the last physics step taken
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    int64_t frame_ = 0;
    bool inFrame_ = false, inPhysics_ = false, destroying_ = false, loadingScene_ = false;
    uint64_t faults_ = 0;
    std::unordered_set<std::string> deadReported_;
    std::deque<std::vector<Transform*>> childScratch_;  // a deque: buffers stay put as it grows
    size_t childScratchDepth_ = 0;
};

// Game time of the current host.
struct Time {
    static double Now() { return Host::Current().Time(); }
    static float Delta() { return Host::Current().DeltaTime(); }
    static float UnscaledDelta() { return Host::Current().UnscaledDeltaTime(); }
    static double Unscaled() { return Host::Current().UnscaledTime(); }
    static float Scale() { return Host::Current().TimeScale(); }
    static void SetScale(float s) { Host::Current().SetTimeScale(s); }
    static float FixedDelta() { return Host::Current().FixedDeltaTime(); }
    static int64_t Frame() { return Host::Current().FrameCount(); }
};

}  // namespace host
