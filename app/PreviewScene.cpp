/*
 * Registers and loads a scene built wholly in code: a camera, a row of lit shapes on a ground
 * plane, a looping particle effect and a canvas with one button. The builder runs as the callback
 * given to LoadScene, and two local helpers do the repeated work, one for meshes in the world and
 * one for rectangles on the canvas. The canvas has to exist before its elements, and the button
 * before its label, because each is created under its parent's transform.
 */
#include "app/PreviewScene.h"

#include "host/Button.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/DropShadow.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "host/Host.h"
#include "host/MeshRenderer.h"
#include "host/ParticleSystem.h"

void BuildPreviewScene(host::Host& h) {
    h.LoadScene("Preview", [](host::Host& hh) {
        auto& cam = hh.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.Add<host::Camera>();
        cam.GetTransform().SetPosition({0, 6, -12});
        cam.GetTransform().LookAt({0, 1, 0});
        // Captures hh by reference, which holds because the helper is called only while the
        // builder runs.
        auto shape = [&](const char* name, host::MeshShape s, host::Vec3 at, host::Color c, host::Vec3 size = host::Vec3(1)) {
            auto& o = hh.CreateObject(name);
            auto& r = o.Add<host::MeshRenderer>();
            r.shape = s;
            r.size = size;
            r.material.color = c;
            o.GetTransform().SetPosition(at);
        };
        // The y of each standing shape is half its height, so it rests on the plane at 0: 0.75 for
        // the glass box of 1.5, 1 for the capsule, whose default height in RenderData is 2.
        shape("Ground", host::MeshShape::Plane, {0, 0, 0}, {0.36f, 0.55f, 0.3f}, {3, 1, 3});
        shape("Box", host::MeshShape::Box, {-5, 0.5f, 0}, {0.8f, 0.3f, 0.25f});
        shape("Sphere", host::MeshShape::Sphere, {-3, 0.5f, 0}, {0.3f, 0.5f, 0.85f});
        shape("Capsule", host::MeshShape::Capsule, {-1, 1, 0}, {0.85f, 0.75f, 0.3f});
        shape("Cylinder", host::MeshShape::Cylinder, {1, 1, 0}, {0.6f, 0.4f, 0.75f});
        shape("Cone", host::MeshShape::Cone, {3, 0.5f, 0}, {0.9f, 0.55f, 0.2f});
        // The one shape with an alpha below 1.
        shape("Glass", host::MeshShape::Box, {5, 0.75f, 0}, {0.6f, 0.9f, 1.0f, 0.45f}, {1.5f, 1.5f, 1.5f});
        auto& fx = hh.CreateObject("Sparks");
        fx.GetTransform().SetPosition({0, 2.5f, 0});
        auto& ps = fx.Add<host::ParticleSystem>();
        ps.looping = true;
        ps.emissionRate = 40;
        ps.startSize = 0.35f;
        ps.startSpeed = 1.5f;
        ps.color = {1.0f, 0.7f, 0.2f, 1};

        host::Canvas& canvas = host::Canvas::Create(hh, "Canvas");
        // Both anchors are set to the same point, so the rectangle does not stretch with its
        // parent and the size delta is its full size.
        auto element = [&](const char* name, host::Transform* parent, host::Vec2 anchor, host::Vec2 pos,
                           host::Vec2 size) -> host::SceneObject& {
            auto& o = hh.CreateObject(name, parent);
            auto& r = o.Add<host::UIRect>();
            r.SetAnchorMin(anchor);
            r.SetAnchorMax(anchor);
            r.SetSizeDelta(size);
            r.SetAnchoredPosition(pos);
            return o;
        };
        auto& button = element("PreviewButton", &canvas.GetTransform(), {0.5f, 0.0f}, {0, 110}, {360, 110});
        auto& image = button.Add<host::Image>();
        image.sprite = "button";
        image.color = {0.95f, 0.6f, 0.15f, 1};
        button.Add<host::DropShadow>().effectDistance = {0, -6};
        // The handler captures nothing, so it may run long after the builder and its locals are
        // gone.
        button.Add<host::Button>().onTap.Subscribe([] { host::Log::Info("preview: button tapped"); });
        auto& label = element("Label", &button.GetTransform(), {0.5f, 0.5f}, {0, 0}, {360, 110})
                          .Add<host::TextLabel>();
        label.text = "Power \u221E";
        label.fontSize = 44;
    });
}
