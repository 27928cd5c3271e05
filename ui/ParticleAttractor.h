#pragma once
// ParticleAttractor: a burst of small images (coins, gems) scattered around a source point, each sent
// to a destination along a designer-scripted chain of tween steps (ScenarioList), then hidden and
// kept in the shared ParticleAttractorPool for the next burst.
//
// A burst (Spawn) runs as a routine on the attractor: in SeveralFrames mode one icon a frame, shown
// at once; in OneFrame mode all icons in one frame, shown together one frame later (the pool is
// pre-warmed one icon a frame at start so such a burst creates few objects at once). Callbacks:
// OnBeforePlay_Action / OnBeforePlay when a burst starts (kept); OnAfterPlay_Action / OnAfterPlay
// when every icon of it has been launched (cleared after each burst); OnParticleDone_Action /
// OnParticleDone when an icon lands (cleared after the first call, so only the first icon to land
// after they were set reaches them). Set them again before each burst; the setters chain.
// IsSetupAttractor arms the safe spawns: one arming allows one burst.
//
// Choices of ours:
// - DoFade fades the icon's UI image (the picture it shows); an icon with a sprite renderer instead
//   fades that.
// - DoDrawMove keeps the path in the icon's plane: every point takes the icon's z when the flight is
//   built.
// - The icons never take the pointer, so a burst does not swallow taps meant for the buttons below.
// - A step that needs a reference the scene did not set (DoMove without a destination, a missing
//   source) logs an error and is left out; the rest of the flight plays.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Ease.h"
#include "host/Event.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Sequence.h"
#include "host/Tween.h"
#include "ui/ParticlePartData.h"
#include "ui/ParticleScenario.h"
#include "ui/ScenarioAction.h"

namespace host {
class Canvas;
class SceneObject;
class Transform;
}  // namespace host
class ParticleAttractorPool;

class ParticleAttractor : public host::Behaviour {
    HOST_COMPONENT(ParticleAttractor)
public:
    enum class ParticleSpawnMode : int32_t { SeveralFrames = 0, OneFrame = 1 };
    enum class ParticleScenarioType : int32_t {
        DoScale = 0, DoScaleUpDown = 1, DoMove = 2, DoMoveSetTarget = 3,
        DoRotate = 4, DoFade = 5, DoDelayInRange = 6, DoDrawMove = 7,
    };
    using Action = std::function<void()>;

    Action OnBeforePlay_Action;
    Action OnParticleDone_Action;
    Action OnAfterPlay_Action;
    float Scale = 1.0f;
    ParticleSpawnMode SpawnMode = ParticleSpawnMode::SeveralFrames;
    bool IsParticleVisible = false;
    bool IsDrawEnable = false;
    host::Ref<host::Transform> SourceTransform;
    host::Ref<host::Transform> DestinationTransform;
    host::Ref<host::Transform> DestinationTargetTransform;
    host::Vec2 DestinationTargetOffset{0.0f};
    host::Ref<host::Canvas> RenderCanvas;
    std::string SpawnImage;
    float Alpha = 1.0f;
    int32_t SpawnAmount = 0;
    float SpawnRange = 0.0f;
    float DurationRandomRange = 0.0f;
    std::vector<ScenarioAction> ScenarioList;
    std::vector<host::Vec3> Points;
    bool IsSetupAttractor = false;
    bool IsActiveProcess = false;
    host::Event<> OnBeforePlay;
    host::Event<> OnParticleDone;
    host::Event<> OnAfterPlay;

    ParticleAttractor() = default;
    ParticleAttractor(const ParticleAttractor& other);

    void OnWake() override;
    void OnStart() override;
    void VisitReferences(host::ReferenceVisitor& v) override;

    ParticleAttractor& SetSourceTransform(host::Transform* source);
    ParticleAttractor& SetSourceTransform(const host::Vec2& param);
    ParticleAttractor& SetDestinationTransform(host::Transform* destination);
    ParticleAttractor& SetSpawnImage(std::string image);
    ParticleAttractor& SetSpawnAmount(int32_t amount);
    ParticleAttractor& SetOnBeforePlayEvent(Action action);
    ParticleAttractor& SetOnParticleDoneEvent(Action action);
    ParticleAttractor& SetOnAfterPlayEvent(Action action);
    ParticleAttractor& SetAttractorSetupState(bool value);
    ParticleAttractor& SetAsActive();
    ParticleAttractor& SetAsDeactivated();

    void InvokeSpawn();
    void InvokeSafeSpawn();
    void InvokeSafeSpawn(host::Transform* sourcePosition);
    void Spawn();
    // The designers' "Spawn" command: collects the scenario table again, then spawns.
    void TestSpawn();

    host::Routine SpawnParticlesToPool(int32_t spawnAmount);
    host::Routine SpawnParticlesInOneFrame(int32_t spawnAmount);
    host::Routine SpawnParticlesInSeveralFrames(int32_t spawnAmount);

    // The scenario operations, in the order of _scenarioInfos. Each makes its tween for the icon being
    // set up; Transform_DoScale_UpDown makes none, Sequence_DoDelayInRange draws a pause length.
    host::Tween Transform_DoScale(host::Ease tweenEase, const host::Vec3& toScale, float duration);
    host::Tween Transform_DoScale_UpDown(host::Ease tweenEase, const host::Vec3& toScaleUp,
                                         const host::Vec3& toScaleDown, float duration);
    host::Tween Transform_DoMove(host::Ease tweenEase, float duration);
    host::Tween Transform_DoMove_SetTarget(host::Ease tweenEase, const host::Ref<host::Transform>& toTransform,
                                           float duration);
    host::Tween Transform_DoRotate(host::Ease tweenEase, const host::Vec3& toRotate, float duration);
    host::Tween SpriteRenderer_DoFade(host::Ease tweenEase, float toFade, float duration);
    float Sequence_DoDelayInRange(const host::Vec2& rangeFloatParam);
    host::Tween Transform_DODrawMove(host::Ease tweenEase, float duration);
    host::Tween Transform_DoMove_SetPosition(host::Ease tweenEase, const host::Vec3& toPosition, float duration);

    // The scenario operations' names, as collected (for tools and tests).
    std::vector<std::string> ScenarioNames() const;

private:
    struct ScenarioInfo {
        ParticleScenario marker;
        const char* name;
        // Makes the operation's tween from a step's arguments and a drawn duration.
        host::Tween (*invoke)(ParticleAttractor&, const ScenarioAction&, float duration);
    };
    void CollectScenarios();
    bool PrepareParticle();
    void LaunchFlight();
    void GenerateSequences();
    void DoComplete();
    float DrawDuration(const ScenarioAction& step) const;
    host::Tween Invoke(ParticleScenarioType kind, const ScenarioAction& step, float duration);
    void BeforePlay();
    void AfterPlay();
    host::SceneObject* ParticleObj() const;

    host::Sequence Sequence_1;
    host::Ref<ParticleAttractorPool> _particleAttractorPool;
    ParticlePartData _particlePartData;
    host::Ref<host::SceneObject> _particleObj;
    std::vector<ScenarioInfo> _scenarioInfos;
};
