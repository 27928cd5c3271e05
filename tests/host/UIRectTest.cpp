/*
 * Checks how rectangles anchored in an 800 x 600 canvas turn into pixels, how screen points map
 * back into them, and which changes a frame's layout pass picks up. The fixture makes the canvas
 * and its Add helpers hang rectangles in it; tests then change a rectangle or the canvas and
 * compare pixel rectangles, local points or anchored positions with values worked out by hand.
 * Canvas size and scale changes take effect at the next layout, so a Refresh or a RunFrame comes
 * between such a change and its check. A parameterised test runs one invariant over many kinds of
 * change.
 */
#include <gtest/gtest.h>

#include "host/Canvas.h"
#include <functional>
#include <vector>

#include "host/Host.h"
#include "host/Image.h"
#include "host/Tweens.h"
#include "host/UIRect.h"

using namespace host;

namespace {

// An 800 x 600 pixel canvas and helpers to hang rectangles in it.
struct CanvasFixture : ::testing::Test {
    // Declared before canvas, because members are initialised in order of declaration and the
    // canvas is created in this host.
    Host h;
    Canvas& canvas = Canvas::Create(h, "Canvas");
    void SetUp() override {
        canvas.SetPixelSize({800, 600});
        canvas.Refresh();
    }
    // Anchors are fractions of the parent's size, while anchored and size are in canvas units. The
    // pivot is the point of the rectangle that anchored places relative to the anchors; where the
    // anchors are apart, size is added to the span between them.
    UIRect& Add(const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchored,
                Vec2 size) {
        SceneObject& o = h.CreateObject(name, &parent);
        UIRect& r = o.Add<UIRect>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(anchored);
        return r;
    }
    UIRect& Add(const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchored, Vec2 size) {
        return Add(name, canvas.GetTransform(), anchorMin, anchorMax, pivot, anchored, size);
    }
};

void ExpectRect(const Rect& r, float x, float y, float w, float hgt) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, hgt, 1e-3f);
}

TEST_F(CanvasFixture, AnchorsPivotsAndOffsetsPlaceRectanglesInPixels) {
    ExpectRect(canvas.Owner().Get<UIRect>()->PixelRect(), 0, 0, 800, 600);
    ExpectRect(Add("lowerLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}).PixelRect(), 10, 20, 100, 50);
    // The pivot lands on the canvas's centre at (400, 300), and half of 100 x 50 is taken off:
    // (350, 275).
    ExpectRect(Add("centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}).PixelRect(), 350, 275,
               100, 50);
    // The upper-right corner is the pivot, 10 in from (800, 600), so the lower-left one is at 790
    // - 100 = 690 and 590 - 50 = 540.
    ExpectRect(Add("upperRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}).PixelRect(), 690, 540, 100, 50);
    UIRect& stretch = Add("stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With the anchors on the canvas's corners, the offsets are margins: 800 - 10 - 30 = 760 wide
    // and 600 - 20 - 40 = 540 high. The size delta is the upper offset less the lower one, (-30 -
    // 10, -40 - 20).
    stretch.SetOffsetMin({10, 20});
    stretch.SetOffsetMax({-30, -40});
    ExpectRect(stretch.PixelRect(), 10, 20, 760, 540);
    EXPECT_EQ(stretch.OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(stretch.OffsetMax(), Vec2(-30, -40));
    EXPECT_EQ(stretch.SizeDelta(), Vec2(-40, -60));
}

TEST_F(CanvasFixture, ScreenPointsConvertToLocalPointsWhateverTheAnchorsAndPivot) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored, size, screen, local;
    };
    // Local points are measured from the pivot, not from a corner. In the third case the pivot is
    // at (790, 590), so the screen point (700, 560) gives (-90, -30); in the fourth it is the
    // canvas's centre, so (10, 10) gives (-390, -290).
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {15, 25}, {5, 5}},
        {{0, 0}, {0, 0}, {1, 1}, {110, 70}, {100, 50}, {105, 65}, {-5, -5}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {700, 560}, {-90, -30}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {-390, -290}},
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 40}, {400, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        UIRect& r = Add("r", c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
        // Starts far from each expected value, so a conversion that returned true without writing
        // its result would fail.
        Vec2 local(-1e9f);
        ASSERT_TRUE(UIRect::ScreenPointToLocalPoint(r, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
}

TEST_F(CanvasFixture, ScaleFactorNestingAndRotationAreHonoured) {
    canvas.scaleFactor = 2;
    canvas.Refresh();
    UIRect& panel = Add("panel", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    ExpectRect(panel.PixelRect(), 20, 40, 200, 100);
    Vec2 local;
    // The point is 20 pixels right of and above the panel's corner at (20, 40), which is 10 units
    // at a scale of 2.
    ASSERT_TRUE(UIRect::ScreenPointToLocalPoint(panel, {40, 60}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);

    // A child at its parent's upper-right corner, turned a quarter about the screen's normal.
    UIRect& child = Add("child", panel.GetTransform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 10});
    child.GetTransform().SetLocalEulerDegrees({0, 0, 90});
    ASSERT_TRUE(UIRect::ScreenPointToLocalPoint(child, {220, 140 + 10}, nullptr, local));
    EXPECT_NEAR(std::abs(local.x), 5, 1e-3f);  // 10 px above the pivot is 5 units along the turned x axis
    EXPECT_NEAR(local.y, 0, 1e-3f);

    // Seen edge-on the conversion fails and leaves the point alone.
    child.GetTransform().SetLocalEulerDegrees({0, 90, 0});
    // A marker value to show that the failed call writes nothing.
    local = Vec2(7, 7);
    EXPECT_FALSE(UIRect::ScreenPointToLocalPoint(child, {220, 140}, nullptr, local));
    EXPECT_EQ(local, Vec2(7, 7));
}

TEST_F(CanvasFixture, AParentThatChangesSizeCarriesItsChildrenAtTheNextLayout) {
    UIRect& corner = Add("corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    UIRect& stretch = Add("stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    canvas.SetPixelSize({1000, 500});
    canvas.Refresh();
    // The corner box keeps its 10 unit margins from the new size: 1000 - 10 - 100 = 890 and 500 -
    // 10 - 50 = 440.
    ExpectRect(corner.PixelRect(), 890, 440, 100, 50);
    ExpectRect(stretch.PixelRect(), 0, 0, 1000, 500);
    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-10, -10));
}

TEST_F(CanvasFixture, MovingTheTransformMovesTheAnchoredPosition) {
    UIRect& r = Add("r", {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {20, 20});
    // The anchors are at the canvas's lower-left corner and the scale is 1, so the pivot's world
    // position and its anchored position are the same numbers.
    r.SetPosition({300, 200, 0});
    EXPECT_EQ(r.AnchoredPosition(), Vec2(300, 200));
    Tweens::Move(r.GetTransform(), {100, 100, 0}, 0.5f);
    // One frame as long as the tween finishes it, so the end position can be compared exactly.
    h.RunFrame(0.5f);
    EXPECT_EQ(r.AnchoredPosition(), Vec2(100, 100));
    r.SetAnchoredPosition3D({1, 2, 3});
    EXPECT_EQ(r.AnchoredPosition3D(), Vec3(1, 2, 3));
    EXPECT_EQ(r.GetTransform().LocalPosition(), Vec3(1 - 400, 2 - 300, 3));  // from the canvas's centre
}

TEST_F(CanvasFixture, CopyingOneRectanglesLayoutOntoAnotherCoversTheSamePixels) {
    // The guide mask's way of laying its area over a target held elsewhere in the tree.
    UIRect& holder = Add("holder", {0, 0}, {0, 0}, {0, 0}, {100, 80}, {300, 200});
    // Anchored at the middle of the holder's top edge, (250, 280) in pixels. The offset puts the
    // pivot at (270, 250), and with the pivot at the top middle the rectangle runs from (230, 210)
    // to (310, 250).
    UIRect& target = Add("target", holder.GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {20, -30}, {80, 40});
    UIRect& mask = Add("mask", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UIRect& area = Add("area", mask.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // The copied anchors now refer to the mask, which fills the canvas, so the copied anchored
    // position alone would put the pivot at (420, 570). The later SetPosition is what brings it
    // onto the target's pivot.
    area.SetAnchorMax(target.AnchorMax());
    area.SetAnchorMin(target.AnchorMin());
    area.SetAnchoredPosition(target.AnchoredPosition());
    area.SetAnchoredPosition3D(target.AnchoredPosition3D());
    area.SetOffsetMax(target.OffsetMax());
    area.SetOffsetMin(target.OffsetMin());
    area.SetPivot(target.Pivot());
    const Vec3 p = target.Position();
    // Has to follow the anchor, offset and pivot copies, since it places the pivot in the world
    // whatever they left behind. The size is set after it and grows about the pivot, so the place
    // holds.
    area.SetPosition({p.x, p.y, 0});
    area.SetSizeDelta(target.SizeDelta());
    area.ForceUpdate();
    ExpectRect(area.PixelRect(), 100 + 150 + 20 - 40, 80 + 200 - 30 - 40, 80, 40);
    ExpectRect(target.PixelRect(), area.PixelRect().x, area.PixelRect().y, 80, 40);

    // Measured from the mask's pivot at the canvas's centre, (400, 300), hence the subtraction
    // from the pixel edges.
    const Bounds b = UIRect::RelativeBounds(mask.GetTransform(), area);
    EXPECT_NEAR(b.min.x, 230 - 400, 1e-3f);
    EXPECT_NEAR(b.min.y, 210 - 300, 1e-3f);
    EXPECT_NEAR(b.max.x, 310 - 400, 1e-3f);
    EXPECT_NEAR(b.max.y, 250 - 300, 1e-3f);
}

// The frame's pass lays out and rebuilds only what a change reaches. Whatever the change, after the
// frame a whole layout of the canvas moves nothing and no graphic has a rebuild left to do.
struct Change {
    // Becomes part of the test's name, so it must be unique and made of characters the test
    // framework accepts there, such as letters and digits.
    const char* name;
    // May run frames of its own to set up a state in steps; the test runs one more afterwards, and
    // that one is checked.
    std::function<void(CanvasFixture&, UIRect& panel, UIRect& box, UIRect& other)> apply;
};

class AfterAFrameNothingIsLeftToLayOut : public CanvasFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(AfterAFrameNothingIsLeftToLayOut, WhateverChanged) {
    // A panel stretched over the lower-left quarter, a box in its upper-right corner stretched across
    // its width, and another panel of a different size elsewhere; every one drawn.
    UIRect& panel = Add("panel", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    UIRect& box = Add("box", panel.GetTransform(), {0, 1}, {1, 1}, {1, 1}, {-5, -5}, {-10, 30});
    UIRect& other = Add("other", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {120, 70});
    for (UIRect* r : {&panel, &box, &other}) r->Owner().Add<Image>();
    // Settles the first layout and builds the meshes, so what the later frame does comes from the
    // change alone.
    h.RunFrame(0.016f);
    GetParam().apply(*this, panel, box, other);
    h.RunFrame(0.016f);

    // Gathered after the change, so rectangles and images it made or cloned are checked too.
    std::vector<UIRect*> rects;
    canvas.Owner().GetAllInChildren(rects, true);
    std::vector<Image*> images;
    canvas.Owner().GetAllInChildren(images);
    std::vector<Vec3> placed;
    std::vector<uint64_t> built;
    for (UIRect* r : rects) placed.push_back(r->GetTransform().LocalPosition());
    for (Image* i : images) built.push_back(i->RebuildCount());
    // The layout comes before the rebuilds, so a rectangle that it resized would also show up as
    // one more rebuild of its graphic. Positions are compared exactly, with no tolerance.
    canvas.Refresh();
    for (Image* i : images) i->RebuildIfDirty();
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i]->GetTransform().LocalPosition(), placed[i]) << rects[i]->Name();
    for (size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->RebuildCount(), built[i]) << images[i]->Name();
}

SceneObject& Hidden(UIRect& r) {
    // Deactivates before returning, and hands back the object so that the caller can show it again
    // later.
    r.Owner().SetActive(false);
    return r.Owner();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AfterAFrameNothingIsLeftToLayOut,
    ::testing::Values(
        Change{"ParentSize", [](CanvasFixture&, UIRect& p, UIRect&, UIRect&) { p.SetSizeDelta({40, -60}); }},
        Change{"ParentAnchors", [](CanvasFixture&, UIRect& p, UIRect&, UIRect&) { p.SetAnchorMax({0.9f, 0.6f}); }},
        Change{"ParentPivot", [](CanvasFixture&, UIRect& p, UIRect&, UIRect&) { p.SetPivot({0, 1}); }},
        Change{"ParentOffsets", [](CanvasFixture&, UIRect& p, UIRect&, UIRect&) { p.SetOffsetMin({30, 40}); }},
        Change{"PixelSize", [](CanvasFixture& f, UIRect&, UIRect&, UIRect&) { f.canvas.SetPixelSize({1280, 720}); }},
        Change{"ScaleFactor", [](CanvasFixture& f, UIRect&, UIRect&, UIRect&) { f.canvas.scaleFactor = 1.5f; }},
        Change{"MovedToAnotherParent",
               [](CanvasFixture&, UIRect&, UIRect& b, UIRect& o) { b.GetTransform().SetParent(&o.GetTransform(), false); }},
        Change{"MovedInFromOutsideTheCanvas",
               [](CanvasFixture& f, UIRect&, UIRect& b, UIRect&) {
                   SceneObject& loose = f.h.CreateObject("loose");
                   UIRect& r = loose.Add<UIRect>();
                   r.SetAnchorMax({1, 0.5f});  // stretched: a size of its own only inside a rectangle
                   r.SetSizeDelta({300, 300});
                   b.GetTransform().SetParent(&loose.GetTransform(), false);
                   // Frames run while the box hangs outside any canvas, and its anchors change
                   // between them. Work pending from that time must not be lost when the tree is
                   // moved in.
                   f.h.RunFrame(0.016f);
                   b.Owner().Get<UIRect>()->SetAnchorMin({0.5f, 0});
                   f.h.RunFrame(0.016f);
                   loose.GetTransform().SetParent(&f.canvas.GetTransform(), false);
               }},
        Change{"MadeUnderAParent",
               [](CanvasFixture& f, UIRect& p, UIRect&, UIRect&) {
                   // Made and then resized through its parent before any frame has laid it out:
                   // the panel becomes 400 x 300, so the new rectangle must end up 400 wide and 20
                   // high.
                   f.Add("new", p.GetTransform(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 20}).Owner().Add<Image>();
                   p.SetSizeDelta({0, 0});
               }},
        Change{"ClonedUnderAnotherParent",
               [](CanvasFixture& f, UIRect& p, UIRect&, UIRect& o) { f.h.Instantiate(p.Owner(), &o.GetTransform()); }},
        Change{"RectangleGivenToAHolderOfRectangles",
               [](CanvasFixture& f, UIRect&, UIRect& b, UIRect&) {
                   SceneObject& holder = f.h.CreateObject("holder", &f.canvas.GetTransform());
                   // The holder has no rectangle yet when the frame below runs. Giving it one
                   // changes what the box is laid out against, although nothing on the box itself
                   // is touched.
                   b.GetTransform().SetParent(&holder.GetTransform(), false);
                   f.h.RunFrame(0.016f);
                   UIRect& r = holder.Add<UIRect>();
                   r.SetAnchorMax({1, 1});
               }},
        Change{"ParentResizedWhileTheBoxIsHidden",
               [](CanvasFixture& f, UIRect& p, UIRect& b, UIRect&) {
                   SceneObject& o = Hidden(b);
                   // This frame and the one after the resize both pass with the box hidden, so its
                   // new width, 500 - 10 = 490, has to be worked out when it is shown.
                   f.h.RunFrame(0.016f);
                   p.SetSizeDelta({100, 100});
                   f.h.RunFrame(0.016f);
                   o.SetActive(true);
               }},
        Change{"ParentResizedWhileTheCanvasIsOff",
               [](CanvasFixture& f, UIRect& p, UIRect&, UIRect&) {
                   f.canvas.Owner().SetActive(false);
                   // The same with the whole canvas off: the resize falls between two frames in
                   // which the canvas is inactive, and must still be laid out in the frame after
                   // it returns.
                   f.h.RunFrame(0.016f);
                   p.SetSizeDelta({100, 100});
                   f.h.RunFrame(0.016f);
                   f.canvas.Owner().SetActive(true);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(CanvasFixture, AGraphicMarkedDirtyWhileHiddenIsRebuiltWhenShown) {
    UIRect& r = Add("r", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    Image& image = r.Owner().Add<Image>();
    h.RunFrame(0.016f);
    // Counts are compared with this one, taken after the first frame has built the mesh.
    const uint64_t built = image.RebuildCount();
    h.RunFrame(0.016f);
    EXPECT_EQ(image.RebuildCount(), built);  // nothing changed
    r.Owner().SetActive(false);
    image.color = Color(1, 0, 0, 1);
    image.SetAllDirty();
    h.RunFrame(0.016f);
    // A hidden graphic is not rebuilt, but its mark must survive the frame, or it would come back
    // with the old colour.
    EXPECT_EQ(image.RebuildCount(), built);
    r.Owner().SetActive(true);
    h.RunFrame(0.016f);
    // One rebuild, not one for each frame missed, and the vertex colour below shows that it used
    // the red set while hidden.
    EXPECT_EQ(image.RebuildCount(), built + 1);
    EXPECT_EQ(image.Mesh().Vertices()[0].color, (Color32{255, 0, 0, 255}));
}

}  // namespace
