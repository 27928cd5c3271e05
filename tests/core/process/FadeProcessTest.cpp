/*
 * Runs alpha fades on an image and checks where they start, what they write on the way and how
 * they end. Judged by the defaults in the table, FadeInProcess lowers alpha from 1 to 0 and
 * FadeOutProcess raises it from 0 to 1. A constructor settles the start value, which may be the
 * graphic's current alpha, so the image must have its colour before the process is made. After
 * that the manager's ticks interpolate and write alpha, and the end value is written on
 * termination.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProcessTestSupport.h"
#include "core/process/FadeInProcess.h"
#include "core/process/FadeOutProcess.h"
#include "host/Image.h"

using namespace Kestrel::Core::Runtime::Process;
using host::Color;
using ProcessTests::Marker;
using ProcessTests::ProcessFixture;

namespace {
struct FadeProcessTest : ProcessFixture {
    // The image sits on the base fixture's target object, which exists by the time this member is
    // initialised because bases are constructed first.
    host::Image& image = target.Add<host::Image>();
    host::Ref<host::Graphic> Graphic() { return host::Ref<host::Graphic>(&image); }
};
}  // namespace

TEST_F(FadeProcessTest, ConstructorsPickStartAndEnd) {
    using Make = std::function<std::shared_ptr<InterpolateProcess>(host::Ref<host::Graphic>)>;
    struct Case {
        std::string name;
        Make make;
        float start, end;
    };
    // The argument types choose the meaning. A bool in third place asks for the current alpha as
    // start, a float there is the end. With four arguments, two floats are start and end, while a
    // float and a bool are the end and the current-alpha switch.
    const std::vector<Case> cases = {
        {"in", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g); }, 1.0f, 0.0f},
        {"in from current", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g, true); }, 0.8f, 0.0f},
        {"in not from current", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g, false); }, 1.0f, 0.0f},
        {"in to", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.3f); }, 1.0f, 0.3f},
        {"in from to", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.2f, 0.6f); }, 0.2f, 0.6f},
        {"in current to", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.3f, true); }, 0.8f, 0.3f},
        {"in default to", [](auto g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.3f, false); }, 1.0f, 0.3f},
        {"out", [](auto g) { return std::make_shared<FadeOutProcess>(1.0f, g); }, 0.0f, 1.0f},
        {"out from current", [](auto g) { return std::make_shared<FadeOutProcess>(1.0f, g, true); }, 0.8f, 1.0f},
        {"out to", [](auto g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.5f); }, 0.0f, 0.5f},
        {"out from to", [](auto g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.6f, 0.2f); }, 0.6f, 0.2f},
        {"out current to", [](auto g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.3f, true); }, 0.8f, 0.3f},
        {"out default to", [](auto g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.5f, false); }, 0.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the previous fade left its end value in alpha. The 0.8
        // differs from both defaults, so a start taken from the image can't be mistaken for one of
        // them.
        image.color = Color(0.1f, 0.2f, 0.3f, 0.8f);
        auto p = c.make(Graphic());
        EXPECT_FLOAT_EQ(p->CurrentValue(), c.start);
        manager.LaunchProcess(p);
        manager.UpdateProcesses(0.25f);
        // A quarter of the one-second fade: from 0.2 to 0.6 gives 0.3, from 0.8 to 0.3 gives
        // 0.675. Red and blue must come through untouched, as a fade changes alpha alone.
        EXPECT_NEAR(image.color.a, c.start + 0.25f * (c.end - c.start), 1e-6f);
        EXPECT_EQ(image.color.r, 0.1f);
        EXPECT_EQ(image.color.b, 0.3f);
        // Total time is now 1.25 s. Progress must stop at the end value instead of running a
        // quarter past it.
        manager.UpdateProcesses(1.0f);
        EXPECT_FLOAT_EQ(image.color.a, c.end);
        EXPECT_TRUE(manager.Processes().empty());
    }
}

TEST_F(FadeProcessTest, HalfSecondFadeInWithTicksOfPointTwo) {
    manager.LaunchProcess(std::make_shared<FadeInProcess>(0.5f, Graphic()));
    std::vector<float> alphas;
    for (int i = 0; i < 3; ++i) {
        manager.UpdateProcesses(0.2f);
        alphas.push_back(image.color.a);
    }
    // 0.2 of 0.5 s leaves 0.6 and 0.4 leaves 0.2. The third tick passes the duration, so the exact
    // 0 is written rather than a computed value, and the comparison can be exact too.
    EXPECT_NEAR(alphas[0], 0.6f, 1e-6f);
    EXPECT_NEAR(alphas[1], 0.2f, 1e-6f);
    EXPECT_EQ(alphas[2], 0.0f);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(FadeProcessTest, GoneGraphicIsReportedAndCancelsTheFade) {
    auto& obj = host.CreateObject("doomed");
    host::Ref<host::Graphic> graphic(&obj.Add<host::Image>());
    host.Destroy(obj);
    host::LogCapture log;
    // Asking for the current alpha of a destroyed graphic logs an error and falls back to the
    // default start, 0 here.
    auto p = std::make_shared<FadeOutProcess>(1.0f, graphic, 0.5f, true);
    auto next = std::make_shared<Marker>();
    p->Attach(next);
    EXPECT_EQ(p->CurrentValue(), 0.0f);
    manager.LaunchProcess(p);
    // The first pass cancels the fade and drops it. The second shows that the error and the cancel
    // line aren't repeated, and the chained marker must not have begun.
    Passes(2, 0.25f);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{
                              "error: FadeOutProcess: the UI graphic is gone; fading from its default alpha",
                              "error: FadeOutProcess: the UI graphic is gone; the fade is cancelled",
                              "info: count down Cancel"}));
    EXPECT_EQ(next->begins, 0);
    EXPECT_TRUE(manager.Processes().empty());
}
