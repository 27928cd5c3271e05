/*
 * Reads the renderer's look settings from a JSON file in two stages: Schema describes which values
 * are acceptable, and LoadRenderData copies the checked values over a working copy of the caller's
 * settings. The copy replaces the caller's only at the end, so a failed check changes nothing.
 * ReadColor and ReadVec3 do their own checks of the array's shape and can be used on JSON that no
 * schema has seen.
 */
#include "app/RenderData.h"

// Takes three or four numbers; out is written only once all of them have passed, so a false return
// leaves it alone. The numbers' range is not checked here.
bool ReadColor(const host::JsonValue& j, host::Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    // Three components mean an opaque colour: [0.2, 1, 0.4] gets alpha 1.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

bool ReadVec3(const host::JsonValue& j, host::Vec3& out) {
    host::Color c;
    // The size is tested here as well because ReadColor also takes four numbers, and a fourth
    // would be dropped silently.
    if (!j.is_array() || j.size() != 3 || !ReadColor(j, c)) return false;
    out = {c.r, c.g, c.b};
    return true;
}

// The schema is built on the first call and kept for the rest of the program, so the returned
// reference stays valid.
const host::Schema& RenderData::Schema() {
    using S = host::Schema;
    const S positive = S::Number(0);
    // The lower bound keeps zero and negative dimensions away from the shapes' radii, heights and
    // plane size.
    const S size = S::Number(0.001, 10000);
    static const S schema = S::Object({
        S::Optional("light", S::Object({
                                 S::Optional("direction", S::Vec3()),
                                 S::Optional("color", S::Vec3()),
                                 S::Optional("ambient_sky", S::Vec3()),
                                 S::Optional("ambient_ground", S::Vec3()),
                             })),
        S::Optional("sky", S::Object({
                               S::Optional("top", S::Color()),
                               S::Optional("bottom", S::Color()),
                               S::Optional("use_camera_background", S::Bool()),
                           })),
        S::Optional("fog", S::Object({
                               S::Optional("start", positive),
                               S::Optional("end", positive),
                               S::Optional("color", S::Color()),
                           })),
        // Every round mesh is built with this many segments: more is memory, not looks.
        S::Optional("shapes", S::Object({
                                  S::Optional("segments", S::Int(6, 128)),
                                  S::Optional("lod_pixel_error", S::Number(0, 100)),
                                  S::Optional("lod_segments", S::List(S::Int(6, 128), 0, 4)),
                                  S::Optional("capsule_radius", size),
                                  S::Optional("capsule_height", size),
                                  S::Optional("cylinder_radius", size),
                                  S::Optional("cylinder_height", size),
                                  S::Optional("cone_radius", size),
                                  S::Optional("cone_height", size),
                                  S::Optional("plane_size", size),
                              })),
        S::Optional("camera", S::Object({S::Optional("blend_seconds", S::Number(0, 60)),
                                          S::Optional("blend_max_turn", S::Number(0, 360))})),
        S::Optional("particles", S::Object({
                                     S::Optional("shrink", S::Number(0, 1)),
                                     S::Optional("softness", S::Number(0, 1)),
                                 })),
        S::Optional("unlit_material_words", S::List(S::Text({}, 64), 0, 64)),
        S::Optional("ui", S::Object({
                              S::Optional("reference_short_side", S::Number(0, 100000)),
                              S::Optional("reference_size", S::List(S::Number(1, 100000), 2, 2).Named("[width, height]")),
                              S::Optional("sprite_looks",
                                          S::Map(S::Object({
                                                     S::Optional("shape", S::Text({"rect", "rounded", "disc"})),
                                                     S::Optional("radius", S::Number(0, 1)),
                                                 }),
                                                 256)),
                          })),
        S::Optional("debug", S::Object({S::Optional("line_color", S::Color())})),
    });
    return schema;
}

// The incoming out supplies the defaults: with a fresh RenderData these are the struct's initial
// values, while a second load into the same object keeps whatever the new file does not mention.
bool LoadRenderData(const std::string& path, RenderData& out, std::string& error) {
    // The error text comes from this check alone; nothing after it reports a failure.
    auto checked = host::ReadCheckedJson(path, RenderData::Schema(), &error);
    if (!checked) return false;
    // j and the pointers that at returns point into checked, which therefore has to live until the
    // last value is copied.
    const host::JsonValue& j = *checked;
    // Every value below has the shape the schema promised; absent ones keep the defaults.
    RenderData look = out;
    // Null when either the section or the name is absent, and the setting then keeps its value. A
    // file holding only {"fog": {"start": 40}} changes fogStart and leaves fogEnd and the fog
    // colour alone.
    auto at = [&](const char* section, const char* name) -> const host::JsonValue* {
        auto s = j.find(section);
        if (s == j.end()) return nullptr;
        auto v = s->find(name);
        return v == s->end() ? nullptr : &*v;
    };
    // The result can be ignored: a colour that did not fit would leave c as it was.
    auto color = [&](const char* section, const char* name, host::Color& c) {
        if (const auto* v = at(section, name)) ReadColor(*v, c);
    };
    auto vec = [&](const char* section, const char* name, host::Vec3& c) {
        if (const auto* v = at(section, name)) ReadVec3(*v, c);
    };
    // The field's own type decides the conversion, so this one helper serves floats, integers, the
    // boolean and the list of segment counts. decltype(n) is a reference here, and get needs the
    // plain type.
    auto number = [&](const char* section, const char* name, auto& n) {
        if (const auto* v = at(section, name)) n = v->get<std::remove_reference_t<decltype(n)>>();
    };
    // Each line pairs a section and key with its field. A new setting needs an entry in Schema as
    // well as a line here, because these helpers look a value up by name and convert it without
    // checking its range.
    vec("light", "direction", look.lightDirection);
    vec("light", "color", look.lightColor);
    vec("light", "ambient_sky", look.ambientSky);
    vec("light", "ambient_ground", look.ambientGround);
    color("sky", "top", look.skyTop);
    color("sky", "bottom", look.skyBottom);
    number("sky", "use_camera_background", look.useCameraBackground);
    number("fog", "start", look.fogStart);
    number("fog", "end", look.fogEnd);
    color("fog", "color", look.fogColor);
    number("shapes", "segments", look.segments);
    number("shapes", "lod_pixel_error", look.lodPixelError);
    // A list in the file replaces the default one whole instead of adding to it: [12, 8] leaves
    // just those two counts.
    number("shapes", "lod_segments", look.lodSegments);
    number("shapes", "capsule_radius", look.capsuleRadius);
    number("shapes", "capsule_height", look.capsuleHeight);
    number("shapes", "cylinder_radius", look.cylinderRadius);
    number("shapes", "cylinder_height", look.cylinderHeight);
    number("shapes", "cone_radius", look.coneRadius);
    number("shapes", "cone_height", look.coneHeight);
    number("shapes", "plane_size", look.planeSize);
    number("camera", "blend_seconds", look.cameraBlendSeconds);
    number("camera", "blend_max_turn", look.cameraBlendMaxTurn);
    number("particles", "shrink", look.particleShrink);
    number("particles", "softness", look.particleSoftness);
    color("debug", "line_color", look.debugLineColor);
    // This key sits at the top level, outside any section, so at cannot find it. Its list too
    // replaces the default words.
    if (auto w = j.find("unlit_material_words"); w != j.end()) look.unlitWords = w->get<std::vector<std::string>>();
    // The section is copied as JSON, not unpacked into fields, and so outlives checked. A file
    // that has one replaces any earlier ui as a whole, without merging keys.
    if (auto ui = j.find("ui"); ui != j.end()) look.ui = *ui;
    // The only write to out, made after every conversion is done, so a caller never sees half of a
    // file applied.
    out = std::move(look);
    return true;
}
