#pragma once
// The host: owns the scene objects, runs the frame loop, loads scenes.
//
// One frame, Host::RunFrame(dt), with dt injected by the caller (tests and replays are deterministic):
//  1. Systems' BeginFrame: the pointer's pressed/released flags are latched, finger events raised.
//  2. OnStart of behaviours that have become live and not started yet.
//  3. Zero or more physics steps at the fixed rate (default 50 Hz), catching up scaled game time
//     (at most maxPhysicsSteps a frame): starts, OnPhysicsStep, then the systems' step (bodies move,
//     contact-begin handlers run for the overlaps that began).
//  4. Starts again, then OnUpdate (execution order, then creation order).
//  5. Routines waiting a frame or seconds resume.
//  6. Systems' AfterRoutines: tweens and animation controllers advance.
//  7. OnLateUpdate.
//  8. The render callback (the front-end draws; the frame's state is complete here).
//  9. Routines waiting for the end of the frame resume.
// 10. Objects scheduled for destruction at the end of the frame are destroyed, and the memory of
//     everything destroyed is freed.
//
// Creation, activation and destruction during a frame:
// - An object created outside a batch is woken at once (each component added is woken as it is added);
//   inside a batch (scene loading, cloning, BeginBatch/EndBatch) the whole batch is woken when it
//   ends, in creation order, so every object of a scene or a clone exists when the first one wakes.
// - A behaviour that becomes live during a phase is not called by that phase; its OnStart runs at the
//   next start point (2, before each physics step, or 4) and it joins the following phases.
// - Destroy() acts now: the objects are deactivated (routines end, OnDeactivate), OnDestroyed runs,
//   every Ref to them turns null, and the memory is freed at step 10, so no handler runs on freed
//   memory. DestroyAtEndOfFrame() does all of this at step 10.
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
        int maxPhysicsSteps = 8;
    };
    Host();
    explicit Host(Settings settings);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host of this thread (the most recently constructed one that is still alive).
    static Host& Current();
    static Host* CurrentOrNull();

    // --- objects -------------------------------------------------------------------------------
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template: never woken, never found by lookups, only cloned. Children made under it are too.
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
    template <class S>
    S& GetSystem() {
        for (auto& e : systems_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S&>(*e.system);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        AddSystem(std::type_index(typeid(S)), std::move(s));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        for (auto& e : systems_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
        return nullptr;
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
    void AddSystem(std::type_index type, std::unique_ptr<System> s);
    void OnComponentAttached(SceneObject& o, Component& c);
    void RefreshSubtree(SceneObject& o);
    void Sync(SceneObject& o);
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
    Host* previous_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    size_t destroyedSinceFree_ = 0;  // objects killed since memory was last freed
    std::vector<Ref<SceneObject>> endOfFrameDestroy_;
    std::vector<SceneObject*> batch_;
    int batchDepth_ = 0;
    Resources resources_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<SystemEntry> systems_;

    // One sorted list per phase, holding only the behaviours whose class handles that phase.
    std::vector<Behaviour*> live_[3];
    std::vector<Behaviour*> liveAdded_, liveMerging_;
    bool liveHoles_ = false;
    int iterating_ = 0;
    std::vector<Behaviour*> pendingStart_;
    uint64_t nextSequence_ = 0;

    std::string sceneName_;
    std::function<void()> render_;
    double time_ = 0, unscaledTime_ = 0, physicsTime_ = 0;
    double accumulator_ = 0;
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    int64_t frame_ = 0;
    bool inFrame_ = false, inPhysics_ = false, destroying_ = false;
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
