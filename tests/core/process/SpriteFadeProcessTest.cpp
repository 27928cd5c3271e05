/*
 * Fades a sprite's alpha to a given value after a delay and checks what is written, when
 * completion is reported and what a vanished renderer does. SetInfo takes the starting alpha from
 * the sprite, so it needs the renderer alive and coloured beforehand. The launched process then
 * waits out the delay, interpolates with each tick, and calls the completion function on a normal
 * end.
 */
#include <memory>
#include <string>
#include <vector>

#include "ProcessTestSupport.h"
#include "core/process/SpriteFadeProcess.h"

using namespace Kestrel::Core::Runtime::Process;
using host::Color;
using ProcessTests::Marker;
using ProcessTests::ProcessFixture;

using SpriteFadeProcessTest = ProcessFixture;

TEST_F(SpriteFadeProcessTest, FadesFromTheCurrentAlphaAfterTheDelayAndShowsTheSpriteUntinted) {
    auto& sprite = target.Add<host::SpriteRenderer>();
    sprite.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    auto p = std::make_shared<SpriteFadeProcess>();
    int completed = 0;
    p->SetInfo(host::Ref<host::SpriteRenderer>(&sprite), 0.0f, 2.0f, 1.0f, [&] { ++completed; });
    manager.LaunchProcess(p);
    // 1.2 s have passed, 0.2 more than the delay. The excess is dropped, so the next tick of 1 s
    // is exactly half of the two-second fade and takes alpha from 0.8 to 0.4; carried over, it
    // would give 0.32.
    Passes(3, 0.4f);  // the delay ends in the third tick, writing nothing
    EXPECT_EQ(sprite.color, Color(0.2f, 0.4f, 0.6f, 0.8f));
    Passes(1, 1.0f);  // half-way
    // The first write also replaces the tint with white, which means the original colour isn't
    // there to return to after the fade.
    EXPECT_EQ(sprite.color.r, 1.0f);
    EXPECT_EQ(sprite.color.g, 1.0f);
    EXPECT_EQ(sprite.color.b, 1.0f);
    EXPECT_NEAR(sprite.color.a, 0.4f, 1e-6f);
    EXPECT_EQ(completed, 0);
    Passes(1, 1.5f);
    EXPECT_EQ(sprite.color, Color(1, 1, 1, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(SpriteFadeProcessTest, GoneRendererCancelsWithoutCompletionOrChain) {
    struct Case {
        std::string name;
        bool goneBeforeSetInfo;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"destroyed mid-run", false, {"info: count down Cancel"}},
        {"gone before SetInfo",
         true,
         {"error: SpriteFadeProcess.SetInfo: the sprite renderer is gone; fading from opaque", "info: count down Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& obj = host.CreateObject("doomed");
        host::Ref<host::SpriteRenderer> sprite(&obj.Add<host::SpriteRenderer>());
        auto p = std::make_shared<SpriteFadeProcess>();
        auto next = std::make_shared<Marker>();
        int completed = 0;
        // Opened before the object may be destroyed and before SetInfo, because the second case
        // logs its error from SetInfo itself.
        host::LogCapture log;
        if (c.goneBeforeSetInfo) host.Destroy(obj);
        p->SetInfo(sprite, 0.0f, 1.0f, 0.0f, [&] { ++completed; });
        p->Attach(next);
        manager.LaunchProcess(p);
        // In the first case this tick fades normally, and the loss is noticed in the one after the
        // destruction. In the second there is no renderer from the start. Either way one cancel
        // line is logged and neither the completion function nor the marker runs.
        Passes(1, 0.25f);
        if (!c.goneBeforeSetInfo) host.Destroy(obj);
        Passes(2, 0.25f);
        EXPECT_EQ(Texts(log), c.log);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(next->begins, 0);
        EXPECT_TRUE(manager.Processes().empty());
    }
}
