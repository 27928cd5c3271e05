#pragma once
// Runs every live monster pose once a frame, after the late update and before anything is drawn,
// from one list of its own rather than as a behaviour the host calls in its late update: the host's
// phase list and call are passed by, and the frame's time is read once for all of them.
//
// The poses run where the late update would have run them: they are the last behaviours of that
// step, and nothing between it and this system's step reads or writes what a pose touches. As in a
// phase, a pose that went live after the frame's animation step (so inside the late update) waits
// for the next frame, one that has not started yet is passed over, and one switched off is gone from
// the list at once.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/System.h"

class MonsterPose;

class MonsterPoseSystem final : public host::System {
public:
    explicit MonsterPoseSystem(host::Host& host) : System(host) {}

    // Last at every point of the frame: its animation step closes the list for the late update,
    // and the poses are worked out after every other system's late step.
    int Order() const override { return INT_MAX; }
    void AfterRoutines(float dt) override;
    void AfterLateUpdate() override;

    void Add(MonsterPose& pose);
    void Remove(MonsterPose& pose);
    size_t Count() const { return entries_.size(); }

private:
    friend class MonsterPose;
    struct Entry {
        MonsterPose* pose;
        int64_t joinedFrame;  // joined after the animation step of this frame: its turn is the next
        bool started;
    };
    std::vector<Entry> entries_;
    int64_t closedFrame_ = -1;  // the frame whose animation step has run
};
