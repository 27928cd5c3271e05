// The screens laid out on every screen shape from 9:21 portrait to 21:9 landscape, with and without a
// phone's insets: every element inside the safe area, and no two of a screen's elements on each other.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "host/Json.h"
#include "host/Screen.h"
#include "ui/InGamePanel.h"
#include "ui/ScreensLayout.h"

namespace {

struct Named {
    std::string name;
    host::Rect rect;
};

// Lays the real screens out at a chosen screen size and compares the pixel rectangles of their
// elements with the safe area and with each other.
struct ScreensFitTest : ScreensFixture {
    void TearDown() override {
        // Size and insets are static state of Screen, so they would otherwise carry over into
        // later tests.
        host::Screen::Reset();
        ScreensFixture::TearDown();
    }
    // The size the interface is designed for comes from the shipped render.json, so the test
    // follows the data when it changes.
    static host::Vec2 Reference() {
        std::string error;
        auto render = host::Json::ReadFile(std::string(GK_DATA_DIR) + "/render.json", &error);
        EXPECT_TRUE(render) << error;
        const auto& r = (*render)["ui"]["reference_size"];
        return {r[0].get<float>(), r[1].get<float>()};
    }
    // Size and insets come first because the scale is worked out from the safe area they leave:
    // 720x1280 with the portrait insets leaves 720x1100. The frames afterwards let the layout take
    // up the new scale.
    void Fit(int w, int h, const float insets[4]) {
        host::Screen::SetSize(w, h);
        host::Screen::SetSafeInsets(insets[0], insets[1], insets[2], insets[3]);
        host::Canvas* canvas = ui->Owner().Get<host::Canvas>();
        canvas->UseScreenSize();
        canvas->scaleFactor = LimitingScale(host::Screen::SafeArea().Size(), Reference());
        Frames(2);
    }
    // The visible children of a frame, each as one element; a group named in expand stands for its children.
    static void Collect(host::Transform& frame, std::vector<Named>& out, std::string_view expand = {}) {
        for (host::Transform* child : frame.Children()) {
            const host::SceneObject& o = child->Owner();
            // GuideField is left out, so it may lie over other elements without failing the
            // overlap check.
            if (!o.ActiveInHierarchy() || o.Name() == "GuideField") continue;
            if (o.Name() == expand) {
                // The name to expand is not passed down, so a group is opened one level deep and
                // its children count as whole elements.
                Collect(*child, out);
                continue;
            }
            out.push_back({o.Name(), o.Get<host::UIRect>()->PixelRect()});
        }
    }
    // Looks at direct children only. A missing name is recorded as a failure and the object's own
    // transform is returned, so the run goes on to the other shapes.
    static host::Transform& Find(host::SceneObject& o, std::string_view name) {
        for (host::Transform* c : o.GetTransform().Children())
            if (c->Owner().Name() == name) return *c;
        ADD_FAILURE() << o.Name() << " has no " << name;
        return o.GetTransform();
    }
    static void ExpectLaidOut(const std::vector<Named>& elements, const std::string& where) {
        const host::Rect safe = host::Screen::SafeArea();
        // Half a pixel of slack, so that rounding in the layout does not count as leaving the area
        // or overlapping.
        constexpr float e = 0.5f;
        for (const auto& [name, r] : elements) {
            EXPECT_TRUE(r.x >= safe.x - e && r.y >= safe.y - e && r.x + r.width <= safe.x + safe.width + e &&
                        r.y + r.height <= safe.y + safe.height + e)
                << where << ": " << name << " leaves the safe area";
        }
        // Starting j after i compares each pair once and no element with itself: ten elements give
        // 45 pairs.
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const host::Rect &a = elements[i].rect, &b = elements[j].rect;
                // Two rectangles are apart when one lies wholly to the left, right, below or above
                // the other; one such gap is enough.
                const bool apart = a.x + a.width <= b.x + e || b.x + b.width <= a.x + e || a.y + a.height <= b.y + e ||
                                   b.y + b.height <= a.y + e;
                EXPECT_TRUE(apart) << where << ": " << elements[i].name << " overlaps " << elements[j].name;
            }
    }
};

TEST_F(ScreensFitTest, EveryScreenFitsEveryShapeInsideTheSafeArea) {
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}, {1080, 2520}, {1080, 1440}, {1000, 1000},
                                         {1280, 720}, {2400, 1080}, {2520, 1080}, {640, 360}};
    const float none[4] = {0, 0, 0, 0}, portraitPhone[4] = {0, 110, 0, 70}, landscapePhone[4] = {110, 0, 110, 50};
    for (auto [w, h] : sizes)
        for (const float* insets : {none, w < h ? portraitPhone : landscapePhone}) {
            // Compares the array's address, not its numbers, to tell which of the two inset sets
            // is in use.
            const std::string where = std::to_string(w) + "x" + std::to_string(h) + (insets == none ? "" : " with insets");
            Fit(w, h, insets);
            std::vector<Named> home;
            Collect(Find(ui->HomePanel->Owner(), "Safe"), home);
            ExpectLaidOut(home, where + " home");

            ui->InGamePanel->SetInfor();
            ui->InGamePanel->ChangedHP(100, 60);  // the gate's bar shows from the first hit
            Settle();
            std::vector<Named> hud;
            // The weapon bar is opened so that its weapons are checked against each other; taken
            // whole, it would hide overlaps inside it.
            Collect(Find(ui->InGamePanel->Owner(), "Safe"), hud, "WeaponBar");
            Collect(Find(ui->InGamePanel->Owner(), "SafeControls"), hud);
            // Guards against a passing check on an incomplete screen, since hidden elements are
            // skipped by Collect.
            EXPECT_EQ(hud.size(), 10u) << where;  // gate bar, two lines of text, four weapons, three buttons
            ExpectLaidOut(hud, where + " in-game");

            for (bool win : {true, false}) {
                ui->EndGamePanel->EndGame(win);
                Settle();
                std::vector<Named> end;
                Collect(Find(ui->EndGamePanel->Owner(), "Safe"), end);
                // The first collected child is the panel and the rest are buttons. They are
                // checked separately, so a button placed on the panel does not count as an
                // overlap.
                ExpectLaidOut({end.begin(), end.begin() + 1}, where + " end panel");  // the panel itself
                ExpectLaidOut({end.begin() + 1, end.end()}, where + " end buttons");
            }
            // Closes the end panel, so the next shape starts without it.
            ui->EndGamePanel->Hide();
            Settle();
        }
}

}  // namespace
