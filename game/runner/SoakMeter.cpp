/*
 * Takes one set of object counts for a frame in which a wave ended and compares early waves with
 * late ones. The event handler only counts the wave and raises a flag; AfterFrame, called once the
 * frame is over, does the sampling. Grew and Report then work from the stored samples.
 */
#include "game/runner/SoakMeter.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "core/pool/FastPoolManager.h"

using Kestrel::Core::Runtime::Pool::FastPoolManager;

SoakMeter::SoakMeter(host::Host& host) : host_(host) {
    // The handler captures this, so the token must be kept and unsubscribed before the meter goes
    // away.
    token_ = GameEvents::Raised().Subscribe([this](std::string_view event, const host::JsonValue&) {
        if (event == "wave_won" || event == "wave_lost") {
            ++ended_;
            pending_ = true;
        }
    });
}

SoakMeter::~SoakMeter() { GameEvents::Raised().Unsubscribe(token_); }

SoakMeter::Sample SoakMeter::Take() const {
    Sample s;
    s.wave = ended_;
    s.liveObjects = host_.LiveObjectCount();
    if (FastPoolManager* manager = FastPoolManager::Instance().Get()) {
        s.pools = manager->Pools().size();
        for (const auto& [id, pool] : manager->Pools())
            if (pool) s.pooledObjects += static_cast<size_t>(std::max(0, pool->Cached()));
    }
    return s;
}

void SoakMeter::AfterFrame() {
    if (!pending_) return;
    pending_ = false;
    samples_.push_back(Take());
}

SoakMeter::Sample SoakMeter::Most(int32_t after, int32_t upTo) const {
    Sample most;
    // The wave field is just the span's upper end here. A span without samples leaves the counts
    // at 0.
    most.wave = upTo;
    for (const Sample& s : samples_) {
        if (s.wave <= after || s.wave > upTo) continue;
        most.liveObjects = std::max(most.liveObjects, s.liveObjects);
        most.pools = std::max(most.pools, s.pools);
        most.pooledObjects = std::max(most.pooledObjects, s.pooledObjects);
    }
    return most;
}

bool SoakMeter::Grew(int32_t settle) const {
    // With settle 10 and 30 waves ended, Half gives 20: waves 1-20 are compared with 21-30. With
    // only 4 ended it gives 7, the late span is empty and the answer is false.
    const Sample before = Most(0, Half(settle));
    const Sample late = Most(Half(settle), ended_);
    return late.liveObjects > before.liveObjects || late.pools > before.pools;
}

void SoakMeter::Report(std::ostream& out, int32_t settle) const {
    auto counts = [&out](const char* what, const Sample& s) {
        out << "; " << what << ": " << s.liveObjects << " live objects, " << s.pools << " pools holding "
            << s.pooledObjects;
    };
    out << "gatekeeper --headless: soak of " << ended_ << " waves";
    if (!samples_.empty()) counts("after wave 1", samples_.front());
    counts(("most in waves 1-" + std::to_string(settle)).c_str(), Most(0, settle));
    counts(("in " + std::to_string(settle + 1) + "-" + std::to_string(Half(settle))).c_str(), Most(settle, Half(settle)));
    counts(("in " + std::to_string(Half(settle) + 1) + "-" + std::to_string(ended_)).c_str(), Most(Half(settle), ended_));
    if (!samples_.empty()) counts("after the last", samples_.back());
    out << (Grew(settle) ? "; GROWING" : "; steady") << "\n";
}
