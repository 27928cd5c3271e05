/*
 * Tests a mask that covers the canvas except for a rectangular hole and lets touches through only
 * at the highlighted area. Play places the area rectangle over a target, and the next frame turns
 * the area's corners into the hole and rebuilds the mesh if they moved. The stored corners
 * therefore lag behind Play until a frame has run, which is why the tests step the host before
 * checking the mesh. Touches are checked both by asking the mask directly and by raycasting
 * through the UI system.
 */
#include "core/tutorial/GuideMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/Pointer.h"
#include "host/UIRect.h"
#include "host/UISystem.h"

using namespace Kestrel::Core::Runtime::Tutorial;

namespace {

// An 800 x 600 canvas with an "ok" button at pixels (100, 50)-(300, 130) and, drawn over it, a mask
// stretched over the whole canvas with its area rectangle as a child.
struct GuideMaskFixture : ::testing::Test {
    host::Host h;
    // Built from h, so h has to be declared above it.
    host::Canvas& canvas = host::Canvas::Create(h, "Canvas");
    host::UIRect* ok = nullptr;
    host::Button* okButton = nullptr;
    GuideMask* mask = nullptr;
    host::UIRect* area = nullptr;
    int taps = 0;

    void SetUp() override {
        canvas.SetPixelSize({800, 600});
        canvas.Refresh();
        host::SceneObject& okObject = h.CreateObject("ok", &canvas.GetTransform());
        ok = &PixelRect(okObject, {100, 50, 200, 80});
        okObject.Add<host::Image>();
        okButton = &okObject.Add<host::Button>();
        okButton->onTap.Subscribe([this] { ++taps; });

        // Created after the button under the same parent, so it lies on top and is asked about a
        // touch first. The button is reached only where the mask declines.
        host::SceneObject& maskObject = h.CreateObject("mask", &canvas.GetTransform());
        auto& maskRect = maskObject.Add<host::UIRect>();
        maskRect.SetAnchorMin({0, 0});
        maskRect.SetAnchorMax({1, 1});
        // With the anchors at the parent's corners, a zero size delta makes the rectangle exactly
        // as large as the canvas.
        maskRect.SetSizeDelta({0, 0});
        maskRect.SetAnchoredPosition({0, 0});
        mask = &maskObject.Add<GuideMask>();
        mask->color = host::Color(0, 0, 0, 0.8f);
        area = &h.CreateObject("area", &maskObject.GetTransform()).Add<host::UIRect>();
        mask->SetTargetArea(area);
        mask->Init();
        h.RunFrame(0.016f);
    }

    // With anchors and pivot all at the lower left, the size delta is the size itself and the
    // position is that of the lower-left corner. {100, 50, 200, 80} thus spans x from 100 to 300
    // and y from 50 to 130.
    static host::UIRect& PixelRect(host::SceneObject& o, host::Rect px) {
        auto& r = o.Add<host::UIRect>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta(px.Size());
        r.SetPosition({px.x, px.y, 0});
        return r;
    }
    // Gives the name of the object that would receive a touch at p, or an empty string when
    // nothing catches it.
    std::string Hit(host::Vec2 p) {
        host::Graphic* g = h.GetSystem<host::UISystem>().Raycast(p);
        return g ? g->Owner().Name() : "";
    }
    // Press and release are fed in separate frames, so the UI gets to process each of them.
    void Tap(host::Vec2 p) {
        host::Pointer::FeedDown(p);
        h.RunFrame(0.016f);
        host::Pointer::FeedUp(p);
        h.RunFrame(0.016f);
    }
    // Keeps the mesh's own vertex order, so comparing the result checks the order as well as the
    // places.
    std::vector<host::Vec2> Positions() const {
        std::vector<host::Vec2> out;
        for (const auto& v : mask->Mesh().Vertices()) out.emplace_back(v.position.x, v.position.y);
        return out;
    }
};

TEST_F(GuideMaskFixture, MeshIsFourBandsAroundTheHole) {
    mask->Play(ok);
    h.RunFrame(0.016f);
    // The mask's local space has its origin at the canvas centre (400, 300).
    EXPECT_EQ(mask->TargetMin(), host::Vec2(-300, -250));
    // Pixels minus the centre: 100 - 400 = -300 and 50 - 300 = -250 for the lower corner, 300 -
    // 400 = -100 and 130 - 300 = -170 for the upper one.
    EXPECT_EQ(mask->TargetMax(), host::Vec2(-100, -170));
    // Vertices 0, 3, 5 and 7 are the canvas corners; 1, 2, 4 and 6 are the corners of the hole.
    const std::vector<host::Vec2> expected{{-400, -300}, {-300, -250}, {-100, -250}, {400, -300},
                                           {-100, -170}, {400, 300},   {-300, -170}, {-400, 300}};
    EXPECT_EQ(Positions(), expected);
    // Two triangles for each band, in the order bottom, right, top, left. The quad 1, 2, 4, 6 is
    // left out, and that gap is the hole.
    const std::vector<uint32_t> triangles{0, 1, 2, 2, 3, 0, 3, 2, 4, 4, 5, 3, 6, 7, 5, 5, 4, 6, 7, 6, 1, 1, 0, 7};
    EXPECT_EQ(mask->Mesh().Indices(), triangles);
    for (const auto& v : mask->Mesh().Vertices()) {
        EXPECT_EQ(v.position.z, 0.0f);
        // An alpha of 0.8 becomes 0.8 * 255 = 204.
        EXPECT_EQ(v.color, (host::Color32{0, 0, 0, 204}));
        EXPECT_EQ(v.uv, host::Vec4(0.0f));
    }
}

TEST_F(GuideMaskFixture, TouchesPassOnlyInsideTheHighlightedArea) {
    mask->Play(ok);
    h.RunFrame(0.016f);
    // The answer says whether the mask itself takes the touch, so false inside the area means that
    // the touch goes on to what lies beneath.
    EXPECT_FALSE(mask->IsRaycastLocationValid({150, 90}, nullptr));
    EXPECT_TRUE(mask->IsRaycastLocationValid({350, 90}, nullptr));
    EXPECT_EQ(Hit({150, 90}), "ok");
    EXPECT_EQ(Hit({350, 90}), "mask");
    EXPECT_EQ(Hit({600, 500}), "mask");
    Tap({150, 90});
    EXPECT_EQ(taps, 1);
    Tap({350, 300});
    EXPECT_EQ(taps, 1);
}

TEST_F(GuideMaskFixture, TheHoleFollowsTheAreaNotTheTarget) {
    mask->Play(ok);
    h.RunFrame(0.016f);
    ok->SetPosition({500, 400, 0});
    h.RunFrame(0.016f);
    EXPECT_EQ(mask->TargetMin(), host::Vec2(-300, -250));
    EXPECT_EQ(Hit({150, 90}), "");  // the old spot still lets touches through, to nothing now
    // This point is inside the moved button, which now spans 500 to 700 by 400 to 480, but the
    // area stayed where Play put it.
    EXPECT_EQ(Hit({550, 430}), "mask");

    // Without its area the hole closes at the next frame, and the spot is covered for touches too.
    area->Owner().SetActive(false);
    // Deactivating the area does not touch the stored corners; they change only when the next
    // frame refreshes them.
    EXPECT_EQ(mask->TargetMin(), host::Vec2(-300, -250));
    h.RunFrame(0.016f);
    EXPECT_EQ(mask->TargetMin(), host::Vec2(0, 0));
    EXPECT_EQ(mask->TargetMax(), host::Vec2(0, 0));
    EXPECT_TRUE(mask->IsRaycastLocationValid({150, 90}, nullptr));
}

TEST_F(GuideMaskFixture, PlayWithNoTargetCoversEverythingAtTheNextRefresh) {
    mask->Play(ok);
    h.RunFrame(0.016f);
    mask->Play(nullptr);
    EXPECT_EQ(mask->TargetMin(), host::Vec2(-300, -250));  // not until the refresh
    h.RunFrame(0.016f);
    // With both corners at zero the hole shrinks to a single point in the centre, so the four
    // bands meet there and cover the whole canvas.
    const std::vector<host::Vec2> expected{{-400, -300}, {0, 0}, {0, 0}, {400, -300},
                                           {0, 0},       {400, 300}, {0, 0}, {-400, 300}};
    EXPECT_EQ(Positions(), expected);
    EXPECT_EQ(Hit({150, 90}), "mask");
    // The area now sits at the anchored position (1000, 1000): off this screen, still let through.
    EXPECT_EQ(area->AnchoredPosition(), host::Vec2(1000, 1000));
    EXPECT_FALSE(mask->IsRaycastLocationValid({1050, 1020}, nullptr));
}

TEST_F(GuideMaskFixture, MeshIsRebuiltOnlyWhenACornerMoves) {
    mask->Play(ok);
    h.RunFrame(0.016f);
    const uint64_t built = mask->RebuildCount();
    h.RunFrame(0.016f);
    h.RunFrame(0.016f);
    EXPECT_EQ(mask->RebuildCount(), built);

    const host::Vec3 p = area->Position();
    area->SetPosition(p + host::Vec3(1e-6f, 0, 0));  // well inside the tolerance
    h.RunFrame(0.016f);
    EXPECT_EQ(mask->RebuildCount(), built);
    // Measured from the saved position p, so the tiny move before it does not add up: the corner
    // goes from -300 to -299.5.
    area->SetPosition(p + host::Vec3(0.5f, 0, 0));
    h.RunFrame(0.016f);
    EXPECT_EQ(mask->RebuildCount(), built + 1);
    EXPECT_FLOAT_EQ(mask->TargetMin().x, -299.5f);
}

TEST_F(GuideMaskFixture, InitPublishesCloseHidesAndAMissingAreaIsReported) {
    EXPECT_EQ(GuideMask::Self.Get(), mask);
    mask->Play(ok);
    h.RunFrame(0.016f);
    // Deactivates the whole object, which ends the drawing and the touch filtering together, so
    // the button is hit directly again.
    mask->Close();
    EXPECT_FALSE(mask->Owner().ActiveSelf());
    EXPECT_EQ(Hit({350, 90}), "");  // nothing catches touches any more
    EXPECT_EQ(Hit({150, 90}), "ok");

    host::LogCapture log;
    mask->SetTargetArea(nullptr);
    mask->Play(ok);
    // The missing area is reported but does not stop Play from showing the mask. With no hole it
    // covers everything, the target included.
    EXPECT_TRUE(mask->Owner().ActiveSelf());
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "GuideMask.Play: no target area is set"));
    h.RunFrame(0.016f);
    EXPECT_EQ(mask->TargetMax(), host::Vec2(0, 0));
    EXPECT_EQ(Hit({150, 90}), "mask");
}

}  // namespace
