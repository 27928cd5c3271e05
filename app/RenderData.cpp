#include "app/RenderData.h"

bool ReadColor(const host::JsonValue& j, host::Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

bool ReadVec3(const host::JsonValue& j, host::Vec3& out) {
    host::Color c;
    if (!j.is_array() || j.size() != 3 || !ReadColor(j, c)) return false;
    out = {c.r, c.g, c.b};
    return true;
}

bool LoadRenderData(const std::string& path, RenderData& out, std::string& error) {
    auto j = host::Json::ReadFile(path, &error);
    if (!j) return false;
    if (!j->is_object()) {
        error = path + ": expected an object";
        return false;
    }
    std::string field;
    auto color = [&](const char* section, const char* name, host::Color& c) {
        if (!j->contains(section) || !(*j)[section].contains(name)) return true;
        if (ReadColor((*j)[section][name], c)) return true;
        field = std::string(section) + "." + name;
        return false;
    };
    auto vec = [&](const char* section, const char* name, host::Vec3& v) {
        if (!j->contains(section) || !(*j)[section].contains(name)) return true;
        if (ReadVec3((*j)[section][name], v)) return true;
        field = std::string(section) + "." + name;
        return false;
    };
    auto number = [&](const char* section, const char* name, auto& n) {
        if (!j->contains(section) || !(*j)[section].contains(name)) return true;
        const auto& v = (*j)[section][name];
        if (v.is_number()) {
            n = v.get<std::remove_reference_t<decltype(n)>>();
            return true;
        }
        field = std::string(section) + "." + name;
        return false;
    };
    const bool ok = vec("light", "direction", out.lightDirection) && vec("light", "color", out.lightColor) &&
                    vec("light", "ambient_sky", out.ambientSky) && vec("light", "ambient_ground", out.ambientGround) &&
                    color("sky", "top", out.skyTop) && color("sky", "bottom", out.skyBottom) &&
                    number("fog", "start", out.fogStart) && number("fog", "end", out.fogEnd) &&
                    color("fog", "color", out.fogColor) && number("shapes", "segments", out.segments) &&
                    number("shapes", "capsule_radius", out.capsuleRadius) &&
                    number("shapes", "capsule_height", out.capsuleHeight) &&
                    number("shapes", "cylinder_radius", out.cylinderRadius) &&
                    number("shapes", "cylinder_height", out.cylinderHeight) &&
                    number("shapes", "cone_radius", out.coneRadius) && number("shapes", "cone_height", out.coneHeight) &&
                    number("shapes", "plane_size", out.planeSize) &&
                    number("camera", "blend_seconds", out.cameraBlendSeconds) &&
                    number("camera", "blend_max_turn", out.cameraBlendMaxTurn) &&
                    number("particles", "shrink", out.particleShrink) &&
                    number("particles", "softness", out.particleSoftness) &&
                    color("debug", "line_color", out.debugLineColor);
    if (!ok) {
        error = path + ": field " + field + " has the wrong type or size";
        return false;
    }
    if (j->contains("sky") && (*j)["sky"].contains("use_camera_background"))
        out.useCameraBackground = (*j)["sky"]["use_camera_background"].get<bool>();
    if (j->contains("unlit_material_words")) {
        const auto& w = (*j)["unlit_material_words"];
        if (!w.is_array()) {
            error = path + ": field unlit_material_words must be a list of words";
            return false;
        }
        out.unlitWords.clear();
        for (const auto& v : w)
            if (v.is_string()) out.unlitWords.push_back(v.get<std::string>());
    }
    if (out.segments < 6 || out.segments > 128) {
        error = path + ": field shapes.segments must be from 6 to 128";
        return false;
    }
    return true;
}
