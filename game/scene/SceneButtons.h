#pragma once
// The scene's buttons by name, so a script or a test can press "play", "next", "retry" or a weapon
// button without knowing where it sits. A button is pressable while its object is active in the
// scene (a hidden screen's buttons are not); one registered without an object asks its own check.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Behaviour.h"
#include "host/Rect.h"
#include "host/SceneObject.h"

class SceneButtons : public host::Behaviour {
    HOST_COMPONENT(SceneButtons)
public:
    SceneButtons() = default;
    SceneButtons(const SceneButtons&) = default;

    // Registering a name again replaces the earlier entry.
    void Add(std::string name, host::SceneObject* button, std::function<void()> press);
    void Add(std::string name, std::function<bool()> available, std::function<void()> press);

    bool Has(std::string_view name) const;
    bool Available(std::string_view name) const;
    // Presses the button; false (with why set) when there is no such button or it is not shown.
    bool Press(std::string_view name, std::string& why);
    std::vector<std::string> Names() const;
    // The screen pixels (y up) a shown button covers, for a driver that taps it as a finger would;
    // empty when it is hidden or has no layout rectangle of its own.
    std::optional<host::Rect> PixelRect(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        host::Ref<host::SceneObject> object;
        std::function<bool()> available;
        std::function<void()> press;
    };
    const Entry* Find(std::string_view name) const;
    std::vector<Entry> entries_;
};
