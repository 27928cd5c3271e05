#include "game/combat/MonsterPoseSystem.h"

#include <exception>

#include "game/combat/MonsterPose.h"
#include "host/Host.h"

void MonsterPoseSystem::Add(MonsterPose& pose) {
    if (pose.listed_.at != SIZE_MAX) return;
    pose.listed_.at = entries_.size();
    const int64_t frame = host_.FrameCount();
    entries_.push_back(Entry{&pose, closedFrame_ == frame ? frame : -1, pose.Started()});
}

void MonsterPoseSystem::Remove(MonsterPose& pose) {
    const size_t i = pose.listed_.at;
    if (i >= entries_.size() || entries_[i].pose != &pose) return;
    entries_[i] = entries_.back();
    entries_[i].pose->listed_.at = i;
    entries_.pop_back();
    pose.listed_.at = SIZE_MAX;
}

void MonsterPoseSystem::AfterRoutines(float) { closedFrame_ = host_.FrameCount(); }

void MonsterPoseSystem::AfterLateUpdate() {
    const int64_t frame = host_.FrameCount();
    const double now = host_.Time();
    // Nothing a pose does switches a pose on or off, so the list holds still while it is walked.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.joinedFrame == frame) continue;
        MonsterPose* pose = e.pose;
        if (!e.started && !(e.started = pose->Started())) continue;
        try {
            pose->PoseFrame(now);
        } catch (...) {
            host::Host::ReportException(pose, std::current_exception());
        }
    }
}
