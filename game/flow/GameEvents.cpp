/*
 * Passes each raised event to the subscribers of one shared handler and returns early while there
 * are none.
 */
#include "game/flow/GameEvents.h"

GameEvents::Handler& GameEvents::Raised() {
    // Built on the first call, so it exists for whoever subscribes first.
    static Handler handler;
    return handler;
}

void GameEvents::Raise(std::string_view event, const host::JsonValue& fields) {
    if (!Listening()) return;
    Raised().Raise(event, fields);
}

void GameEvents::Raise(std::string_view event) {
    if (!Listening()) return;
    static const host::JsonValue empty = host::JsonValue::object();
    Raised().Raise(event, empty);
}

void GameEvents::RaiseButton(std::string_view name) {
    if (Listening()) Raise("button", {{"name", std::string(name)}});
}
