// The soak's judge: a late peak that then holds is steady, a count that keeps climbing is growth.
#include <gtest/gtest.h>

#include <sstream>

#include "game/flow/GameEvents.h"
#include "game/runner/HeadlessRunner.h"
#include "game/runner/SoakMeter.h"
#include "host/Host.h"

namespace {

// Ends `waves` waves, making extra(k) objects before the k-th (from 1) ends.
template <class Extra>
void EndWaves(host::Host& h, SoakMeter& meter, int waves, Extra extra) {
    for (int k = 1; k <= waves; ++k) {
        for (int i = 0; i < extra(k); ++i) h.CreateObject("extra");
        GameEvents::Raise(k % 7 ? "wave_won" : "wave_lost");
        h.RunFrame(0.02f);
        meter.AfterFrame();
    }
}

}  // namespace

TEST(SoakMeterTest, ALatePeakThatHoldsIsSteadyAndAClimbIsGrowth) {
    struct Case {
        const char* name;
        int (*extra)(int wave);
        bool grows;
    };
    const Case cases[] = {
        {"FillingWhileSettling", [](int k) { return k <= 10 ? 3 : 0; }, false},
        {"OneMoreCloneAfterARarePeak", [](int k) { return k == 25 ? 2 : 0; }, false},
        {"OneObjectEveryTenWaves", [](int k) { return k % 10 == 0 ? 1 : 0; }, true},
        {"ALeftOverObjectInTheSecondHalf", [](int k) { return k == 50 ? 1 : 0; }, true},
    };
    for (const Case& c : cases) {
        host::Host h;
        SoakMeter meter(h);
        EndWaves(h, meter, 60, c.extra);
        EXPECT_EQ(meter.WavesEnded(), 60) << c.name;
        ASSERT_EQ(meter.Samples().size(), 60u) << c.name;
        EXPECT_EQ(meter.Grew(20), c.grows) << c.name;
        std::ostringstream report;
        meter.Report(report, 20);
        EXPECT_NE(report.str().find(c.grows ? "GROWING" : "steady"), std::string::npos) << report.str();
    }
}

TEST(SoakMeterTest, TheRunnerStopsAfterTheWavesAndReportsThem) {
    std::ostringstream out, err;
    EXPECT_EQ(HeadlessRunner::Main({"--autoplay", "--waves", "3", "--events", "-"}, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("soak of 3 waves"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("steady"), std::string::npos) << err.str();
    // Three waves do not take long: the run ended there, not at the time limit.
    EXPECT_NE(err.str().find("the auto player won"), std::string::npos);
    EXPECT_EQ(HeadlessRunner::Main({"--waves", "2", "--seconds", "5"}, out, err), 3);
    EXPECT_NE(err.str().find("only 0 of 2 waves ended in 5 s"), std::string::npos) << err.str();
}
