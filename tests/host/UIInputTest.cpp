#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Graphic.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Pointer.h"
#include "host/RaycastFilter.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "host/UISystem.h"

using namespace host;

namespace {

// Lets the pointer through inside a hole, the way a tutorial mask does.
class HoleFilter : public Component, public RaycastFilter {
    HOST_COMPONENT(HoleFilter)
public:
    Rect hole;
    // False drops only the graphic carrying this filter; the search goes on to whatever is drawn
    // below it.
    bool IsRaycastLocationValid(const Vec2& p, const Camera*) const override { return !hole.Contains(p); }
};

// A custom-mesh graphic: one triangle, counting its rebuilds.
class Triangle : public Graphic {
    HOST_COMPONENT(Triangle)
public:
    int populated = 0;

protected:
    void OnPopulateMesh(MeshBuilder& m) override {
        ++populated;
        // The colour is copied into the vertices, so a change to it reaches the mesh only at the
        // next rebuild.
        const Color32 c = Color32::From(color);
        m.AddVertex({0, 0, 0}, c);
        m.AddVertex({10, 0, 0}, c);
        m.AddVertex({0, 10, 0}, c);
        m.AddTriangle(0, 1, 2);
    }
};

struct UIFixture : ::testing::Test {
    Host h;
    // Members initialise in declaration order, so h must stay above this reference, which is
    // created from it.
    Canvas& canvas = Canvas::Create(h, "Canvas");
    void SetUp() override {
        canvas.SetPixelSize({800, 600});
        canvas.Refresh();
    }
    // A pixel rectangle (lower-left anchored) with an image, on the given parent.
    Image& Box(const char* name, Rect px, Transform* parent = nullptr) {
        SceneObject& o = h.CreateObject(name, parent ? parent : &canvas.GetTransform());
        UIRect& r = o.Add<UIRect>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta(px.Size());
        // The position places the pivot, here the lower-left corner, in canvas pixels even when
        // the box has another parent.
        r.SetPosition({px.x, px.y, 0});
        return o.Add<Image>();
    }
    std::string Hit(Vec2 p) {
        Graphic* g = h.GetSystem<UISystem>().Raycast(p);
        return g ? g->Name() : "";
    }
    // Each half gets its own frame, so the press is handled before the release arrives. The two
    // points may differ, with no move fed between them.
    void Tap(Vec2 down, Vec2 up) {
        Pointer::FeedDown(down);
        h.RunFrame(0.016f);
        Pointer::FeedUp(up);
        h.RunFrame(0.016f);
    }
};

TEST_F(UIFixture, TheTopmostRaycastTargetTakesThePointer) {
    Image& back = Box("back", {0, 0, 400, 400});
    Image& front = Box("front", {200, 200, 400, 400});
    Box("child", {250, 250, 50, 50}, &back.GetTransform());  // under front: its parent is drawn first
    EXPECT_EQ(Hit({100, 100}), "back");
    EXPECT_EQ(Hit({300, 300}), "front");
    EXPECT_EQ(Hit({260, 260}), "front");
    EXPECT_EQ(Hit({700, 100}), "");

    std::vector<Graphic*> all;
    h.GetSystem<UISystem>().RaycastAll({260, 260}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Name(), "front");
    EXPECT_EQ(all[1]->Name(), "child");
    EXPECT_EQ(all[2]->Name(), "back");

    front.raycastTarget = false;
    EXPECT_EQ(Hit({260, 260}), "child");
    front.raycastTarget = true;
    front.Owner().SetActive(false);
    EXPECT_EQ(Hit({350, 350}), "back");
    front.Owner().SetActive(true);

    // A filter on front lets the pointer through its hole to what lies beneath.
    front.Owner().Add<HoleFilter>().hole = {250, 250, 100, 100};
    EXPECT_EQ(Hit({260, 260}), "child");
    EXPECT_EQ(Hit({380, 380}), "front");

    // Reordering siblings reorders the hits; a canvas sorted later is above everything on this one.
    back.GetTransform().SetAsLastSibling();
    EXPECT_EQ(Hit({380, 380}), "back");
    Canvas& overlay = Canvas::Create(h, "Overlay");
    overlay.SetPixelSize({800, 600});
    overlay.sortingOrder = 1;
    overlay.Refresh();
    Box("cursor", {370, 370, 20, 20}, &overlay.GetTransform());
    EXPECT_EQ(Hit({380, 380}), "cursor");

    // Of two graphics on one object, the later component is on top.
    Triangle& second = front.Owner().Add<Triangle>();
    h.GetSystem<UISystem>().RaycastAll({500, 500}, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &second);
    EXPECT_EQ(all[1], &front);
}

TEST_F(UIFixture, ATapReachesTheButtonUnderBothPressAndReleaseInSubscriptionOrder) {
    Image& play = Box("play", {100, 100, 200, 80});
    auto& button = play.Owner().Add<Button>();
    SceneObject& label = h.CreateObject("label", &play.GetTransform());
    label.Add<UIRect>().SetSizeDelta({200, 80});
    label.Add<TextLabel>().text = "∞";
    Image& icon = Box("icon", {110, 110, 20, 20}, &play.GetTransform());  // a raycast target inside the button
    std::vector<int> calls;
    button.onTap.Subscribe([&] { calls.push_back(1); });
    button.onTap.Subscribe([&] { calls.push_back(2); });

    Tap({200, 140}, {210, 150});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    Tap({115, 115}, {200, 140});  // pressed on the icon: the tap goes to the button above it
    // A completed tap adds two entries, one per subscriber, so four means that two taps have
    // arrived.
    EXPECT_EQ(calls.size(), 4u);
    Tap({200, 140}, {700, 500});  // released off the button
    Tap({700, 500}, {200, 140});  // pressed off the button
    EXPECT_EQ(calls.size(), 4u);
    button.interactable = false;
    Tap({200, 140}, {200, 140});
    EXPECT_EQ(calls.size(), 4u);
    // These are the UTF-8 bytes of the character assigned above, so the source literal must be
    // compiled as UTF-8.
    EXPECT_EQ(label.Get<TextLabel>()->text, "\xE2\x88\x9E");
    (void)icon;
}

TEST_F(UIFixture, ThePointerIsOverTheUIOnlyAboveARaycastTarget) {
    Box("panel", {0, 0, 100, 100});
    Pointer::FeedMove({50, 50});
    h.RunFrame(0.016f);
    EXPECT_TRUE(UISystem::PointerOverUI());
    Pointer::FeedMove({500, 500});
    h.RunFrame(0.016f);
    EXPECT_FALSE(UISystem::PointerOverUI());
}

TEST_F(UIFixture, ACustomMeshIsRebuiltOnlyWhenMarkedDirtyOrResized) {
    SceneObject& o = h.CreateObject("tri", &canvas.GetTransform());
    UIRect& r = o.Add<UIRect>();
    Triangle& t = o.Add<Triangle>();
    t.color = Color(1, 0, 0, 0.5f);
    h.RunFrame(0.016f);
    EXPECT_EQ(t.populated, 1);
    ASSERT_EQ(t.Mesh().VertexCount(), 3u);
    // Half alpha is 127.5 on the byte scale and is rounded up to 128.
    EXPECT_EQ(t.Mesh().Vertices()[0].color, (Color32{255, 0, 0, 128}));
    h.RunFrame(0.016f);
    EXPECT_EQ(t.populated, 1);
    t.SetAllDirty();
    h.RunFrame(0.016f);
    EXPECT_EQ(t.populated, 2);
    // A new size alone forces a rebuild, even though this triangle's vertices ignore the
    // rectangle.
    r.SetSizeDelta({50, 50});
    h.RunFrame(0.016f);
    EXPECT_EQ(t.populated, 3);
    // Still one triangle after three rebuilds: the mesh is emptied each time rather than appended
    // to.
    EXPECT_EQ(t.Mesh().TriangleCount(), 1u);
}

}  // namespace
