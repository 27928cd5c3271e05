#pragma once
// Runs every live monster pose once a frame, after the late update and before anything is drawn,
// from one dense list rather than through each pose's behaviour call: a wave's poses, animators,
// monsters and pivots lie far apart in memory, so the list keeps where each pose's inputs lie and
// asks for them a few poses ahead of their turn.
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

    // Where a pose's inputs lie, refreshed by the pose on each turn: hints for asking for their
    // lines early, never dereferenced.
    struct Lines {
        const void* at[4] = {};
        uint32_t slots[4] = {};
    };

private:
    friend class MonsterPose;
    struct Entry {
        MonsterPose* pose;
        Lines lines;
        int64_t joinedFrame;  // joined after the animation step of this frame: its turn is the next
        bool started;
    };
    std::vector<Entry> entries_;
    int64_t closedFrame_ = -1;  // the frame whose animation step has run
};
