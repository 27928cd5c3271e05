/*
 * Plays a byte string as a sequence of operations on a real Host and compares what the host does
 * with records kept alongside. Run reads an action and Do carries it out; planted actions wait in
 * a Probe until one of its handlers is called, and scripted routines act between their waits.
 * Probes, pass marks and systems report back through a static pointer to the running driver, so
 * one driver may exist at a time. Mismatches are collected as text in problems, not thrown.
 */
#include "LifecycleDriver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <set>

#include "host/Behaviour.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Routine.h"
#include "host/SceneObject.h"
#include "host/SphereCollider.h"
#include "host/System.h"

namespace lifecycle {

namespace {

// The values index kHandlerNames and Probe::planted, so the order here and in the name table must
// stay the same, with Count last.
enum class Handler : uint8_t { Wake, Activate, Start, Physics, Update, Late, Contact, Deactivate, Destroyed, Count };
constexpr const char* kHandlerNames[] = {"OnWake",   "OnActivate",    "OnStart",      "OnPhysicsStep", "OnUpdate",
                                         "OnLateUpdate", "OnContactBegin", "OnDeactivate", "OnDestroyed"};
constexpr size_t kHandlers = static_cast<size_t>(Handler::Count);

// Where the frame is, as the sentinels, the render callback and the last system see it.
enum class Phase : uint8_t { Outside, Starting, Physics, AfterPhysics, Update, Routines, Late, EndOfFrame, Destroying };

// Plant shares the value of Count, 14, so the single test op < Op::Count separates what a handler
// may do from what only the top level may do. A new operation must go on the right side of Count,
// and it needs a weight in ReadAction to be drawn from the bytes.
enum class Op : uint8_t {
    Create,
    Clone,
    Activate,
    Deactivate,
    ToggleEnabled,
    Destroy,
    DestroyAtEnd,
    StartRoutine,
    StopRoutine,
    StopAll,
    TimeScale,
    Move,
    Keep,
    MakeSystem,
    Count,  // operations that may run inside a handler end here
    Plant = Count,
    Frame,
    LoadScene,
    UnloadScene,
    All,
};

// The meaning of the bytes depends on op: for Create, a is a set of flags, b chooses the parent
// and c a reference and a position; for most others, a chooses the object.
struct Action {
    Op op = Op::Create;
    uint8_t a = 0, b = 0, c = 0, d = 0;
};

enum class Wait : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Routine };

// A routine carries out its steps in order: first the wait, then the action if there is one. A
// step whose wait has to be skipped loses its action too.
struct Step {
    Wait wait = Wait::NextFrame;
    uint8_t param = 0;
    bool nested = false;  // start a routine and wait for it
    bool hasAction = false;
    Action action;
};

// The zero matters: such a wait is due at once, yet Resumed still demands that it ends in a later
// frame than it began.
constexpr float kSeconds[] = {0.0f, 0.01f, 0.02f, 0.05f, 0.3f, 1.0f};
// Runs from frames that add no time to ones that ask for more physics steps than the budget, at
// most 8, allows.
constexpr float kFrames[] = {0.0f, 0.001f, 0.016f, 0.02f, 0.033f, 0.05f, 0.2f, 0.5f, 1.0f};
// At scale 0 game time stands still, so waits in game seconds hang while real-time waits must
// still end on time.
constexpr float kScales[] = {1.0f, 0.0f, 0.5f, 2.0f, 5.0f};
// Checked before a create or a clone begins, so cloning a whole tree just under the limit can end
// above it.
constexpr size_t kMaxObjects = 160;
constexpr size_t kMaxRoutines = 400;
constexpr int64_t kMaxFrames = 400;

}  // namespace

class Probe;

class Driver::Impl {
public:
    // One record per Probe, found by Probe::id, which is the index into objects_. Records are not
    // removed when the object dies, so ids stay valid and the checks can still ask about the dead.
    // The Refs turn null on destruction, and that is how death is observed.
    struct ObjectRec {
        host::Ref<host::SceneObject> obj;
        host::Ref<Probe> probe;
        int copiedFrom = -1;
        int parent = -1;  // objects never change parent in the play
        bool isTemplate = false;
        bool sceneTemplate = false;
        // Set when a destruction was requested, fell due or follows from a doomed parent. An
        // object found dead without it is reported.
        bool expectDead = false;
        int64_t destroyDueFrame = -1;  // DestroyAtEndOfFrame: dead after this frame
        int wakes = 0, destroyedCalls = 0;
        bool active = false, started = false;
        // The pass that was open when OnActivate ran, or -1 outside a pass. A behaviour must not
        // get the per-step or per-frame call of the very pass in which it became live.
        int64_t activatedPass = -1;
        int64_t activatedEvent = -1;
    };
    // The expected state of one routine, found by its index in routines_. Script and its helpers
    // keep it up to date around each suspension, and the checks compare it with the host's handle.
    struct RoutineRec {
        int owner = -1;
        host::RoutineHandle handle;
        enum class State : uint8_t { NotRun, Running, Ended } state = State::NotRun;
        std::vector<Step> steps;
        int depth = 0;
        Wait wait = Wait::None;
        // In game time for Wait::Seconds and in unscaled time for Wait::RealSeconds; the other
        // waits leave it at 0.
        double due = 0;
        int64_t beginFrame = 0;
        Phase beginPhase = Phase::Outside;
        int target = -1;
        bool resumed = false;  // inside a step (not suspended)
    };

    Impl(std::span<const uint8_t> bytes);
    ~Impl();
    void Run();

    // Called by the probes.
    static Impl& Current() { return *current_; }
    int Adopt(int copiedFrom);
    void On(Probe& p, Handler h);
    void MarkPass(bool first, Handler h);
    void Ended(int rid);
    void SystemStep(int index, int what);

    std::vector<std::string> problems;
    Stats stats;

private:
    friend class Probe;
    template <int N>
    friend class CountingSystem;

    // Gives zeros once the bytes run out, so an action cut off in the middle is still complete and
    // valid.
    uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    bool Exhausted() const { return at_ >= bytes_.size(); }
    Action ReadAction(bool top);
    void Do(const Action& a);
    void Problem(const std::string& what);

    host::SceneObject* Pick(uint8_t choice, bool allowTemplates = false);
    int IdOf(const host::SceneObject& o) const;
    void Subtree(host::SceneObject& o, std::vector<host::SceneObject*>& out);
    host::SceneObject& MakeObject(uint8_t a, uint8_t b, uint8_t c, bool isTemplate);
    void DoClone(const Action& a);
    void DoDestroy(host::SceneObject& o, bool atEnd);
    void DoStartRoutine(const Action& a);
    int StartRoutineOn(Probe& owner, uint8_t seed, int depth);
    void DoFrame(uint8_t choice);
    void DoLoadScene(uint8_t count);
    void DoUnload();
    void CheckAfterUnload(const std::vector<int>& keptIds, size_t baseline);
    void CheckObjects(const char* when);
    bool AncestorDoomed(int id) const;
    void CheckRoutinesAfterFrame();
    void CheckLog();

    host::Routine Script(int rid);
    void BeginWait(int rid, Wait w, double due, int target);
    bool Resumed(int rid);
    int PickRunning(uint8_t choice, int except);

    // The host calls handlers and copies Probes without knowing about the driver, so they find it
    // here. A second driver would take over the pointer while the first still runs.
    static inline Impl* current_ = nullptr;
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    std::vector<ObjectRec> objects_;
    std::vector<RoutineRec> routines_;
    std::vector<Action> pending_;  // planted actions waiting for their handler run here
    Phase phase_ = Phase::Outside;
    int64_t pass_ = 0;
    bool passOpen_ = false;
    int lastOrder_ = INT_MIN;
    int64_t events_ = 0;           // handler calls so far
    int64_t startPoint_ = 0;       // bumped at every pass mark and top-level step: starts between
    int64_t lastStartPoint_ = -1;  // two bumps come from one start point of the frame
    int64_t startRunBegan_ = 0;    // the event of the first OnStart at the current start point
    int lastStartOrder_ = INT_MIN;
    // Counted by the opening pass mark, independently of the systems, so that DoFrame can compare
    // the two.
    int stepsThisFrame_ = 0;
    double lastStepTime_ = 0;
    int suppress_ = 0;   // planted actions do not run (unload, teardown)
    int depth_ = 0;      // nesting of actions run from handlers
    int destroying_ = 0;
    std::vector<int> self_;  // objects whose handlers (or routines) are running, innermost last
    bool inBuild_ = false;
    // The first index is the system, the second is 0 for BeginFrame and 1 for PhysicsStep. The
    // counts restart with each DoFrame.
    int systemsCount_[3][2] = {};
    bool systemMade_[3] = {}, systemBeforeFrame_[3] = {};
    host::LogCapture log_;
    std::unique_ptr<host::Host> host_;  // last: goes first, while the records are still here
};

// --- behaviours of the play -------------------------------------------------------------------------

class Probe : public host::Behaviour {
    HOST_COMPONENT(Probe)
public:
    // Stays -1 until MakeObject assigns it; a copy gets its own from Adopt. On reports a handler
    // call on a Probe that still has -1.
    int id = -1;
    std::vector<host::Ref<host::SceneObject>> refs;
    std::vector<Action> planted[kHandlers];

    Probe() = default;
    // A copy takes the references but not the planted actions, which would otherwise run once for
    // the original and again for each clone. Adopt gives it a new record that remembers the
    // original's id, so DoClone can compare the two.
    Probe(const Probe& other) : host::Behaviour(other), refs(other.refs) {
        id = Driver::Impl::Current().Adopt(other.id);
    }
    // Shows the references to the host so that cloning can redirect those pointing inside the
    // cloned tree; DoClone checks the result.
    void VisitReferences(host::ReferenceVisitor& v) override { v(refs); }

    void OnWake() override { Driver::Impl::Current().On(*this, Handler::Wake); }
    void OnActivate() override { Driver::Impl::Current().On(*this, Handler::Activate); }
    void OnStart() override { Driver::Impl::Current().On(*this, Handler::Start); }
    void OnPhysicsStep() override { Driver::Impl::Current().On(*this, Handler::Physics); }
    void OnUpdate() override { Driver::Impl::Current().On(*this, Handler::Update); }
    void OnLateUpdate() override { Driver::Impl::Current().On(*this, Handler::Late); }
    void OnContactBegin(host::Collider&) override { Driver::Impl::Current().On(*this, Handler::Contact); }
    void OnDeactivate() override { Driver::Impl::Current().On(*this, Handler::Deactivate); }
    void OnDestroyed() override { Driver::Impl::Current().On(*this, Handler::Destroyed); }
};

template <int Order>
class OrderedProbe : public Probe {
    HOST_COMPONENT(OrderedProbe)
public:
    int ExecutionOrder() const override { return Order; }
};

// Marks the start and the end of every pass of the per-step and per-frame handlers.
template <bool First>
class PassMark : public host::Behaviour {
    HOST_COMPONENT(PassMark)
public:
    // Far outside the -10 and 10 of OrderedProbe, so one mark opens the pass before the probes and
    // the other closes it after them. A probe with an order beyond these would fall outside the
    // pass and escape the order checks.
    int ExecutionOrder() const override { return First ? -1000000 : 1000000; }
    void OnPhysicsStep() override { Driver::Impl::Current().MarkPass(First, Handler::Physics); }
    void OnUpdate() override { Driver::Impl::Current().MarkPass(First, Handler::Update); }
    void OnLateUpdate() override { Driver::Impl::Current().MarkPass(First, Handler::Late); }
};

// Engine systems of three orders, made on request (possibly while the host walks its systems).
template <int N>
class CountingSystem final : public host::System {
public:
    using host::System::System;
    int Order() const override { return N == 0 ? -50 : N == 1 ? 5 : 50; }
    void BeginFrame() override { Driver::Impl::Current().SystemStep(N, 0); }
    void PhysicsStep(float) override { Driver::Impl::Current().SystemStep(N, 1); }
};

// The last system: its EndFrame marks the end-of-frame destruction step.
class PhaseSystem final : public host::System {
public:
    using host::System::System;
    // Puts it behind the counting systems, whose orders end at 50.
    int Order() const override { return INT_MAX; }
    void EndFrame() override;
};

// --- set-up -----------------------------------------------------------------------------------------

Driver::Impl::Impl(std::span<const uint8_t> bytes) : bytes_(bytes) {
    // Set before the host exists, because handlers and system callbacks look the driver up here as
    // soon as they are called.
    current_ = this;
    host::Host::Settings settings;
    // The first byte sets the step budget from 1 to 8: a byte of 10 gives 1 + 10 % 8 = 3.
    settings.maxPhysicsSteps = 1 + Byte() % 8;
    host_ = std::make_unique<host::Host>(settings);
    host::Host& h = *host_;
    h.GetSystem<PhaseSystem>();
    // Rendering stands between the late updates and the end-of-frame waits, so from here on a
    // routine waiting for EndOfFrame may resume.
    h.SetRenderCallback([this] { phase_ = Phase::EndOfFrame; });
    host::SceneObject& s = h.CreateObject("sentinels");
    s.Add<PassMark<true>>();
    s.Add<PassMark<false>>();
    // The pass marks have to survive scene loads or the order and step checks would go blind.
    // CheckAfterUnload counts this object as the one live object without a record.
    h.KeepAcrossSceneLoads(s);
}

Driver::Impl::~Impl() {
    // Teardown still calls handlers, and they must not start new work. The reset empties host_
    // before it deletes the host, which is why On and Resumed can recognise teardown by a null
    // host_. The static pointer is cleared last, since those handlers still go through it.
    ++suppress_;
    host_.reset();
    current_ = nullptr;
}

void PhaseSystem::EndFrame() { Driver::Impl::Current().SystemStep(-1, 2); }

// The frame number in front differs between repeats, so only the ending is compared. Texts naming
// different objects or routines count as different, and after 20 entries further ones are dropped.
void Driver::Impl::Problem(const std::string& what) {
    // The first of each kind is enough: one fault tends to repeat every frame after.
    for (const std::string& seen : problems)
        if (seen.ends_with(": " + what)) return;
    if (problems.size() < 20)
        problems.push_back("frame " + std::to_string(host_ ? host_->FrameCount() : -1) + ": " + what);
}

// The push_back can move the whole vector, so a reference to a record must not be used after a
// call that may create or clone objects; index again instead.
int Driver::Impl::Adopt(int copiedFrom) {
    ObjectRec r;
    r.copiedFrom = copiedFrom;
    objects_.push_back(r);
    ++stats.objects;
    return static_cast<int>(objects_.size()) - 1;
}

// Gives -1 for an object without a Probe, such as the sentinels.
int Driver::Impl::IdOf(const host::SceneObject& o) const {
    if (auto* p = o.Get<Probe>()) return p->id;
    return -1;
}

// Lists the object itself first, then its descendants depth first. Dead children are left out, as
// the walk can happen while a destruction is under way.
void Driver::Impl::Subtree(host::SceneObject& o, std::vector<host::SceneObject*>& out) {
    out.push_back(&o);
    for (host::Transform* c : o.GetTransform().Children())
        if (c->IsAlive()) Subtree(c->Owner(), out);
}

host::SceneObject* Driver::Impl::Pick(uint8_t choice, bool allowTemplates) {
    if (objects_.empty()) return nullptr;
    // Inside a handler, one choice in four is the handler's own object: destroying or deactivating
    // oneself from one's own handlers is where the orderings bite.
    if (!self_.empty() && choice % 4 == 0)
        if (host::SceneObject* o = objects_[static_cast<size_t>(self_.back())].obj.Get()) return o;
    // Walk from the chosen record to the first one alive, so choices mostly land on something.
    for (size_t k = 0; k < objects_.size(); ++k) {
        // The search wraps around: with 5 records and a choice of 7 it looks at 2, 3, 4, 0 and 1.
        // If none is usable the result is null, and the operation does nothing.
        ObjectRec& r = objects_[(choice + k) % objects_.size()];
        host::SceneObject* o = r.obj.Get();
        if (o && (allowTemplates || !o->IsTemplate())) return o;
    }
    return nullptr;
}

// --- handlers ---------------------------------------------------------------------------------------

void Driver::Impl::On(Probe& p, Handler h) {
    if (!host_) return;  // the host's teardown, once the play is over
    if (p.id < 0 || static_cast<size_t>(p.id) >= objects_.size()) {
        Problem(std::string(kHandlerNames[static_cast<size_t>(h)]) + " on a behaviour the play never made");
        return;
    }
    ObjectRec& r = objects_[static_cast<size_t>(p.id)];
    // While a clone is being made, handlers of the copies can run before DoClone has filled in
    // their records, so the first handler call does it.
    if (!r.obj) r.obj = &p.Owner();
    if (!r.probe) r.probe = &p;
    const std::string who = std::string(kHandlerNames[static_cast<size_t>(h)]) + " of #" + std::to_string(p.id);
    if (r.destroyedCalls > 0) Problem(who + " after its OnDestroyed");
    if (!p.IsAlive() || !p.Owner().IsAlive()) Problem(who + " on a dead object");
    const bool live = p.ActiveAndEnabled();
    // Numbers the handler calls across all probes, so that the start check can tell whether an
    // activation came before or after a start point began.
    const int64_t event = events_++;
    switch (h) {
        case Handler::Wake:
            if (r.wakes++) Problem(who + ": woken twice");
            if (!p.Owner().ActiveInHierarchy()) Problem(who + " on an inactive object");
            break;
        case Handler::Activate:
            if (!r.wakes) Problem(who + " before OnWake");
            if (r.active) Problem(who + " twice without OnDeactivate");
            if (!live) Problem(who + " while not live");
            r.active = true;
            r.activatedPass = passOpen_ ? pass_ : -1;
            r.activatedEvent = event;
            break;
        case Handler::Deactivate:
            if (!r.active) Problem(who + " without OnActivate");
            r.active = false;
            break;
        case Handler::Start:
            if (r.started) Problem(who + " twice");
            if (!live || !r.active) Problem(who + " while not live");
            r.started = true;
            // A start point follows execution order among those waiting when it began (behaviours
            // made live by a start join at its end).
            if (lastStartPoint_ != startPoint_) {
                lastStartPoint_ = startPoint_;
                startRunBegan_ = event;
                lastStartOrder_ = INT_MIN;
            }
            // Only behaviours already active when the run of starts began are held to the order.
            // If it began at event 40, one activated at event 12 must follow execution order,
            // while one activated at 43, by another's OnStart, may come late with a lower order.
            if (r.activatedEvent < startRunBegan_) {
                if (p.ExecutionOrder() < lastStartOrder_) Problem(who + " started out of execution order");
                lastStartOrder_ = p.ExecutionOrder();
            }
            break;
        case Handler::Physics:
        case Handler::Update:
        case Handler::Late: {
            if (!live || !r.active) Problem(who + " while not live");
            if (!r.started) Problem(who + " before OnStart");
            // A behaviour switched on by another's OnUpdate has to wait for the next pass, even if
            // its own place in the order is still ahead.
            if (passOpen_ && r.activatedPass == pass_) Problem(who + " in the pass during which it became live");
            const int order = p.ExecutionOrder();
            if (passOpen_ && order < lastOrder_) Problem(who + " out of execution order");
            lastOrder_ = order;
            break;
        }
        case Handler::Contact:
            if (!live || !r.active) Problem(who + " while not live");
            break;
        case Handler::Destroyed:
            if (r.destroyedCalls++) Problem(who + ": OnDestroyed twice");
            if (r.active) Problem(who + " before OnDeactivate");
            if (!r.wakes) Problem(who + " on a behaviour never woken");
            break;
        case Handler::Count: break;
    }
    std::vector<Action>& planted = p.planted[static_cast<size_t>(h)];
    // Beyond this nesting the actions stay planted for a later call of the handler, which keeps
    // handlers that set off one another from recursing deeply.
    if (planted.empty() || suppress_ > 0 || depth_ > 4) return;
    std::vector<Action> run;
    // Emptied before anything runs, so an action happens once even if it makes the host call the
    // same handler again on this probe.
    run.swap(planted);
    // Lets Pick choose this probe's own object while its actions run. It holds the id, not a
    // pointer, because the object may be destroyed by one of them.
    self_.push_back(p.id);
    for (const Action& a : run) {
        ++stats.handlerActions;
        ++depth_;
        Do(a);
        --depth_;
    }
    self_.pop_back();
}

void Driver::Impl::MarkPass(bool first, Handler h) {
    // Both the opening and the closing mark begin a new start point, so OnStart calls on different
    // sides of a mark are not compared in order.
    ++startPoint_;
    if (first) {
        ++pass_;
        passOpen_ = true;
        lastOrder_ = INT_MIN;
        phase_ = h == Handler::Physics ? Phase::Physics : h == Handler::Update ? Phase::Update : Phase::Late;
        if (h == Handler::Physics) {
            ++stepsThisFrame_;
            // Host time as seen inside the step; DoFrame compares the last one with the time after
            // the frame.
            lastStepTime_ = host_->Time();
        }
    } else {
        // Closing the late pass leaves the phase at Late, since the render callback moves it on to
        // EndOfFrame.
        passOpen_ = false;
        if (h == Handler::Physics) phase_ = Phase::AfterPhysics;
        if (h == Handler::Update) phase_ = Phase::Routines;
    }
}

void Driver::Impl::SystemStep(int index, int what) {
    // Must return before the counting below, because PhaseSystem passes -1 as its index.
    if (what == 2) {
        phase_ = Phase::Destroying;
        return;
    }
    ++systemsCount_[index][what];
}

// --- operations -------------------------------------------------------------------------------------

Action Driver::Impl::ReadAction(bool top) {
    // Weighted so that a play spends its bytes on routines, handlers and frames more than on objects.
    static constexpr struct {
        Op op;
        int weight;
    } kWeights[] = {{Op::Create, 3},       {Op::Clone, 2},        {Op::Activate, 3},    {Op::Deactivate, 3},
                    {Op::ToggleEnabled, 1}, {Op::Destroy, 2},      {Op::DestroyAtEnd, 2}, {Op::StartRoutine, 6},
                    {Op::StopRoutine, 2},  {Op::StopAll, 1},      {Op::TimeScale, 1},   {Op::Move, 1},
                    {Op::Keep, 1},         {Op::MakeSystem, 1},   {Op::Plant, 7},       {Op::Frame, 7},
                    {Op::LoadScene, 1},    {Op::UnloadScene, 1}};
    // Comes to 45 at the top level and 29 for an action inside a handler, where the last four
    // operations are left out.
    int total = 0;
    for (const auto& w : kWeights)
        if (top || w.op < Op::Count) total += w.weight;
    // Walks the weights until the number falls within one. At the top level a byte of 50 gives 5;
    // Create takes off 3 and Clone 2, so 0 lands on Activate.
    int pick = Byte() % total;
    Action a;
    for (const auto& w : kWeights) {
        if (!top && w.op >= Op::Count) continue;
        if (pick < w.weight) {
            a.op = w.op;
            break;
        }
        pick -= w.weight;
    }
    // Read for every operation, needed or not, so an action always takes five bytes and changing
    // how one operation uses them does not shift the rest of the play.
    a.a = Byte();
    a.b = Byte();
    a.c = Byte();
    a.d = Byte();
    return a;
}

host::SceneObject& Driver::Impl::MakeObject(uint8_t a, uint8_t b, uint8_t c, bool isTemplate) {
    host::Host& h = *host_;
    // The low bit of a asks for a parent, but a template is made without one. Pick may find
    // nothing, and then the object becomes a root.
    host::SceneObject* parent = isTemplate || !(a & 1) ? nullptr : Pick(b);
    host::SceneObject& o = isTemplate ? h.CreateTemplate("t") : h.CreateObject("o", parent ? &parent->GetTransform() : nullptr);
    // Made inactive first so the probe's id is set before it can wake.
    const bool active = !(a & 2);
    // Notices if the object is destroyed while it is being set up, so that it is not switched on
    // again below.
    const host::Ref<host::SceneObject> self(&o);
    o.SetActive(false);
    Probe* p = nullptr;
    // The bits of a overlap in use: 65 asks for a parent (1) and a collider (64), starts active as
    // bit 2 is clear, and 65 >> 2 = 16 leaves 1 here, a plain Probe.
    switch ((a >> 2) % 3) {
        case 0: p = &o.Add<OrderedProbe<-10>>(); break;
        case 1: p = &o.Add<Probe>(); break;
        default: p = &o.Add<OrderedProbe<10>>(); break;
    }
    p->id = Adopt(-1);
    ObjectRec& r = objects_.back();
    r.obj = &o;
    r.probe = p;
    r.isTemplate = isTemplate;
    r.parent = parent ? IdOf(*parent) : -1;
    // Marks a template made by the scene's build function; the next unload must remove it along
    // with the scene.
    r.sceneTemplate = isTemplate && inBuild_;
    if (a & 16) p->refs.push_back(Pick(c, true));
    // A reference to itself is the plainest case of one that cloning must redirect to the copy.
    if (a & 32) p->refs.push_back(&o);
    if (a & 64) {
        auto& col = o.Add<host::SphereCollider>();
        col.isTrigger = true;
        col.radius = 0.6f;
        // Places it on a 4 by 4 grid: c = 6 gives x 2 and z 1. With a radius of 0.6, objects one
        // unit apart overlap (1.2 > 1) and diagonal ones, 1.41 apart, do not, so moves make
        // contacts begin and end.
        o.GetTransform().SetPosition({static_cast<float>(c % 4), 0.0f, static_cast<float>((c >> 2) % 4)});
    }
    if (active && self) o.SetActive(true);
    return o;
}

// Carries out actions from the top level, from handlers and from routine steps alike. A choice
// that finds no object or routine does nothing, so any bytes form a valid play.
void Driver::Impl::Do(const Action& a) {
    host::Host& h = *host_;
    switch (a.op) {
        case Op::Create:
            if (objects_.size() < kMaxObjects) MakeObject(a.a, a.b, a.c, false);
            break;
        case Op::Clone: DoClone(a); break;
        case Op::Activate:
            if (auto* o = Pick(a.a)) o->SetActive(true);
            break;
        case Op::Deactivate:
            if (auto* o = Pick(a.a)) o->SetActive(false);
            break;
        case Op::ToggleEnabled:
            if (auto* o = Pick(a.a))
                if (auto* p = o->Get<Probe>()) p->SetEnabled(!p->Enabled());
            break;
        case Op::Destroy:
            if (auto* o = Pick(a.a)) DoDestroy(*o, false);
            break;
        case Op::DestroyAtEnd:
            if (auto* o = Pick(a.a)) DoDestroy(*o, true);
            break;
        case Op::StartRoutine: DoStartRoutine(a); break;
        case Op::StopRoutine: {
            const int rid = PickRunning(a.a, -1);
            if (rid < 0) break;
            RoutineRec& r = routines_[static_cast<size_t>(rid)];
            // Read before the stop, because ending the routine clears the flag in its record.
            const bool inStep = r.resumed;
            if (auto* p = objects_[static_cast<size_t>(r.owner)].probe.Get()) p->StopRoutine(r.handle);
            // A routine stopped from inside its own step ends when it next suspends.
            if (!inStep && routines_[static_cast<size_t>(rid)].state == RoutineRec::State::Running)
                Problem("routine " + std::to_string(rid) + " still running after StopRoutine");
            break;
        }
        case Op::StopAll:
            if (auto* o = Pick(a.a))
                if (auto* p = o->Get<Probe>()) p->StopAllRoutines();
            break;
        case Op::TimeScale: h.SetTimeScale(kScales[a.a % std::size(kScales)]); break;
        case Op::Move:
            if (auto* o = Pick(a.a)) o->GetTransform().SetPosition({static_cast<float>(a.b % 4), 0.0f, static_cast<float>(a.c % 4)});
            break;
        case Op::Keep:
            if (auto* o = Pick(a.a)) h.KeepAcrossSceneLoads(*o);
            break;
        case Op::MakeSystem: {
            const int n = a.a % 3;
            if (!systemMade_[n]) {
                systemMade_[n] = true;
                // A system made during a frame may have missed its start, so DoFrame holds it to
                // looser counts.
                systemBeforeFrame_[n] = !h.InFrame();
            }
            if (n == 0) h.GetSystem<CountingSystem<0>>();
            if (n == 1) h.GetSystem<CountingSystem<1>>();
            if (n == 2) h.GetSystem<CountingSystem<2>>();
            break;
        }
        case Op::Plant: {
            host::SceneObject* o = Pick(a.a, true);
            Probe* p = o ? o->Get<Probe>() : nullptr;
            // Read even if there is no probe to plant it on, so the bytes used do not depend on
            // what is alive.
            Action inner = ReadAction(false);
            // Nine handlers, so b = 13 gives slot 4, OnUpdate. Several actions may wait in one
            // slot and run together, in the order planted.
            if (p) p->planted[a.b % kHandlers].push_back(inner);
            break;
        }
        case Op::Frame: DoFrame(a.a); break;
        case Op::LoadScene: DoLoadScene(a.a); break;
        case Op::UnloadScene: DoUnload(); break;
        case Op::All: break;
    }
}

void Driver::Impl::DoClone(const Action& a) {
    if (objects_.size() >= kMaxObjects) return;
    host::SceneObject* original = Pick(a.a, true);
    if (!original) return;
    host::SceneObject* parent = (a.b & 1) ? Pick(a.c) : nullptr;
    std::vector<host::SceneObject*> from;
    Subtree(*original, from);
    std::vector<host::Ref<host::SceneObject>> fromRefs(from.begin(), from.end());
    // Records from here on were added during Instantiate: the copies, and whatever their handlers
    // created.
    const size_t firstNew = objects_.size();
    host::SceneObject& copy = host_->Instantiate(*original, parent ? &parent->GetTransform() : nullptr);
    const host::Ref<host::SceneObject> copyRef(&copy);
    if (!copyRef) return;  // destroyed by its own wake-up
    std::vector<host::SceneObject*> to;
    Subtree(copy, to);
    // Inactive copies have had no handler call, so their records are still empty. The parent is
    // recorded here for all of them, since AncestorDoomed depends on it.
    for (host::SceneObject* o : to)
        if (Probe* p = o->Get<Probe>(); p && p->id >= 0) {
            ObjectRec& r = objects_[static_cast<size_t>(p->id)];
            if (!r.obj) r.obj = o;
            if (!r.probe) r.probe = p;
            if (host::Transform* up = o->GetTransform().Parent()) r.parent = IdOf(up->Owner());
        }
    // References into the cloned hierarchy point at the copies; references out of it are kept.
    for (size_t id = firstNew; id < objects_.size(); ++id) {
        ObjectRec& r = objects_[id];
        Probe* p = r.probe.Get();
        Probe* src = r.copiedFrom >= 0 ? objects_[static_cast<size_t>(r.copiedFrom)].probe.Get() : nullptr;
        // Only a copy whose original is still alive can be compared. Lists of different length no
        // longer match position by position, so they are skipped.
        if (!p || !src || src->refs.size() != p->refs.size()) continue;
        for (size_t i = 0; i < p->refs.size(); ++i) {
            host::SceneObject* was = src->refs[i].Get();
            host::SceneObject* now = p->refs[i].Get();
            if (!was || !now) continue;
            // Membership in the two trees decides what is right: a reference into the original
            // must now point into the copy, and one to an outside object must be unchanged. The
            // pointers are only compared, not followed.
            const bool inside = std::find(from.begin(), from.end(), was) != from.end();
            const bool intoCopy = std::find(to.begin(), to.end(), now) != to.end();
            if (inside && !intoCopy) Problem("clone #" + std::to_string(id) + " refers into the original");
            if (!inside && now != was) Problem("clone #" + std::to_string(id) + " lost a reference outside the clone");
        }
    }
}

void Driver::Impl::DoDestroy(host::SceneObject& o, bool atEnd) {
    std::vector<host::SceneObject*> tree;
    Subtree(o, tree);
    // Ids are collected before the call, while the tree can still be walked; afterwards only the
    // records tell what became of its objects.
    std::vector<int> ids;
    for (host::SceneObject* s : tree)
        if (int id = IdOf(*s); id >= 0) ids.push_back(id);
    if (atEnd) {
        // A request made while the end-of-frame destruction runs waits for the next frame's.
        const int64_t due = host_->FrameCount() + (host_->InFrame() && phase_ != Phase::Destroying ? 0 : 1);
        for (int id : ids) {
            ObjectRec& r = objects_[static_cast<size_t>(id)];
            // Of several requests the earliest counts, so a later one cannot put the death off.
            if (r.destroyDueFrame < 0 || due < r.destroyDueFrame) r.destroyDueFrame = due;
        }
        host_->DestroyAtEndOfFrame(o);
        return;
    }
    for (int id : ids) objects_[static_cast<size_t>(id)].expectDead = true;
    // Handlers called by Destroy may destroy more objects and come back here. The counter lets
    // only the outermost call insist that its objects are gone on return.
    ++destroying_;
    host_->Destroy(o);
    --destroying_;
    // Called inside a destroy already under way (ours, or the end of the frame's), it is a no-op.
    if (destroying_ == 0 && phase_ != Phase::Destroying)
        for (int id : ids)
            if (objects_[static_cast<size_t>(id)].obj)
                Problem("#" + std::to_string(id) + " still alive after Destroy returned");
}

// --- routines ---------------------------------------------------------------------------------------

void Driver::Impl::DoStartRoutine(const Action& a) {
    host::SceneObject* o = Pick(a.a);
    Probe* p = o ? o->Get<Probe>() : nullptr;
    if (p) StartRoutineOn(*p, a.b, 0);
}

// Returns the new routine's index, or -1 if the limit is reached or the owner is inactive. The
// index alone does not mean that it still runs, as it may have finished or been stopped within the
// start.
int Driver::Impl::StartRoutineOn(Probe& owner, uint8_t seed, int depth) {
    if (routines_.size() >= kMaxRoutines) return -1;
    RoutineRec r;
    r.owner = owner.id;
    r.depth = depth;
    // The script comes from a generator seeded with one byte and the number of routines so far, so
    // it costs no further bytes and equal seeds still give different scripts. Plain remainders are
    // used because the generator's sequence is fixed by the standard, while the library's
    // distributions are not.
    std::minstd_rand steps(seed + 1u + static_cast<uint32_t>(routines_.size()) * 7919u);
    const int n = 1 + static_cast<int>(steps() % 4);
    for (int i = 0; i < n; ++i) {
        Step s;
        const uint32_t k = steps() % 12;
        // Out of 12: three waits in game seconds, one in real seconds, two for the next frame, two
        // for the end of the frame and four for another routine.
        s.wait = k < 3 ? Wait::Seconds : k < 4 ? Wait::RealSeconds : k < 6 ? Wait::NextFrame : k < 8 ? Wait::EndOfFrame : Wait::Routine;
        s.param = static_cast<uint8_t>(steps());
        // Of the routine waits, 8 to 11, the odd ones start a new routine and the even ones wait
        // for a running one. The depth limit ends the chain of routines starting routines.
        s.nested = s.wait == Wait::Routine && (k & 1) && depth < 3;
        s.hasAction = steps() % 3 == 0;
        if (s.hasAction) {
            // Stays below Count, so a routine cannot run a frame or load a scene from inside one.
            s.action.op = static_cast<Op>(steps() % static_cast<uint32_t>(Op::Count));
            s.action.a = static_cast<uint8_t>(steps());
            s.action.b = static_cast<uint8_t>(steps());
            s.action.c = static_cast<uint8_t>(steps());
            s.action.d = static_cast<uint8_t>(steps());
        }
        r.steps.push_back(s);
    }
    // The record has to be in place before StartRoutine, because the script looks itself up by
    // index as soon as it runs.
    routines_.push_back(std::move(r));
    ++stats.routines;
    const int rid = static_cast<int>(routines_.size()) - 1;
    const bool ownerActive = owner.Owner().ActiveInHierarchy();
    const host::RoutineHandle handle = owner.StartRoutine(Script(rid));
    // Taken only after the start: the script has already run to its first wait and may have
    // started other routines, which can move the vector.
    RoutineRec& rec = routines_[static_cast<size_t>(rid)];
    // An inactive object must refuse the routine: the handle is invalid and not even the first
    // line of the script has run.
    if (!ownerActive) {
        if (handle.IsValid() || rec.state != RoutineRec::State::NotRun)
            Problem("routine " + std::to_string(rid) + " started on an inactive object");
        return -1;
    }
    // A routine runs at once, up to its first wait.
    if (rec.state == RoutineRec::State::NotRun) Problem("routine " + std::to_string(rid) + " did not run when started");
    // Until here the record has no usable handle although the script may be running, so a script
    // that wants to wait on a routine tests the handle as well as the state.
    if (rec.handle.serial == 0) rec.handle = handle;
    return rid;
}

int Driver::Impl::PickRunning(uint8_t choice, int except) {
    if (routines_.empty()) return -1;
    for (size_t k = 0; k < routines_.size(); ++k) {
        // Begins at a spread-out place and wraps: with 7 routines and a choice of 2, 62 % 7 = 6,
        // then 0, 1 and so on.
        const int rid = static_cast<int>((choice * 31u + k) % routines_.size());
        if (rid != except && routines_[static_cast<size_t>(rid)].state == RoutineRec::State::Running) return rid;
    }
    return -1;
}

namespace {
// Ends the record however the routine ends: finished, stopped, or its object deactivated.
struct EndMark {
    Driver::Impl* impl;
    int rid;
    ~EndMark();
};
}  // namespace

// The body of every scripted routine. BeginWait must come right before a co_await and Resumed
// right after it, since the record has to say suspended exactly while the routine is.
host::Routine Driver::Impl::Script(int rid) {
    // Lives in the coroutine's frame, so it is destroyed with it even when the host drops a
    // routine that is suspended and will not be resumed.
    EndMark mark{this, rid};
    routines_[static_cast<size_t>(rid)].state = RoutineRec::State::Running;
    routines_[static_cast<size_t>(rid)].resumed = true;
    // The handle is not known before the first suspension when the routine starts itself.
    for (size_t i = 0; i < routines_[static_cast<size_t>(rid)].steps.size(); ++i) {
        // Copied, because the action below may start routines and move the records while the step
        // is still in use.
        const Step s = routines_[static_cast<size_t>(rid)].steps[i];
        host::Host& h = *host_;
        switch (s.wait) {
            case Wait::Seconds: {
                const float sec = kSeconds[s.param % std::size(kSeconds)];
                BeginWait(rid, Wait::Seconds, h.Time() + sec, -1);
                co_await host::WaitForSeconds{sec};
                break;
            }
            case Wait::RealSeconds: {
                const float sec = kSeconds[s.param % std::size(kSeconds)];
                BeginWait(rid, Wait::RealSeconds, h.UnscaledTime() + sec, -1);
                co_await host::WaitForSecondsRealtime{sec};
                break;
            }
            case Wait::NextFrame:
                BeginWait(rid, Wait::NextFrame, 0, -1);
                co_await host::NextFrame{};
                break;
            case Wait::EndOfFrame:
                BeginWait(rid, Wait::EndOfFrame, 0, -1);
                co_await host::EndOfFrame{};
                break;
            case Wait::Routine: {
                int target = -1;
                if (s.nested) {
                    Probe* owner = objects_[static_cast<size_t>(routines_[static_cast<size_t>(rid)].owner)].probe.Get();
                    // The child may belong to another object.
                    if (s.param & 1)
                        if (host::SceneObject* o = Pick(s.param >> 1))
                            if (Probe* other = o->Get<Probe>()) owner = other;
                    if (owner) target = StartRoutineOn(*owner, s.param, routines_[static_cast<size_t>(rid)].depth + 1);
                } else {
                    target = PickRunning(s.param, rid);
                }
                // Starting a child can end it at once, or its action can stop it. With nothing
                // left to wait for, the step is skipped.
                if (target < 0 || routines_[static_cast<size_t>(target)].state != RoutineRec::State::Running ||
                    !routines_[static_cast<size_t>(target)].handle.IsRunning())
                    continue;
                // Waiting on a routine that waits (through others) on this one would never end.
                bool cycle = false;
                // Follows the chain of waits from the target. If 5 wants to wait for 3, while 3
                // waits for 8 and 8 for 5, the walk comes back to 5 and the wait is skipped. The
                // guard bounds the walk.
                for (int t = target, guard = 0; t >= 0 && guard < 64; ++guard) {
                    if (t == rid) cycle = true;
                    const RoutineRec& tr = routines_[static_cast<size_t>(t)];
                    t = tr.state == RoutineRec::State::Running && tr.wait == Wait::Routine ? tr.target : -1;
                }
                if (cycle) continue;
                BeginWait(rid, Wait::Routine, 0, target);
                co_await routines_[static_cast<size_t>(target)].handle;
                break;
            }
            case Wait::None: break;
        }
        // False when the host is being torn down or the owner is gone; the script must then end
        // without touching either.
        if (!Resumed(rid)) co_return;
        if (s.hasAction && suppress_ == 0 && depth_ <= 4) {
            ++stats.handlerActions;
            ++depth_;
            // While a routine acts, its owner counts as the object whose handler runs, so Pick may
            // choose it and the routine can destroy its own object.
            self_.push_back(routines_[static_cast<size_t>(rid)].owner);
            Do(s.action);
            self_.pop_back();
            --depth_;
        }
    }
}

EndMark::~EndMark() { impl->Ended(rid); }

void Driver::Impl::Ended(int rid) {
    RoutineRec& r = routines_[static_cast<size_t>(rid)];
    r.state = RoutineRec::State::Ended;
    r.resumed = false;
}

// Notes when and where the wait began, which both Resumed (not too early) and
// CheckRoutinesAfterFrame (not too late) rely on.
void Driver::Impl::BeginWait(int rid, Wait w, double due, int target) {
    RoutineRec& r = routines_[static_cast<size_t>(rid)];
    r.wait = w;
    r.due = due;
    r.target = target;
    r.beginFrame = host_->FrameCount();
    r.beginPhase = host_->InFrame() ? phase_ : Phase::Outside;
    r.resumed = false;
}

// Checks that the wait ended no earlier than its kind allows and on a live, active owner, then
// tells the script whether to go on.
bool Driver::Impl::Resumed(int rid) {
    RoutineRec& r = routines_[static_cast<size_t>(rid)];
    r.resumed = true;
    if (!host_) return false;  // resumed by the host's teardown: end quietly
    const std::string who = "routine " + std::to_string(rid);
    host::Host& h = *host_;
    const ObjectRec& owner = objects_[static_cast<size_t>(r.owner)];
    const host::SceneObject* o = owner.obj.Get();
    if (!o) Problem(who + " resumed on a dead object");
    else if (!o->ActiveInHierarchy()) Problem(who + " resumed on an inactive object");
    const int64_t frame = h.FrameCount();
    switch (r.wait) {
        case Wait::Seconds:
            if (frame <= r.beginFrame) Problem(who + ": a seconds wait resumed in the frame it began");
            // The small margin allows for rounding between float durations and the host's clock.
            if (h.Time() + 1e-5 < r.due) Problem(who + ": a seconds wait resumed early");
            break;
        case Wait::RealSeconds:
            if (frame <= r.beginFrame) Problem(who + ": a real-time wait resumed in the frame it began");
            if (h.UnscaledTime() + 1e-5 < r.due) Problem(who + ": a real-time wait resumed early");
            break;
        case Wait::NextFrame:
            if (frame <= r.beginFrame) Problem(who + ": a frame wait resumed in the frame it began");
            break;
        case Wait::EndOfFrame:
            if (phase_ != Phase::EndOfFrame) Problem(who + ": an end-of-frame wait resumed elsewhere");
            // Relies on the order of Phase, where EndOfFrame and Destroying come last: a wait
            // begun in either belongs to the next frame.
            if (frame == r.beginFrame && r.beginPhase >= Phase::EndOfFrame)
                Problem(who + ": an end-of-frame wait begun at the end of the frame resumed in it");
            break;
        case Wait::Routine:
            if (r.target >= 0 && routines_[static_cast<size_t>(r.target)].state != RoutineRec::State::Ended)
                Problem(who + ": resumed while the routine it waits for runs");
            break;
        case Wait::None: break;
    }
    // Cleared so that the search for cycles does not follow the old target of a routine that no
    // longer waits.
    r.wait = Wait::None;
    return o != nullptr;
}

// --- frames and scenes ------------------------------------------------------------------------------

void Driver::Impl::DoFrame(uint8_t choice) {
    if (host_->InFrame()) return;
    host::Host& h = *host_;
    for (int n = 0; n < 3; ++n) {
        // Systems that exist now must see the whole frame: one BeginFrame and as many PhysicsStep
        // calls as there were steps. Those made during the frame may only have fewer.
        systemBeforeFrame_[n] = systemMade_[n];
        systemsCount_[n][0] = systemsCount_[n][1] = 0;
    }
    stepsThisFrame_ = 0;
    phase_ = Phase::Starting;
    // OnStart calls made before the first pass form a start point of their own.
    ++startPoint_;
    h.RunFrame(kFrames[choice % std::size(kFrames)]);
    phase_ = Phase::Outside;
    passOpen_ = false;
    ++stats.frames;

    if (stepsThisFrame_ > 0) {
        // The last step's clock is the frame's, less what waits in the accumulator (under one step).
        const double lag = h.Time() - lastStepTime_;
        if (lag < -1e-6 || lag >= h.FixedDeltaTime() + 1e-6)
            Problem("physics time " + std::to_string(lastStepTime_) + " against frame time " + std::to_string(h.Time()));
    }
    for (int n = 0; n < 3; ++n) {
        if (!systemBeforeFrame_[n]) continue;
        if (systemsCount_[n][0] != 1) Problem("system " + std::to_string(n) + " began the frame " + std::to_string(systemsCount_[n][0]) + " times");
        if (systemsCount_[n][1] != stepsThisFrame_)
            Problem("system " + std::to_string(n) + " stepped " + std::to_string(systemsCount_[n][1]) + " times in " +
                    std::to_string(stepsThisFrame_) + " physics steps");
    }
    for (int n = 0; n < 3; ++n)
        if (systemMade_[n] && !systemBeforeFrame_[n] && systemsCount_[n][1] > stepsThisFrame_)
            Problem("system " + std::to_string(n) + " made mid-frame stepped more often than the frame");
    const int64_t frame = h.FrameCount();
    // Destructions due by this frame must have happened. Marking them expected here keeps
    // CheckObjects below from reporting them as unexplained.
    for (ObjectRec& r : objects_)
        if (r.destroyDueFrame >= 0 && r.destroyDueFrame <= frame) {
            r.expectDead = true;
            if (r.obj) Problem("#" + std::to_string(&r - objects_.data()) + " outlived its end-of-frame destruction");
        }
    CheckObjects("after a frame");
    CheckRoutinesAfterFrame();
    CheckLog();
}

// Compares each record with its Ref in both directions: what was destroyed must be gone, and what
// is gone must have been destroyed. Must run after due destructions are marked.
void Driver::Impl::CheckObjects(const char* when) {
    for (size_t id = 0; id < objects_.size(); ++id) {
        ObjectRec& r = objects_[id];
        const bool dead = !r.obj;
        if (!r.obj.Raw()) continue;  // never attached (a copy whose clone was abandoned)
        if (r.expectDead && !dead) Problem("#" + std::to_string(id) + " destroyed but its Ref is not null " + when);
        if (dead && !r.expectDead && AncestorDoomed(static_cast<int>(id))) r.expectDead = true;
        if (dead && !r.expectDead) {
            Problem("#" + std::to_string(id) + " died without being destroyed " + when);
            // Marked so that the same death is not raised again at later checks.
            r.expectDead = true;
        }
        // An object that was never active has not been woken and owes no OnDestroyed.
        if (dead && r.wakes && !r.destroyedCalls)
            Problem("#" + std::to_string(id) + " destroyed without OnDestroyed " + when);
        if (Probe* p = r.probe.Get())
            for (size_t i = 0; i < p->refs.size(); ++i)
                if (const host::SceneObject* t = p->refs[i].Get(); t && !t->IsAlive())
                    Problem("#" + std::to_string(id) + " holds a live Ref to a destroyed object " + when);
    }
}

// Children made under an object after it was doomed go with it.
bool Driver::Impl::AncestorDoomed(int id) const {
    // Climbs by recorded ids, since the dead objects themselves can no longer be asked for their
    // parents.
    for (int up = objects_[static_cast<size_t>(id)].parent, guard = 0; up >= 0 && guard < 256; ++guard) {
        const ObjectRec& r = objects_[static_cast<size_t>(up)];
        if (r.expectDead) return true;
        up = r.parent;
    }
    return false;
}

// The counterpart of Resumed: after a frame, a routine still waiting must have a reason to wait.
// The host's handles must also agree with the records.
void Driver::Impl::CheckRoutinesAfterFrame() {
    host::Host& h = *host_;
    const int64_t frame = h.FrameCount();
    for (size_t rid = 0; rid < routines_.size(); ++rid) {
        RoutineRec& r = routines_[rid];
        const std::string who = "routine " + std::to_string(rid);
        const bool running = r.state == RoutineRec::State::Running;
        if (running != r.handle.IsRunning() && r.handle.IsValid())
            Problem(who + ": its handle and its state disagree");
        if (!running) continue;
        const host::SceneObject* o = objects_[static_cast<size_t>(r.owner)].obj.Get();
        if (!o || !o->ActiveInHierarchy()) {
            Problem(who + " still runs on an inactive or dead object");
            continue;
        }
        switch (r.wait) {
            case Wait::Seconds:
                // A wait begun in this frame is left alone, as it may resume only in a later one,
                // even if its time has already passed.
                if (r.beginFrame < frame && h.Time() > r.due + 1e-4) Problem(who + ": a seconds wait is overdue");
                break;
            case Wait::RealSeconds:
                if (r.beginFrame < frame && h.UnscaledTime() > r.due + 1e-4) Problem(who + ": a real-time wait is overdue");
                break;
            case Wait::NextFrame:
                // A wait begun between frames carries the number of the frame before, so it too
                // must be over after the next one.
                if (r.beginFrame < frame) Problem(who + ": a frame wait is overdue");
                break;
            case Wait::EndOfFrame:
                // One begun during this frame's updates should have ended in it, while one begun
                // at the end of the frame may wait for the next.
                if (r.beginFrame < frame || (r.beginPhase != Phase::Outside && r.beginPhase < Phase::EndOfFrame))
                    Problem(who + ": an end-of-frame wait is overdue");
                break;
            case Wait::Routine:
                if (r.target >= 0 && routines_[static_cast<size_t>(r.target)].state == RoutineRec::State::Ended)
                    Problem(who + " never resumed after the routine it waits for ended");
                break;
            case Wait::None: break;
        }
    }
}

// Lines logged as errors count as problems of the play; the log is emptied so that each is looked
// at once.
void Driver::Impl::CheckLog() {
    for (const host::LogLine& line : log_.Lines())
        if (line.level == host::LogLevel::Error) Problem("host error: " + line.text);
    log_.Clear();
}

void Driver::Impl::DoLoadScene(uint8_t count) {
    if (host_->InFrame()) return;
    std::vector<int> kept;
    const size_t baseline = host_->LiveObjectCount();
    (void)baseline;
    // What should survive is noted before the load, while the old objects can still be asked.
    for (size_t id = 0; id < objects_.size(); ++id)
        if (host::SceneObject* o = objects_[id].obj.Get(); o && !o->IsTemplate() && o->SurvivesSceneLoad())
            kept.push_back(static_cast<int>(id));
    // Planted actions could create or destroy objects during the unload and upset the expected
    // counts.
    ++suppress_;
    std::vector<Action> build;
    const int n = count % 8;
    // The choices are drawn before the load starts, so the bytes used do not depend on how the
    // load goes.
    for (int i = 0; i < n; ++i) build.push_back(Action{Op::Create, Byte(), Byte(), Byte(), 0});
    const bool withTemplate = count & 8;
    host_->LoadScene("scene", [&](host::Host&) {
        // The unload has happened by now: check it before the new scene lands.
        CheckAfterUnload(kept, 0);
        inBuild_ = true;
        if (withTemplate && objects_.size() < kMaxObjects) {
            host::SceneObject& t = MakeObject(0, 0, 0, true);
            // The value 16 asks for a plain root object with one reference, and the index of the
            // newest record makes that reference point at the template just made.
            MakeObject(16, 0, static_cast<uint8_t>(objects_.size() - 1), false);
            host_->Instantiate(t);
        }
        for (const Action& a : build)
            if (objects_.size() < kMaxObjects) MakeObject(a.a, a.b, a.c, false);
        inBuild_ = false;
    });
    --suppress_;
    CheckObjects("after a scene load");
}

void Driver::Impl::DoUnload() {
    if (host_->InFrame()) return;
    std::vector<int> kept;
    for (size_t id = 0; id < objects_.size(); ++id)
        if (host::SceneObject* o = objects_[id].obj.Get(); o && !o->IsTemplate() && o->SurvivesSceneLoad())
            kept.push_back(static_cast<int>(id));
    ++suppress_;
    host_->UnloadScene();
    --suppress_;
    CheckAfterUnload(kept, 0);
}

// Everything recorded that was not kept must be gone, and the host's own count must agree. Also
// marks those objects as expected dead for later checks.
void Driver::Impl::CheckAfterUnload(const std::vector<int>& kept, size_t) {
    size_t keptAlive = 0;
    for (size_t id = 0; id < objects_.size(); ++id) {
        ObjectRec& r = objects_[id];
        const bool isKept = std::find(kept.begin(), kept.end(), static_cast<int>(id)) != kept.end();
        if (isKept) {
            if (r.obj) ++keptAlive;
            continue;
        }
        if (r.isTemplate && !r.sceneTemplate) continue;
        if (r.obj) {
            Problem("#" + std::to_string(id) + (r.isTemplate ? " (a template of the scene)" : "") + " survived the unload");
            continue;  // reported once, not again at every check
        }
        r.expectDead = true;
    }
    const size_t sentinels = 1;
    // With two kept objects alive the host should count three, the sentinels included; a higher
    // count means something without a record was left behind.
    if (host_->LiveObjectCount() != sentinels + keptAlive)
        Problem("live objects after unload: " + std::to_string(host_->LiveObjectCount()) + ", expected " +
                std::to_string(sentinels + keptAlive));
}

void Driver::Impl::Run() {
    // At least one scene, so the play has something to unload at the end.
    while (!Exhausted() && stats.frames < kMaxFrames) {
        const Action a = ReadAction(true);
        // Starts caused by separate top-level actions are not compared with one another in
        // execution order.
        ++startPoint_;
        Do(a);
        if (!host_->InFrame() && destroying_ == 0) CheckObjects("between frames");
    }
    // The play ends with an unload and one more frame of 0.02 s, so that a destroyed object still
    // on one of the host's lists has a chance to be called and noticed.
    DoUnload();
    DoFrame(3);
    CheckLog();
}

// --- the public face --------------------------------------------------------------------------------

Driver::Driver(std::span<const uint8_t> bytes) : impl_(std::make_unique<Impl>(bytes)) {}
// Defaulted here, where Impl is a complete type, as unique_ptr needs that to delete it.
Driver::~Driver() = default;
void Driver::Run() { impl_->Run(); }
const std::vector<std::string>& Driver::Problems() const { return impl_->problems; }
const Driver::Stats& Driver::GetStats() const { return impl_->stats; }

// The sequence of mt19937 is fixed by the standard, so a seed gives the same bytes on any platform
// and a failing play can be repeated from its seed and count. The low 8 bits of each output are
// used.
std::vector<uint8_t> Driver::BytesFromSeed(uint32_t seed, size_t count) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> out(count);
    for (auto& b : out) b = static_cast<uint8_t>(gen());
    return out;
}

}  // namespace lifecycle
