#pragma once
// Watches a long unattended run for growth: after every wave that ends (won or lost) it counts the
// host's live objects and what the object pools hold, once the frame is over and the wave's objects
// have gone back or been destroyed. Play that leaks objects, or pools that keep growing, shows up as
// counts after the last waves above those after the first ones. A pool's clones are live objects
// whether they are out or waiting, so a pool that makes more clones raises the live count; how many
// wait at a wave's end depends on what is still on the field, so that figure is reported, not judged.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "game/flow/GameEvents.h"
#include "host/Host.h"

class SoakMeter {
public:
    struct Sample {
        int32_t wave = 0;          // waves ended so far
        size_t liveObjects = 0;
        size_t pools = 0;          // pools registered with the pool manager
        size_t pooledObjects = 0;  // objects waiting in those pools
    };

    explicit SoakMeter(host::Host& host);
    ~SoakMeter();
    SoakMeter(const SoakMeter&) = delete;
    SoakMeter& operator=(const SoakMeter&) = delete;

    // After each frame: takes the sample of a wave that ended in it.
    void AfterFrame();

    int32_t WavesEnded() const { return ended_; }
    const std::vector<Sample>& Samples() const { return samples_; }

    // The waves after the first `settle` (while the pools fill up) are split in halves: true when the
    // most live objects or pools seen in the second half is above the most seen before it. A pool
    // may still meet a rare peak of demand late and keep one clone more from then on; a leak keeps
    // climbing, so it shows in the second half.
    bool Grew(int32_t settle) const;
    // One line: the counts after the first wave, the most in each span and after the last wave.
    void Report(std::ostream& out, int32_t settle) const;

private:
    Sample Take() const;
    // The most of each count over the samples of waves in (after, upTo].
    Sample Most(int32_t after, int32_t upTo) const;
    int32_t Half(int32_t settle) const { return settle + (ended_ - settle) / 2; }

    host::Host& host_;
    GameEvents::Handler::Token token_ = 0;
    int32_t ended_ = 0;
    bool pending_ = false;
    std::vector<Sample> samples_;
};
