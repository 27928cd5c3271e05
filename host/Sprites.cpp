#include "host/Sprites.h"

#include <algorithm>

#include "host/Json.h"

namespace host {

namespace {
std::vector<Sprite>& Store() {
    static std::vector<Sprite> sprites;
    return sprites;
}

bool ReadNumber(const JsonValue& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

bool Load(const JsonValue& doc, const std::string& where, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = where + ": " + what;
        return false;
    };
    auto list = doc.find("sprites");
    if (!doc.is_object() || list == doc.end() || !list->is_array()) return fail("no \"sprites\" array");
    bool ok = true;
    std::string firstError;
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonValue& e = (*list)[i];
        const std::string at = "sprites[" + std::to_string(i) + "]";
        Sprite s;
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            if (ok) firstError = at + ": no name";
            ok = false;
            continue;
        }
        s.name = e["name"].get<std::string>();
        if (e.contains("file") && e["file"].is_string()) s.file = e["file"].get<std::string>();
        if (!ReadNumber(e, "width", s.size.x) || !ReadNumber(e, "height", s.size.y) || s.size.x <= 0 ||
            s.size.y <= 0) {
            if (ok) firstError = at + " (\"" + s.name + "\"): width and height must be positive numbers";
            ok = false;
            continue;
        }
        s.pivot = s.size * 0.5f;
        if (auto p = e.find("pivot"); p != e.end()) {
            if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
                if (ok) firstError = at + " (\"" + s.name + "\"): pivot must be [x, y]";
                ok = false;
                continue;
            }
            s.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
        }
        Sprites::Register(std::move(s));
    }
    if (!ok) return fail(firstError);
    return true;
}
}  // namespace

void Sprites::Register(Sprite sprite) {
    auto& all = Store();
    auto it = std::find_if(all.begin(), all.end(), [&](const Sprite& s) { return s.name == sprite.name; });
    if (it != all.end())
        *it = std::move(sprite);
    else
        all.push_back(std::move(sprite));
}

const Sprite* Sprites::Find(std::string_view name) {
    for (const Sprite& s : Store())
        if (s.name == name) return &s;
    return nullptr;
}

const std::vector<Sprite>& Sprites::All() { return Store(); }
void Sprites::Clear() { Store().clear(); }

bool Sprites::LoadFile(const std::string& path, std::string* error) {
    auto doc = Json::ReadFile(path, error);
    return doc && Load(*doc, path, error);
}

bool Sprites::LoadText(std::string_view json, const std::string& where, std::string* error) {
    std::string parseError;
    auto doc = Json::Parse(json, &parseError);
    if (!doc) {
        if (error) *error = where + ": " + parseError;
        return false;
    }
    return Load(*doc, where, error);
}

}  // namespace host
