/*
 * Keeps a list of named buttons and presses them on request. Each entry is shown either by its own
 * check or by its object being active in the scene, and Press, PixelRect and outside callers all
 * decide through Available. Lookups are linear and names are unique.
 */
#include "game/scene/SceneButtons.h"

#include "host/UIRect.h"

void SceneButtons::Add(std::string name, host::SceneObject* button, std::function<void()> press) {
    Entry e{std::move(name), button, nullptr, std::move(press)};
    for (auto& old : entries_)
        if (old.name == e.name) {
            // Replaced in place, so the button keeps its position in Names.
            old = std::move(e);
            return;
        }
    entries_.push_back(std::move(e));
}

// The entry has no object, so PixelRect has nothing to measure and returns empty even while the
// button is available.
void SceneButtons::Add(std::string name, std::function<bool()> available, std::function<void()> press) {
    Entry e{std::move(name), nullptr, std::move(available), std::move(press)};
    for (auto& old : entries_)
        if (old.name == e.name) {
            old = std::move(e);
            return;
        }
    entries_.push_back(std::move(e));
}

const SceneButtons::Entry* SceneButtons::Find(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneButtons::Has(std::string_view name) const { return Find(name) != nullptr; }

bool SceneButtons::Available(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e) return false;
    // An entry's own check wins over its object. With neither, the button counts as not shown.
    if (e->available) return e->available();
    const host::SceneObject* o = e->object.Get();
    return o && o->ActiveInHierarchy();
}

bool SceneButtons::Press(std::string_view name, std::string& why) {
    const Entry* e = Find(name);
    if (!e) {
        why = "there is no button named '" + std::string(name) + "'";
        return false;
    }
    if (!Available(name)) {
        why = "the button '" + std::string(name) + "' is not shown";
        return false;
    }
    auto press = e->press;  // the press may register buttons and move the entries
    // An empty press action is skipped and still reported as a success.
    if (press) press();
    return true;
}

std::vector<std::string> SceneButtons::Names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

std::optional<host::Rect> SceneButtons::PixelRect(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e || !Available(name)) return std::nullopt;
    const host::SceneObject* o = e->object.Get();
    const host::UIRect* rect = o ? o->Get<host::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->PixelRect();
}
