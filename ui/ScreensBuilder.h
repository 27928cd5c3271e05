#pragma once
// Builds the UI canvas with its three screens (home, in-game with the weapon bar, end) and the UI
// manager, laid out from data/ui.json.
#include "host/Host.h"
#include "ui/ScreensLayout.h"

struct SceneContext;
class UIMainManager;

// The gameplay scene's UI, laid out as the scene's ui.json says.
void BuildScreens(SceneContext& context);

class ScreensBuilder {
public:
    // The canvas and everything on it; the UI manager sits on the canvas's object.
    static UIMainManager& Build(host::Host& host, const ScreensLayout& layout);
};
