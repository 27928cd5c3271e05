// The poses of a wave are run from one list: monsters switched off, destroyed or switched back on in
// the middle of a frame must leave the others posing, and a monster taken again from its pool must
// stand in its rest pose, whatever it was doing when it went back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/combat/MonsterPose.h"
#include "game/combat/MonsterPoseSystem.h"
#include "game/data/AnimatorParamater.h"
#include "host/Host.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kLean = 6.0f;

// Runs a change to the monsters at a chosen point of a chosen frame.
class Meddler : public host::Behaviour {
    HOST_COMPONENT(Meddler)
public:
    std::function<void()> onUpdate, onLate;
    void OnUpdate() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void OnLateUpdate() override {
        if (auto f = std::exchange(onLate, nullptr)) f();
    }
};

class MonsterPoseSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<host::Host> host_ = std::make_unique<host::Host>();
    // References, not pointers: a destroyed monster's memory goes at the end of its frame.
    std::vector<host::Ref<host::SceneObject>> monsters_;
    Meddler* meddler_ = nullptr;

    // A rig with a controller, a pivot and one swinging leg, cloned n times.
    void Make(int n) {
        host::SceneObject& rig = host_->CreateTemplate("Rig");
        auto& animator = rig.Add<host::Animator>();
        auto& pose = rig.Add<MonsterPose>();
        host::SceneObject& pivot = host_->CreateObject("Pivot", &rig.GetTransform());
        host::SceneObject& leg = host_->CreateObject("Leg", &pivot.GetTransform());
        pose.animator = &animator;
        pose.pivot = &pivot.GetTransform();
        pose.motion.lean = kLean;
        MonsterPose::Part part;
        part.transform = &leg.GetTransform();
        part.swing = MonsterPose::Swing::Leg;
        pose.parts.push_back(part);
        for (int i = 0; i < n; ++i) monsters_.push_back(&host_->Instantiate(rig));
        meddler_ = &host_->CreateObject("Meddler").Add<Meddler>();
        host_->RunFrame(kDt);
    }
    MonsterPose& Pose(int i) { return *monsters_[i]->Get<MonsterPose>(); }
    void Walk(int i) { monsters_[i]->Get<host::Animator>()->SetTrigger(AnimatorParamater::Move); }
    host::Quat Leg(int i) { return Pose(i).parts[0].transform->LocalRotation(); }
    size_t Listed() { return host_->GetSystem<MonsterPoseSystem>().Count(); }
    bool Live(size_t i) { return monsters_[i] && monsters_[i]->IsAlive(); }
    // Whether each monster's leg turned over one frame.
    std::vector<bool> Stepped() {
        std::vector<host::Quat> before;
        for (size_t i = 0; i < monsters_.size(); ++i)
            before.push_back(Live(i) ? Leg(static_cast<int>(i)) : host::Quat{});
        host_->RunFrame(kDt);
        std::vector<bool> moved;
        for (size_t i = 0; i < monsters_.size(); ++i)
            moved.push_back(Live(i) && !(Leg(static_cast<int>(i)) == before[i]));
        return moved;
    }
};

TEST_F(MonsterPoseSystemTest, MonstersSwitchedOffDestroyedOrBackOnMidFrameLeaveTheOthersPosing) {
    Make(5);
    for (int i = 0; i < 5; ++i) Walk(i);
    host_->RunFrame(kDt);
    EXPECT_EQ(Stepped(), std::vector<bool>(5, true));

    // Switched off and destroyed during the frame's update: both leave the list at once.
    meddler_->onUpdate = [&] {
        monsters_[1]->SetActive(false);
        host_->Destroy(*monsters_[3]);
    };
    EXPECT_EQ(Stepped(), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(Listed(), 3u);

    // Back on in the late update (and sent off again, so a pose worked out now would show), as in
    // any phase it joins from the next frame; the last in the list going meanwhile moves another
    // into its place.
    meddler_->onLate = [&] {
        monsters_[1]->SetActive(true);
        Walk(1);
        monsters_[4]->SetActive(false);
    };
    EXPECT_EQ(Stepped(), (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(Stepped(), (std::vector<bool>{true, true, true, false, false}));
    monsters_[4]->SetActive(true);
    EXPECT_EQ(Stepped(), (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(Listed(), 4u);
}

TEST_F(MonsterPoseSystemTest, AMonsterTakenAgainFromItsPoolStandsInItsRestPose) {
    Make(1);
    MonsterPose& pose = Pose(0);
    const host::Quat rest = Leg(0);
    const host::Vec3 restPivot = pose.pivot->LocalPosition();
    const host::Quat restTurn = pose.pivot->LocalRotation();
    Walk(0);
    for (int i = 0; i < 20; ++i) {
        host_->RunFrame(kDt);
        EXPECT_FALSE(Leg(0) == rest);  // drawn: the model is written with the stride
    }
    // Back to its pool mid-stride, nobody having looked at the model since it last moved.
    host_->RunFrame(kDt);
    monsters_[0]->SetActive(false);
    monsters_[0]->SetActive(true);
    monsters_[0]->Get<host::Animator>()->SetTrigger(AnimatorParamater::Idle);
    host_->RunFrame(kDt);
    EXPECT_EQ(Leg(0), rest);
    EXPECT_EQ(pose.pivot->LocalPosition(), restPivot);
    EXPECT_EQ(pose.pivot->LocalRotation(), restTurn);
    // Standing, it straightens up to half its lean.
    EXPECT_NEAR(glm::degrees(glm::pitch(restTurn)), 0.5f * kLean, 1e-3f);
}

}  // namespace
