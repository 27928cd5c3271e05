/*
 * Spawns bursts of icons and builds the tween chain that flies each one. Spawn starts a routine
 * that calls PrepareParticle for each icon, which takes an object from the shared pool and places
 * it near the source; the routine then puts the icon in the pool's active queue and calls
 * LaunchFlight. There GenerateSequences turns ScenarioList into tweens on Sequence_1, and
 * DoComplete runs when that sequence ends. _particleObj and Sequence_1 belong to the icon being
 * set up, so one icon must be launched before the next is prepared.
 */
#include "ui/ParticleAttractor.h"

#include <cmath>

#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/SpriteRenderer.h"
#include "host/Sprites.h"
#include "host/Transform.h"
#include "host/Tweens.h"
#include "host/UIRect.h"
#include "ui/ParticleAttractorPool.h"

namespace {
constexpr int32_t kTweenCapacity = 500;
constexpr int32_t kSequenceCapacity = 500;
constexpr int32_t kPathResolution = 10;
}  // namespace

// Copies the setup and the Action callbacks. The three events, IsActiveProcess and the private
// working state start at their defaults; OnWake and OnStart then find the pool, picture and table
// for the copy. A new setup field must be added to this list by hand, or copies lose it.
ParticleAttractor::ParticleAttractor(const ParticleAttractor& other)
    : host::Behaviour(other),
      OnBeforePlay_Action(other.OnBeforePlay_Action),
      OnParticleDone_Action(other.OnParticleDone_Action),
      OnAfterPlay_Action(other.OnAfterPlay_Action),
      Scale(other.Scale),
      SpawnMode(other.SpawnMode),
      IsParticleVisible(other.IsParticleVisible),
      IsDrawEnable(other.IsDrawEnable),
      SourceTransform(other.SourceTransform),
      DestinationTransform(other.DestinationTransform),
      DestinationTargetTransform(other.DestinationTargetTransform),
      DestinationTargetOffset(other.DestinationTargetOffset),
      RenderCanvas(other.RenderCanvas),
      SpawnImage(other.SpawnImage),
      Alpha(other.Alpha),
      SpawnAmount(other.SpawnAmount),
      SpawnRange(other.SpawnRange),
      DurationRandomRange(other.DurationRandomRange),
      ScenarioList(other.ScenarioList),
      Points(other.Points),
      IsSetupAttractor(other.IsSetupAttractor) {}

void ParticleAttractor::VisitReferences(host::ReferenceVisitor& v) {
    v(SourceTransform);
    v(DestinationTransform);
    v(DestinationTargetTransform);
    v(RenderCanvas);
    for (ScenarioAction& step : ScenarioList) v(step.TransformParam);
}

void ParticleAttractor::OnWake() {
    host::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
    // SpawnImage has to be set before this point: PrepareParticle takes the picture from this
    // copy.
    _particlePartData = ParticlePartData(SpawnImage);
    // The first attractor to wake without a pool makes it, so the pool's parent, position and
    // scale come from that attractor and later ones share it as it is.
    if (!ParticleAttractorPool::Instance())
        ParticleAttractorPool::CreateShared(GetTransform().Parent(), GetTransform().LocalPosition(), Scale);
    _particleAttractorPool = ParticleAttractorPool::Instance();
}

void ParticleAttractor::OnStart() {
    CollectScenarios();
    if (SpawnMode == ParticleSpawnMode::OneFrame) StartRoutine(SpawnParticlesToPool(SpawnAmount));
}

// The rows must stay in the order of ParticleScenarioType, because Invoke uses the enum's number
// as the index: DoRotate is 4 and so finds the fifth row. The table is assigned as a whole, so
// collecting again replaces it rather than adding to it.
void ParticleAttractor::CollectScenarios() {
    _scenarioInfos = {
        {{}, "Transform_DoScale",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) {
             return a.Transform_DoScale(s.TweenEase, s.VectorParam_1, d);
         }},
        {{}, "Transform_DoScale_UpDown",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) {
             return a.Transform_DoScale_UpDown(s.TweenEase, s.VectorParam_1, s.VectorParam_2, d);
         }},
        {{}, "Transform_DoMove",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) { return a.Transform_DoMove(s.TweenEase, d); }},
        {{}, "Transform_DoMove_SetTarget",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) {
             return a.Transform_DoMove_SetTarget(s.TweenEase, s.TransformParam, d);
         }},
        {{}, "Transform_DoRotate",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) {
             return a.Transform_DoRotate(s.TweenEase, s.VectorParam_1, d);
         }},
        {{}, "SpriteRenderer_DoFade",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) {
             return a.SpriteRenderer_DoFade(s.TweenEase, s.FloatParam, d);
         }},
        {{}, "Sequence_DoDelayInRange",
         [](ParticleAttractor& a, const ScenarioAction& s, float) {
             return host::Tweens::Delay(a.Sequence_DoDelayInRange(s.RangeFloatParam));
         }},
        {{}, "Transform_DODrawMove",
         [](ParticleAttractor& a, const ScenarioAction& s, float d) { return a.Transform_DODrawMove(s.TweenEase, d); }},
    };
}

std::vector<std::string> ParticleAttractor::ScenarioNames() const {
    std::vector<std::string> names;
    for (const ScenarioInfo& info : _scenarioInfos) names.emplace_back(info.name);
    return names;
}

// --- setters -----------------------------------------------------------------------------------

ParticleAttractor& ParticleAttractor::SetSourceTransform(host::Transform* source) {
    SourceTransform = source;
    return *this;
}

ParticleAttractor& ParticleAttractor::SetSourceTransform(const host::Vec2& param) {
    if (SourceTransform)
        SourceTransform->SetPosition({param.x, param.y, 0.0f});
    else
        host::Log::Error("ParticleAttractor on " + Owner().Name() + ": no source transform to move");
    return *this;
}

ParticleAttractor& ParticleAttractor::SetDestinationTransform(host::Transform* destination) {
    DestinationTransform = destination;
    return *this;
}

ParticleAttractor& ParticleAttractor::SetSpawnImage(std::string image) {
    SpawnImage = std::move(image);
    return *this;
}

ParticleAttractor& ParticleAttractor::SetSpawnAmount(int32_t amount) {
    SpawnAmount = amount;
    return *this;
}

ParticleAttractor& ParticleAttractor::SetOnBeforePlayEvent(Action action) {
    OnBeforePlay_Action = std::move(action);
    return *this;
}

ParticleAttractor& ParticleAttractor::SetOnParticleDoneEvent(Action action) {
    OnParticleDone_Action = std::move(action);
    return *this;
}

ParticleAttractor& ParticleAttractor::SetOnAfterPlayEvent(Action action) {
    OnAfterPlay_Action = std::move(action);
    return *this;
}

ParticleAttractor& ParticleAttractor::SetAttractorSetupState(bool value) {
    IsSetupAttractor = value;
    return *this;
}

ParticleAttractor& ParticleAttractor::SetAsActive() {
    IsActiveProcess = true;
    return *this;
}

ParticleAttractor& ParticleAttractor::SetAsDeactivated() {
    IsActiveProcess = false;
    return *this;
}

// --- spawning ----------------------------------------------------------------------------------

void ParticleAttractor::InvokeSpawn() { Spawn(); }

void ParticleAttractor::InvokeSafeSpawn() {
    if (!IsSetupAttractor) return;
    IsSetupAttractor = false;
    Spawn();
}

// When not armed, this returns before touching SourceTransform, so a refused call leaves the old
// source in place. An accepted call keeps the new source for later bursts too.
void ParticleAttractor::InvokeSafeSpawn(host::Transform* sourcePosition) {
    if (!IsSetupAttractor) return;
    IsSetupAttractor = false;
    SourceTransform = sourcePosition;
    Spawn();
}

// SpawnAmount is passed by value, so changing it affects the next burst and not one under way. Two
// calls in a row start two routines; they share Sequence_1 and _particleObj, which works because
// neither routine waits between preparing an icon and launching it.
void ParticleAttractor::Spawn() {
    if (SpawnMode == ParticleSpawnMode::OneFrame)
        StartRoutine(SpawnParticlesInOneFrame(SpawnAmount));
    else
        StartRoutine(SpawnParticlesInSeveralFrames(SpawnAmount));
}

void ParticleAttractor::TestSpawn() {
    CollectScenarios();
    Spawn();
}

// The limit counts the idle icons of the shared pool, whoever made them. With an amount of 10 and
// 4 icons idle, six are added and the seventh pass stops, if none is taken meanwhile. An amount of
// zero or less adds nothing.
host::Routine ParticleAttractor::SpawnParticlesToPool(int32_t spawnAmount) {
    for (int32_t i = 0; i < spawnAmount; ++i) {
        ParticleAttractorPool* pool = _particleAttractorPool.Get();
        if (!pool || pool->GetPooledObjCount() >= static_cast<size_t>(spawnAmount)) co_return;
        pool->AddObjToPooledQueue(&pool->CreateObj());
        co_await host::NextFrame{};
    }
}

// An icon that cannot be prepared is skipped but still takes its frame. The wait also follows the
// last icon, so with an amount of 5 the after-play callbacks run five frames after the first
// launch.
host::Routine ParticleAttractor::SpawnParticlesInSeveralFrames(int32_t spawnAmount) {
    IsActiveProcess = true;
    BeforePlay();
    for (int32_t i = 0; i < spawnAmount; ++i) {
        if (PrepareParticle()) {
            host::SceneObject* obj = ParticleObj();
            obj->SetActive(true);
            // Queued before the flight is launched, because DoComplete looks for icons in the
            // active queue. PrepareParticle has returned true, so the pool is there.
            _particleAttractorPool->AddObjToActiveQueue(obj);
            LaunchFlight();
        }
        co_await host::NextFrame{};
    }
    AfterPlay();
    IsActiveProcess = false;
}

host::Routine ParticleAttractor::SpawnParticlesInOneFrame(int32_t spawnAmount) {
    IsActiveProcess = true;
    BeforePlay();
    for (int32_t i = 0; i < spawnAmount; ++i) {
        if (!PrepareParticle()) continue;
        _particleAttractorPool->AddObjToActiveQueue(ParticleObj());
        LaunchFlight();
    }
    co_await host::NextFrame{};
    if (ParticleAttractorPool* pool = _particleAttractorPool.Get())
        for (const host::Ref<host::SceneObject>& obj : pool->GetActiveQueue())
            if (obj) obj->SetActive(true);
    AfterPlay();
    IsActiveProcess = false;
}

void ParticleAttractor::BeforePlay() {
    if (OnBeforePlay_Action) OnBeforePlay_Action();
    OnBeforePlay.Raise();
}

void ParticleAttractor::AfterPlay() {
    if (OnAfterPlay_Action) OnAfterPlay_Action();
    OnAfterPlay.Raise();
    OnAfterPlay_Action = nullptr;
    OnAfterPlay.Clear();
}

host::SceneObject* ParticleAttractor::ParticleObj() const { return _particleObj.Get(); }

// Sets up one icon and leaves it in _particleObj for the scenario steps. False means there is no
// icon and the caller must not launch; a missing source is logged but does not stop the launch.
bool ParticleAttractor::PrepareParticle() {
    Sequence_1 = host::Sequence::Create();
    if (!_particleAttractorPool) _particleAttractorPool = ParticleAttractorPool::Instance();
    ParticleAttractorPool* pool = _particleAttractorPool.Get();
    if (!pool) {
        host::Log::Error("ParticleAttractor on " + Owner().Name() + ": the shared icon pool is gone; no icon spawned");
        return false;
    }
    host::SceneObject& obj = pool->CreateOrGetPooledObj();
    _particleObj = &obj;
    // The pool hands icons out at scale zero, so without this the icon would stay invisible unless
    // a step scaled it.
    obj.GetTransform().SetLocalScale(host::Vec3(Scale));

    host::Image* image = obj.Get<host::Image>();
    if (!image) {
        image = &obj.Add<host::Image>();
        image->raycastTarget = false;
        // A new icon takes its picture's own size; the scale above does the rest.
        if (const host::Sprite* sprite = host::Sprites::Find(_particlePartData.Sprite))
            if (host::UIRect* rect = obj.Get<host::UIRect>()) rect->SetSizeDelta(sprite->size);
    }
    // Set on every use, not just on a new image: the shared icon may carry another attractor's
    // picture, and an earlier fade may have left its colour transparent.
    image->sprite = _particlePartData.Sprite;
    image->color = host::Color(1.0f, 1.0f, 1.0f, Alpha);

    // Drawn separately for x and y, so icons fill a square and not a circle: a SpawnRange of 50
    // reaches 50 units to each side of the source, a square 100 wide.
    const float dx = host::Random::Range(-SpawnRange, SpawnRange);
    const float dy = host::Random::Range(-SpawnRange, SpawnRange);
    if (SourceTransform)
        obj.GetTransform().SetPosition(SourceTransform->Position() + host::Vec3(dx, dy, 0.0f));
    else
        host::Log::Error("ParticleAttractor on " + Owner().Name() + ": no source transform; the icon starts where it was");
    return true;
}

void ParticleAttractor::LaunchFlight() {
    GenerateSequences();
    Sequence_1.Append(host::Sequence::Create());
    // The sequence may end after the attractor is gone; then nobody is left to take the icon back.
    Sequence_1.WhenComplete([self = host::Ref<ParticleAttractor>(this)] {
        if (ParticleAttractor* a = self.Get()) a->DoComplete();
    });
}

// DurationRandomRange works as a switch: only whether its whole part is zero matters. At 0.9 a
// step of 0.5 lasts exactly 0.5; at 1 or at 3 it lasts a random time from 0.5 to 1.0.
float ParticleAttractor::DrawDuration(const ScenarioAction& step) const {
    if (static_cast<int64_t>(std::trunc(DurationRandomRange)) == 0) return step.DurationFloatParam;
    return host::Random::Range(step.DurationFloatParam, 2.0f * step.DurationFloatParam);
}

// A burst can start before OnStart has filled the table, so it is filled here on demand. The index
// is not checked: kind must be one of the enum's values, which the switch in GenerateSequences
// ensures.
host::Tween ParticleAttractor::Invoke(ParticleScenarioType kind, const ScenarioAction& step, float duration) {
    if (_scenarioInfos.empty()) CollectScenarios();
    return _scenarioInfos[static_cast<size_t>(kind)].invoke(*this, step, duration);
}

// Steps are appended, so they run one after another in list order. An operation that cannot make
// its tween returns an empty one, which the IsRunning checks keep out of the sequence.
void ParticleAttractor::GenerateSequences() {
    for (const ScenarioAction& step : ScenarioList) {
        host::Tween tween;
        switch (static_cast<ParticleScenarioType>(step.ActionID)) {
            case ParticleScenarioType::DoScale:
            case ParticleScenarioType::DoMove:
            case ParticleScenarioType::DoMoveSetTarget:
            case ParticleScenarioType::DoRotate:
            case ParticleScenarioType::DoFade:
                tween = Invoke(static_cast<ParticleScenarioType>(step.ActionID), step, DrawDuration(step));
                break;
            case ParticleScenarioType::DoScaleUpDown: {
                // Built from two DoScale tweens, since Transform_DoScale_UpDown returns none. The
                // first must be appended before tween is reused. Each half draws its own duration:
                // with random durations on and a step of 0.5, one may take 0.6 and the other 0.9.
                ScenarioAction down = step;
                down.VectorParam_1 = step.VectorParam_2;
                tween = Invoke(ParticleScenarioType::DoScale, step, DrawDuration(step));
                if (tween.IsRunning()) Sequence_1.Append(tween);
                tween = Invoke(ParticleScenarioType::DoScale, down, DrawDuration(step));
                break;
            }
            case ParticleScenarioType::DoDelayInRange:
                Sequence_1.AppendPause(Sequence_DoDelayInRange(step.RangeFloatParam));
                continue;
            case ParticleScenarioType::DoDrawMove:
                // Uses the step's duration as given; DurationRandomRange has no effect on a drawn
                // path.
                tween = Transform_DODrawMove(step.TweenEase, step.DurationFloatParam);
                break;
            default:
                continue;  // not a step kind: nothing is added
        }
        if (tween.IsRunning()) Sequence_1.Append(tween);
    }
}

// Called by the callback set in LaunchFlight. GetActiveObj removes the icon from the active queue,
// so it is never in both. It is hidden before it becomes idle, because a OneFrame burst counts on
// reused icons staying hidden until its next frame.
void ParticleAttractor::DoComplete() {
    if (ParticleAttractorPool* pool = _particleAttractorPool.Get()) {
        if (host::SceneObject* obj = pool->GetActiveObj()) {
            obj->SetActive(false);
            pool->AddObjToPooledQueue(obj);
        }
    }
    if (OnParticleDone_Action) OnParticleDone_Action();
    OnParticleDone.Raise();
    OnParticleDone_Action = nullptr;
    OnParticleDone.Clear();
}

// --- scenario operations -----------------------------------------------------------------------

host::Tween ParticleAttractor::Transform_DoScale(host::Ease tweenEase, const host::Vec3& toScale, float duration) {
    // The icon may have been destroyed from outside; the empty tween then makes GenerateSequences
    // leave the step out.
    host::SceneObject* obj = ParticleObj();
    if (!obj) return {};
    return host::Tweens::Scale(obj->GetTransform(), toScale, duration).WithEase(tweenEase);
}

host::Tween ParticleAttractor::Transform_DoScale_UpDown(host::Ease, const host::Vec3&, const host::Vec3&, float) {
    return {};
}

host::Tween ParticleAttractor::Transform_DoMove(host::Ease tweenEase, float duration) {
    if (!DestinationTransform) {
        host::Log::Error("ParticleAttractor on " + Owner().Name() + ": DoMove without a destination is left out");
        return {};
    }
    // The destination's position is read once, while the flight is built, so a destination that
    // moves later does not pull the icon along.
    return Transform_DoMove_SetPosition(tweenEase, DestinationTransform->Position(), duration);
}

host::Tween ParticleAttractor::Transform_DoMove_SetTarget(host::Ease tweenEase,
                                                          const host::Ref<host::Transform>& toTransform,
                                                          float duration) {
    if (!toTransform) {
        host::Log::Error("ParticleAttractor on " + Owner().Name() + ": DoMoveSetTarget without a target is left out");
        return {};
    }
    return Transform_DoMove_SetPosition(tweenEase, toTransform->Position(), duration);
}

host::Tween ParticleAttractor::Transform_DoMove_SetPosition(host::Ease tweenEase, const host::Vec3& toPosition,
                                                            float duration) {
    host::SceneObject* obj = ParticleObj();
    if (!obj) return {};
    return host::Tweens::Move(obj->GetTransform(), toPosition, duration).WithEase(tweenEase);
}

host::Tween ParticleAttractor::Transform_DoRotate(host::Ease tweenEase, const host::Vec3& toRotate, float duration) {
    host::SceneObject* obj = ParticleObj();
    if (!obj) return {};
    return host::Tweens::Rotate(obj->GetTransform(), toRotate, duration).WithEase(tweenEase);
}

host::Tween ParticleAttractor::SpriteRenderer_DoFade(host::Ease tweenEase, float toFade, float duration) {
    host::SceneObject* obj = ParticleObj();
    if (!obj) return {};
    if (host::Image* image = obj->Get<host::Image>())
        return host::Tweens::Fade(*image, toFade, duration).WithEase(tweenEase);
    if (host::SpriteRenderer* sprite = obj->Get<host::SpriteRenderer>())
        return host::Tweens::Fade(*sprite, toFade, duration).WithEase(tweenEase);
    return {};
}

float ParticleAttractor::Sequence_DoDelayInRange(const host::Vec2& rangeFloatParam) {
    return host::Random::Range(rangeFloatParam.x, rangeFloatParam.y);
}

host::Tween ParticleAttractor::Transform_DODrawMove(host::Ease tweenEase, float duration) {
    host::SceneObject* obj = ParticleObj();
    if (!obj) return {};
    // Works on a copy, so the designer's Points keep their own z. PrepareParticle has already
    // placed the icon, so with a source at z 5 a point (10, 20, 0) becomes (10, 20, 5).
    std::vector<host::Vec3> flat = Points;
    const float z = obj->GetTransform().Position().z;
    for (host::Vec3& p : flat) p.z = z;
    return host::Tweens::Path(obj->GetTransform(), flat, duration, kPathResolution).WithEase(tweenEase);
}
