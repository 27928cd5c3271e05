/*
 * Turns JSON text or a file into sprites in one shared vector. LoadFile and LoadText both parse
 * and hand the document to Load, which checks it against the schema, then reads entry by entry and
 * passes the good ones to Register. Find and All give out pointers and references into that
 * vector, so a Sprite pointer must not be held across a Register or Clear.
 */
#include "host/Sprites.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Log.h"

namespace host {

namespace {
std::vector<Sprite>& Store() {
    static std::vector<Sprite> sprites;
    return sprites;
}

// A number that fits a float: 1e39 would read as infinity and poison every size and pivot after it.
bool FiniteFloat(const JsonValue& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The negated test also turns away NaN, which compares false with everything.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// False for a missing key as well as an unfit value; out is then left as it was.
bool ReadNumber(const JsonValue& j, const char* key, float& out) {
    auto it = j.find(key);
    return it != j.end() && FiniteFloat(*it, out);
}

const Schema& FileSchema() {
    static const Schema schema = Schema::Object({Schema::Required(
        "sprites", Schema::List(Schema::Object({
                                    Schema::Required("name", Schema::Text()),
                                    Schema::Optional("file", Schema::Text()),
                                    Schema::Required("width", Schema::Number(0.001, 65536)),
                                    Schema::Required("height", Schema::Number(0.001, 65536)),
                                    Schema::Optional("pivot", Schema::Vec2()),
                                })))});
    return schema;
}

bool Load(const JsonValue& doc, const std::string& where, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = where + ": " + what;
        return false;
    };
    // Checked whole first: a file with one bad entry registers none, rather than half of them.
    std::string problems;
    for (const auto& i : FileSchema().Check(doc)) {
        // Warnings are logged and loading goes on; only real errors are gathered, joined with "; "
        // so one message names them all.
        if (i.warning)
            Log::Warning(Describe(where, i));
        else
            problems += (problems.empty() ? "" : "; ") + (i.where.empty() ? "" : i.where + ": ") + i.problem;
    }
    if (!problems.empty()) return fail(problems);
    auto list = doc.find("sprites");
    if (!doc.is_object() || list == doc.end() || !list->is_array()) return fail("no \"sprites\" array");
    bool ok = true;
    // Only the first bad entry is reported, since firstError is set while ok still holds; the loop
    // goes on so that later good entries are registered.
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
        if (e.contains("file")) {
            if (!e["file"].is_string()) {
                if (ok) firstError = at + " (\"" + s.name + "\"): file must be a text";
                ok = false;
                continue;
            }
            s.file = e["file"].get<std::string>();
        }
        if (!ReadNumber(e, "width", s.size.x) || !ReadNumber(e, "height", s.size.y) || s.size.x <= 0 ||
            s.size.y <= 0) {
            if (ok) firstError = at + " (\"" + s.name + "\"): width and height must be positive numbers";
            ok = false;
            continue;
        }
        // The centre goes in first and stands when there is no pivot: 128 by 160 gives (64, 80).
        s.pivot = s.size * 0.5f;
        if (auto p = e.find("pivot"); p != e.end()) {
            if (!p->is_array() || p->size() != 2 || !FiniteFloat((*p)[0], s.pivot.x) || !FiniteFloat((*p)[1], s.pivot.y)) {
                if (ok) firstError = at + " (\"" + s.name + "\"): pivot must be [x, y]";
                ok = false;
                continue;
            }
        }
        // Registered at once, so a later entry's failure does not take this one back, and a name
        // repeated in the list ends up with its last entry.
        Sprites::Register(std::move(s));
    }
    if (!ok) return fail(firstError);
    return true;
}
}  // namespace

void Sprites::Register(Sprite sprite) {
    auto& all = Store();
    // A linear search by exact name; a replacement keeps its place in the list, and pointers to it
    // then see the new values.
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
        // The parse message gets the same where prefix that Load puts on its own.
        if (error) *error = where + ": " + parseError;
        return false;
    }
    return Load(*doc, where, error);
}

}  // namespace host
