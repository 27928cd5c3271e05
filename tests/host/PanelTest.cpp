/*
 * Plays Panel through its shows and hides frame by frame, then checks how PanelManager keeps a
 * backdrop under the topmost popup. PanelFixture::Make builds a panel on a shared canvas and sends
 * its four signals to events, so a test can compare the exact sequence with the panel's state and
 * its object's switch. Frames advances the host in steps of 0.1, which makes a full show three
 * frames and a full hide two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Panel.h"
#include "host/PanelManager.h"
#include "host/UIRect.h"

using namespace host;

namespace {

struct PanelFixture : ::testing::Test {
    Host h;
    // Must stay declared after h, because members are initialised in declaration order and this
    // one is built from it.
    Canvas& canvas = Canvas::Create(h, "Canvas");
    std::vector<std::string> events;
    Panel& Make(const char* name, bool popup = false, bool startHidden = true) {
        SceneObject& o = h.CreateObject(name, &canvas.GetTransform());
        o.Add<UIRect>();
        Panel& p = o.Add<Panel>();
        p.isPopup = popup;
        p.startHidden = startHidden;
        p.showDuration = 0.3f;
        p.hideDuration = 0.2f;
        // The handlers keep the name pointer, not a copy of its text, so callers must pass a
        // string that outlives the panel, such as a literal.
        p.onShowStarted.Subscribe([this, name] { events.push_back(std::string(name) + " showing"); });
        p.onShown.Subscribe([this, name] { events.push_back(std::string(name) + " shown"); });
        p.onHideStarted.Subscribe([this, name] { events.push_back(std::string(name) + " hiding"); });
        p.onHidden.Subscribe([this, name] { events.push_back(std::string(name) + " hidden"); });
        // Comes after the subscriptions, yet the event lists below start with "showing": they rely
        // on this call raising no signal.
        if (startHidden) p.HideAtOnce();
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) h.RunFrame(0.1f);
    }
};

TEST_F(PanelFixture, ShowAndHideAnimateOverTimeThroughTheirStates) {
    Panel& p = Make("home");
    EXPECT_FALSE(p.Owner().ActiveSelf());
    EXPECT_FALSE(p.IsVisible());

    p.Show();
    EXPECT_TRUE(p.IsVisible());
    EXPECT_TRUE(p.Owner().ActiveSelf());
    EXPECT_EQ(p.CurrentState(), Panel::State::Showing);
    EXPECT_EQ(p.alpha, 0.0f);  // not instantly
    Frames(2);
    // Two frames make 0.2 of the 0.3 the show takes, so it is still under way.
    EXPECT_EQ(p.CurrentState(), Panel::State::Showing);
    EXPECT_GT(p.alpha, 0.0f);
    Frames(1);
    EXPECT_EQ(p.CurrentState(), Panel::State::Shown);
    EXPECT_EQ(p.alpha, 1.0f);
    EXPECT_EQ(p.GetTransform().LocalScale(), Vec3(1.0f));
    p.Show();  // already shown: nothing

    p.Hide();
    EXPECT_FALSE(p.IsVisible());
    EXPECT_EQ(p.CurrentState(), Panel::State::Hiding);
    EXPECT_TRUE(p.Owner().ActiveSelf());  // still on screen while it animates out
    Frames(2);
    EXPECT_EQ(p.CurrentState(), Panel::State::Hidden);
    EXPECT_FALSE(p.Owner().ActiveSelf());
    // Each signal appears once; the Show on the panel already shown added nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"home showing", "home shown", "home hiding", "home hidden"}));
}

TEST_F(PanelFixture, TurningBackMidAnimationNeverReportsTheAbandonedEnd) {
    Panel& p = Make("end");
    p.Show();
    Frames(1);
    p.Hide();
    Frames(5);
    EXPECT_EQ(p.CurrentState(), Panel::State::Hidden);
    // The show was left after 0.1 of 0.3, so "end shown" must be missing even though five frames
    // have passed since.
    EXPECT_EQ(events, (std::vector<std::string>{"end showing", "end hiding", "end hidden"}));
    p.Show();
    p.Hide();
    p.Show();
    Frames(5);
    EXPECT_EQ(p.CurrentState(), Panel::State::Shown);
    EXPECT_TRUE(p.Owner().ActiveSelf());
    EXPECT_EQ(events.back(), "end shown");
}

TEST_F(PanelFixture, TheBackdropSitsUnderTheTopmostPopup) {
    Panel& screen = Make("screen", false, false);
    Panel& backdrop = Make("backdrop");
    Panel& first = Make("first", true);
    Panel& second = Make("second", true);
    PanelManager::Current().SetupBackgroundQueue(backdrop, canvas.GetTransform());
    // The backdrop is right when its sibling index is one below the popup's, with nothing between
    // them.
    auto index = [](Panel& p) { return p.GetTransform().SiblingIndex(); };

    first.Show();
    EXPECT_TRUE(backdrop.IsVisible());
    EXPECT_EQ(index(backdrop) + 1, index(first));
    second.Show();
    EXPECT_EQ(index(backdrop) + 1, index(second));
    EXPECT_EQ(PanelManager::Current().TopPopup(), &second);
    Frames(5);
    second.Hide();
    // Checked before any frame runs: the backdrop moves down as soon as Hide is called, while
    // second is still animating out.
    EXPECT_EQ(index(backdrop) + 1, index(first));
    EXPECT_TRUE(backdrop.IsVisible());
    first.Hide();
    EXPECT_FALSE(backdrop.IsVisible());
    Frames(5);
    EXPECT_FALSE(backdrop.Owner().ActiveSelf());
    EXPECT_TRUE(screen.IsVisible());  // not a pop-up: untouched
    EXPECT_EQ(PanelManager::Current().TopPopup(), nullptr);
}

TEST_F(PanelFixture, ADestroyedPopupTakesTheBackdropWithIt) {
    Panel& backdrop = Make("backdrop");
    Panel& popup = Make("popup", true);
    PanelManager::Current().SetupBackgroundQueue(backdrop, canvas.GetTransform());
    popup.Show();
    // The popup goes without a Hide, so the manager has to drop it and put the backdrop away by
    // itself.
    h.Destroy(popup.Owner());
    Frames(5);
    EXPECT_EQ(PanelManager::Current().TopPopup(), nullptr);
    EXPECT_FALSE(backdrop.IsVisible());
    EXPECT_FALSE(backdrop.Owner().ActiveSelf());
}

}  // namespace
