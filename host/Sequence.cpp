/*
 * Turns calls on a sequence handle into edits of a timeline that the tween system stores. The
 * handle is looked up again on each call, so one that is empty or whose sequence is gone changes
 * nothing. Append and Join differ only in the start time they pass to Adopt: the timeline's end,
 * or the start of the last appended step.
 */
#include "host/Sequence.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "host/Log.h"
#include "host/TweenSystem.h"

namespace host {

Sequence Sequence::Create() { return Host::Current().GetSystem<TweenSystem>().MakeSequence(); }

Sequence& Sequence::Append(Tween tween) {
    auto* q = system_ ? system_->Find(*this) : nullptr;
    auto* t = q ? system_->Find(tween) : nullptr;
    // An owner of 0 or more is the index of the sequence that holds the tween; a negative one
    // means it is free.
    if (!q || !t || t->owner >= 0 || t->started) {
        Log::Warning("Sequence.Append: the tween has ended, already runs or belongs to a sequence; nothing appended");
        return *this;
    }
    system_->Adopt(index_, false, tween.index_, q->end);
    return *this;
}
Sequence& Sequence::Append(Sequence other) {
    auto* q = system_ ? system_->Find(*this) : nullptr;
    auto* o = q ? system_->Find(other) : nullptr;
    // Appending a sequence to itself is refused too, as it would become its own owner.
    if (!q || !o || o->owner >= 0 || other.index_ == index_ || o->elapsed > 0) {
        Log::Warning("Sequence.Append: the sequence has ended, already runs or belongs to a sequence; nothing appended");
        return *this;
    }
    system_->Adopt(index_, true, other.index_, q->end);
    return *this;
}
Sequence& Sequence::AppendPause(float seconds) {
    if (auto* q = system_ ? system_->Find(*this) : nullptr) {
        // NaN, infinite and negative pauses add 0. With end at 2, a pause of 0.5 moves it to 2.5,
        // where the next Append starts.
        q->end += std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
        system_->Lengthen(index_);
    }
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    auto* q = system_ ? system_->Find(*this) : nullptr;
    auto* t = q ? system_->Find(tween) : nullptr;
    if (!q || !t || t->owner >= 0 || t->started) {
        Log::Warning("Sequence.Join: the tween has ended, already runs or belongs to a sequence; nothing joined");
        return *this;
    }
    system_->Adopt(index_, false, tween.index_, q->lastStart);
    return *this;
}
Sequence& Sequence::WhenComplete(std::function<void()> callback) {
    if (auto* q = system_ ? system_->Find(*this) : nullptr) q->onComplete = std::move(callback);
    return *this;
}
Sequence& Sequence::UseUnscaledTime(bool unscaled) {
    if (auto* q = system_ ? system_->Find(*this) : nullptr) q->unscaled = unscaled;
    return *this;
}
void Sequence::Cancel(bool complete) {
    if (auto* q = system_ ? system_->Find(*this) : nullptr)
        if (!q->cancelled) system_->CancelSequence(index_, complete);
}
bool Sequence::IsRunning() const {
    const auto* q = system_ ? system_->Find(*this) : nullptr;
    if (!q || q->cancelled) return false;
    if (q->owner < 0) return true;
    // A nested sequence is judged by its step in the owner's timeline, and counts as running until
    // that step is done.
    for (const auto& st : system_->sequences_[q->owner].steps)
        if (st.isSequence && st.index == index_) return !st.done;
    return true;
}
float Sequence::TotalDuration() const {
    const auto* q = system_ ? system_->Find(*this) : nullptr;
    return q ? q->end : 0.0f;
}

}  // namespace host
