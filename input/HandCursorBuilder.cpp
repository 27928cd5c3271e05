/*
 * Turns the designer's JSON into a HandCursorData and that into a small scene tree. Load checks
 * the file against Schema and then converts it through from_json; a failure at either step ends as
 * an empty result. BuildHandCursor creates the canvas, hand, picture and click objects first and
 * the controller last, because the controller is handed pointers to those parts.
 */
#include "input/HandCursorBuilder.h"

#include <stdexcept>

#include "host/Canvas.h"
#include "host/DropShadow.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/ParticleSystem.h"
#include "host/Sprites.h"
#include "host/UIRect.h"
#include "input/HandController.h"

namespace {

// An absent field leaves out untouched, which is how the member initialisers of HandCursorData
// serve as defaults. A failed conversion is thrown again with the field's name in front, and Load
// then puts the path before that.
template <class T>
void Read(const host::JsonValue& j, const char* field, T& out) {
    if (!j.contains(field)) return;
    try {
        out = j.at(field).get<T>();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(field) + ": " + e.what());
    }
}

void ReadColor(const host::JsonValue& j, const char* field, host::Color& out) {
    std::vector<float> v;
    Read(j, field, v);
    // An empty v has two causes: a missing field keeps the default, while a field present as []
    // goes on to the size check and throws.
    if (v.empty() && !j.contains(field)) return;
    if (v.size() != 4) throw std::runtime_error(std::string(field) + ": expected [r, g, b, a]");
    out = {v[0], v[1], v[2], v[3]};
}

void ReadVec2(const host::JsonValue& j, const char* field, host::Vec2& out) {
    std::vector<float> v;
    Read(j, field, v);
    if (v.empty() && !j.contains(field)) return;
    if (v.size() != 2) throw std::runtime_error(std::string(field) + ": expected [x, y]");
    out = {v[0], v[1]};
}

}  // namespace

void from_json(const host::JsonValue& j, HandCursorData& v) {
    Read(j, "FingerUpSprites", v.FingerUpSprites);
    Read(j, "FingerDownSprites", v.FingerDownSprites);
    Read(j, "TapTime", v.TapTime);
    Read(j, "SortingOrder", v.SortingOrder);
    Read(j, "PictureScale", v.PictureScale);
    ReadColor(j, "ShadowColor", v.ShadowColor);
    ReadVec2(j, "ShadowDistance", v.ShadowDistance);
    if (j.contains("Click")) {
        const host::JsonValue& c = j.at("Click");
        Read(c, "BurstCount", v.ClickBurstCount);
        Read(c, "Lifetime", v.ClickLifetime);
        Read(c, "Speed", v.ClickSpeed);
        Read(c, "Size", v.ClickSize);
        ReadColor(c, "Color", v.ClickColor);
    }
    // The schema limits each list by itself but does not compare the two. Three up poses with two
    // down poses pass it and are refused here.
    if (v.FingerUpSprites.empty() || v.FingerUpSprites.size() != v.FingerDownSprites.size())
        throw std::runtime_error("FingerUpSprites and FingerDownSprites: expected two non-empty lists of one length");
}

const host::Schema& HandCursorData::Schema() {
    using S = host::Schema;
    const S positive = S::Number(0);
    const S sprites = S::List(S::Text(), 1, 64);
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const S schema = S::Object({
        S::Required("FingerUpSprites", sprites),
        S::Required("FingerDownSprites", sprites),
        S::Optional("TapTime", positive),
        S::Optional("SortingOrder", S::Int()),
        S::Optional("PictureScale", positive),
        S::Optional("ShadowColor", S::Rgba()),
        S::Optional("ShadowDistance", S::Vec2()),
        S::Optional("Click", S::Object({
                                 S::Optional("BurstCount", S::Int(0, 1000)),
                                 S::Optional("Lifetime", positive),
                                 S::Optional("Speed", S::Number()),
                                 S::Optional("Size", positive),
                                 S::Optional("Color", S::Rgba()),
                             })),
    });
    return schema;
}

std::optional<HandCursorData> HandCursorData::Load(const std::string& dataDir, std::string* error) {
    const std::string path = dataDir + "/" + FileName;
    auto json = host::ReadCheckedJson(path, Schema(), error);
    if (!json) return std::nullopt;
    try {
        return json->get<HandCursorData>();
    } catch (const std::exception& e) {
        // The caller may pass no error string, so the pointer is tested before the message is
        // stored.
        if (error) *error = path + ": " + e.what();
        return std::nullopt;
    }
}

HandController& BuildHandCursor(host::Host& host, const HandCursorData& data) {
    host::Canvas& canvas = host::Canvas::Create(host, "HandCursor");
    canvas.sortingOrder = data.SortingOrder;
    host::Transform& root = canvas.GetTransform();

    host::SceneObject& hand = host.CreateObject("Hand", &root);
    host::UIRect& handTrans = hand.Add<host::UIRect>();
    // With no size the hand is a bare point, so its position means the same spot whatever the
    // pivot.
    handTrans.SetSizeDelta({0.0f, 0.0f});

    host::SceneObject& picture = host.CreateObject("Picture", &hand.GetTransform());
    host::UIRect& pictureRect = picture.Add<host::UIRect>();
    // The two arms make a temporary copy, which the const reference keeps alive to the end of the
    // function. The empty test matters for data that did not come through Load, as front() on an
    // empty list is undefined.
    const std::string& first = data.FingerDownSprites.empty() ? std::string() : data.FingerDownSprites.front();
    const host::Sprite* sprite = host::Sprites::Find(first);
    // The first finger-down pose alone sets the size here. Without its sprite, 128 by 160 stands
    // in: a PictureScale of 0.5 gives 64 by 80.
    pictureRect.SetSizeDelta((sprite ? sprite->size : host::Vec2(128.0f, 160.0f)) * data.PictureScale);
    host::Image& image = picture.Add<host::Image>();
    image.raycastTarget = false;
    host::DropShadow& shadow = picture.Add<host::DropShadow>();
    shadow.effectColor = data.ShadowColor;
    shadow.effectDistance = data.ShadowDistance;

    // A child of the canvas and not of the hand, so hiding or moving the hand does not take the
    // particles along.
    host::SceneObject& click = host.CreateObject("ClickEffect", &root);
    host::ParticleSystem& particles = click.Add<host::ParticleSystem>();
    particles.playOnWake = false;
    particles.duration = 0.05f;
    // With no steady emission the burst is the sole source of particles. At the default speed of
    // 200 and lifetime of 0.3 s, a particle at constant speed travels 60 pixels.
    particles.emissionRate = 0.0f;
    particles.burstCount = data.ClickBurstCount;
    particles.particleLifetime = data.ClickLifetime;
    particles.startSpeed = data.ClickSpeed;
    particles.startSize = data.ClickSize;
    particles.color = data.ClickColor;

    HandController& controller = canvas.Owner().Add<HandController>();
    controller.clickEff = &particles;
    controller.handTrans = &handTrans;
    controller.handImg = &image;
    controller.handShadow = &shadow;
    controller.fingerUpSprites = data.FingerUpSprites;
    controller.fingerDownSprites = data.FingerDownSprites;
    controller.tapTime = data.TapTime;
    return controller;
}
