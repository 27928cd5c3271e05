#pragma once
// The game's timeline: named moments of play (a wave prepared, a row released, a monster killed...)
// with their values, for whoever records or reacts to them (the headless runner writes them out as
// JSON lines). Raising costs nothing but a check while nobody listens.
#include <string_view>

#include "host/Event.h"
#include "host/Json.h"

class GameEvents {
public:
    using Handler = host::Event<std::string_view, const host::JsonValue&>;

    static Handler& Raised();
    static bool Listening() { return Raised().Count() > 0; }
    // fields: a JSON object whose members follow "t" and "event" in the written line.
    static void Raise(std::string_view event, const host::JsonValue& fields);
    static void Raise(std::string_view event);
    // A screen button the player tapped ("button" with its name), so every tap can be heard.
    static void RaiseButton(std::string_view name);
};
