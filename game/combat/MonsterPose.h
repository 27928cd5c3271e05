#pragma once
// Poses a monster's primitive model from its animation controller, so the front-end only draws
// meshes: a walk cycle (legs and arms swing, the body bobs and sways), an attack swing timed to land on
// each blow at the gate, wings flap, a flinch with a short knock-back of the model on every hit (the
// hit boxes stay where they are), and a death of its own per type that ends with the body lying on
// the ground. The parts' colours are their own, tinted by the material the monster gives its skin
// renderer (living or dead) and flashed on a hit.
//
// The frame's pose is worked out by MonsterPoseSystem, once a frame after the late update, for every
// live pose in one pass.
//
// Between changes of state or colour only the parts that swing move: the frame's state is held here
// and their turns are worked out from it and written to their transforms when anything next reads (or
// writes) the model's poses, so a frame nobody draws leaves the limbs untouched.
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/Animator.h"
#include "host/Behaviour.h"
#include "host/Ease.h"
#include "host/MeshRenderer.h"
#include "host/Transform.h"

class Monster;
class MonsterPoseSystem;

class MonsterPose : public host::Behaviour, public host::DeferredPose {
    HOST_COMPONENT(MonsterPose)
public:
    enum class Swing : uint8_t { None, Leg, Arm, Wing, Tail, Head };
    struct Part {
        host::Ref<host::Transform> transform;
        host::Ref<host::MeshRenderer> renderer;
        host::Color color{};
        host::Vec3 restEuler{0.0f};
        Swing swing = Swing::None;
        float phase = 0;  // 0 or 1: which side of the stride
        host::Vec3 deadEuler{0.0f};  // the rest pose it settles into once dead (a limb flops, wings fold)
        // The rest pose as rotations, kept while restEuler stays put: the rotation is y * x * z, and a
        // swing turns one axis, so it is a single axis turn between two of these.
        host::Vec3 cachedRest{std::nanf("")};
        host::Quat rest{1, 0, 0, 0}, restYX{1, 0, 0, 0}, restZ{1, 0, 0, 0}, dead{1, 0, 0, 0};
    };
    // How the type moves (designer data); angles in degrees, lengths in world units.
    struct Motion {
        // First the two a walking or attacking frame reads; the rest only when the pose is written.
        float stride = 8.0f;    // walk cycle, radians per second of animation time
        float knockSeconds = 0.3f;
        float legSwing = 30.0f;
        float armSwing = 20.0f;
        float bob = 0.08f;      // the body rises this much on each step
        float sway = 4.0f;      // and rolls this far from side to side
        float lean = 0.0f;      // forward lean while walking
        float armRaise = 120.0f;  // attack: how far the arms wind up before the blow
        float lunge = 14.0f;      // attack: the body pitches forward on the blow
        bool alternateArms = false;  // arms strike in turn, one per blow, instead of together
        float flap = 35.0f;     // wings
        float flapRate = 14.0f;
        float wag = 20.0f;      // tail
        float nod = 6.0f;       // head, per step
        float knockBack = 0.35f;  // the model is pushed back this far on a hit, then returns
        float knockTilt = 12.0f;
    };
    struct Death {
        host::Vec3 euler{-85.0f, 0.0f, 0.0f};  // the body's final turn about its feet
        float seconds = 0.6f;
        host::Ease ease = host::Ease::OutBounce;
        float lift = 0.0f;  // the body's height once lying, so its lowest point rests on the ground
    };

    // In the order a frame reads them, so that with the state below they take few lines; the death
    // and most of the motion are read only when the pose is written.
    host::Ref<host::Animator> animator;
    host::Ref<host::MeshRenderer> skin;
    host::Ref<host::Transform> pivot;  // carries the parts; bobbed, knocked back, tipped over after death
    host::Ref<Monster> monster;        // the hit count and attack rate; without one there is no flinch
    float hover = 0;                   // the pivot's resting height (flyers)
    std::vector<Part> parts;
    Motion motion;
    Death death;

    MonsterPose() = default;
    MonsterPose(const MonsterPose&) = default;

    void OnActivate() override;
    void OnDeactivate() override;

    void VisitReferences(host::ReferenceVisitor& visitor) override;
    void WritePose() override;

    // The wind-up and blow of one attack cycle, u in [0, 1) with the blow landing at u = 0: 0 at rest,
    // 1 fully wound up. Exposed for the tests that check the blow lines up with the gate's damage.
    static float AttackCurve(float u);

private:
    friend class MonsterPoseSystem;
    // The frame's pose, from the controller's state, at the host's time now; MonsterPoseSystem calls
    // it once a frame.
    void PoseFrame(double now);
    // Where this pose sits in its system's list; a copy is in none.
    struct Listed {
        size_t at = SIZE_MAX;
        Listed() = default;
        Listed(const Listed&) {}
        Listed& operator=(const Listed&) { return *this; }
    };
    Listed listed_;
    // What a swing's turn depends on, for one frame.
    struct SwingState {
        const Motion* motion;
        bool walking, attacking;
        float stride, attackA;
        double cycles;
        float time;
        double now;
    };
    // The pivot's height, push back and turns (degrees) while alive.
    struct PivotPose {
        float y, z, pitch, roll;
        static PivotPose Unset() { return {std::nanf(""), 0, 0, 0}; }
        bool operator==(const PivotPose&) const = default;
    };
    static void WritePivot(host::Transform& pivot, const PivotPose& pose);
    // The pivot's pose while alive in a frame of this state.
    PivotPose AlivePivot(const SwingState& state) const;
    // The frame's inputs, packed and read once: the pose is worked out from these and the model is
    // written only where they say it changed. The skin's tint and the flash are read again only when
    // the monster hands its skin another material or the controller's parameters move.
    uint64_t seenTriggers_ = UINT64_MAX;  // which trigger the pose last saw begin
    double stateBegan_ = 0;  // and when, by the host's clock: attacks and deaths are timed from here
                             // rather than by the controller's clock, which a hit speeds up
    double hitAt_ = -1e9;
    uint32_t seenHits_ = 0;
    uint32_t seenSkin_ = 0;    // the monster's skin changes the tint was read at
    uint32_t seenParams_ = 0;  // the controller's parameter changes the flash was read at
    const host::Animator* paramsOf_ = nullptr;
    const host::MeshRenderer* tintOf_ = nullptr;
    float flash_ = 0;
    // The last tint handed to the parts: parts that do not move are left alone while it holds.
    host::Color lastTint_{-1, -1, -1, -1};
    float lastFlash_ = -1;
    bool settled_ = false;  // every part holds its pose and colour for the current state
    // The parts that swing at all (swing other than None); between refreshes their turns are worked
    // out from the frame's state when the model is next looked at. A copy starts with none: its parts
    // are other transforms.
    struct Deferred {
        static constexpr size_t kMax = 24;  // a model with more swinging parts is posed at once
        struct Swinging {
            float phase = 0;
            uint16_t index = 0;
            Swing swing = Swing::None;
        };
        SwingState frame{};
        size_t madeFor = SIZE_MAX - 1;  // parts.size() the list was made for; SIZE_MAX: too many
        const host::Transform* pivotOf = nullptr;  // the pivot this pose is the writer of
        bool dead = false;
        bool pending = false;
        bool pivotPending = false;
        bool pivotHeld = false;  // pivot is not worked out yet: it is the frame's (frame) when written
        uint8_t kinds = 0;  // the swings the list holds, one bit each
        // The pivot's pose while alive, held the same way and written only when it changed.
        PivotPose pivot = PivotPose::Unset();
        size_t count = 0;
        Swinging swinging[kMax];
        Deferred() = default;
        Deferred(const Deferred&) {}
        Deferred& operator=(const Deferred&) {
            count = 0;
            madeFor = SIZE_MAX - 1;
            pending = false;
            pivot = PivotPose::Unset();
            pivotPending = false;
            pivotHeld = false;
            pivotOf = nullptr;
            return *this;
        }
    };
    static constexpr bool Moves(Swing swing, bool walking, bool attacking) {
        switch (swing) {
            case Swing::Leg: return walking;
            case Swing::Arm:
            case Swing::Head: return walking || attacking;
            case Swing::Wing:
            case Swing::Tail: return true;
            case Swing::None: break;
        }
        return false;
    }
    // The swings that move in a state, one bit each.
    static uint8_t MovingKinds(bool walking, bool attacking);
    static host::Vec3 SwingTurn(const SwingState& state, Swing swing, float phase);
    static void CacheRest(Part& part);
    static void Place(Part& part, host::Transform& transform, const host::Vec3& turn);
    void RememberSwinging();
    Deferred deferred_;
};
