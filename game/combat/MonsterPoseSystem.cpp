#include "game/combat/MonsterPoseSystem.h"

#include <exception>

#include "game/combat/MonsterPose.h"
#include "host/Host.h"

namespace {

// Asks for the lines holding bytes [from, to] of an object, never reading them.
void Ask(const void* at, size_t from, size_t to) {
    if (!at) return;
    const char* p = static_cast<const char*>(at);
    for (size_t k = from; k < to; k += 64) __builtin_prefetch(p + k);
    __builtin_prefetch(p + to);
}

}  // namespace

void MonsterPoseSystem::Add(MonsterPose& pose) {
    if (pose.listed_.at != SIZE_MAX) return;
    pose.listed_.at = entries_.size();
    const int64_t frame = host_.FrameCount();
    entries_.push_back(Entry{&pose, {}, closedFrame_ == frame ? frame : -1, pose.Started()});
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
    // A pose's own object is asked for furthest ahead; its inputs, whose places it holds, nearer.
    // What a walking or attacking frame reads of each: the pose's references, height, parts and
    // stride (72 to 175) and its state (256 to 430); the controller's playback state (36 to 63); the
    // monster's speed, counts and attack rate (60 to 111); whether the pivot was read (88).
    constexpr size_t kOwn = 10, kInputs = 5;
    const uint32_t* generations = host::detail::Registry::data_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i + kOwn < entries_.size()) {
            const MonsterPose* ahead = entries_[i + kOwn].pose;
            Ask(ahead, 72, 175);
            Ask(ahead, 256, 430);
        }
        if (i + kInputs < entries_.size()) {
            const Lines& l = entries_[i + kInputs].lines;
            Ask(l.at[0], 36, 63);
            Ask(l.at[1], 60, 111);
            Ask(l.at[2], 88, 88);
            for (uint32_t slot : l.slots) __builtin_prefetch(generations + slot);
        }
        Entry& e = entries_[i];
        if (e.joinedFrame == frame) continue;
        MonsterPose* pose = e.pose;
        if (!e.started && !(e.started = pose->Started())) continue;
        try {
            pose->PoseFrame();
        } catch (...) {
            host::Host::ReportException(pose, std::current_exception());
        }
        // Nothing a pose does switches a pose off, but the list is the judge.
        if (i >= entries_.size() || entries_[i].pose != pose) continue;
        Lines& l = entries_[i].lines;
        l.at[0] = pose->animator.Raw();
        l.slots[0] = pose->animator.SlotId();
        l.at[1] = pose->monster.Raw();
        l.slots[1] = pose->monster.SlotId();
        l.at[2] = pose->pivot.Raw();
        l.slots[2] = pose->pivot.SlotId();
        l.slots[3] = pose->skin.SlotId();
    }
}
