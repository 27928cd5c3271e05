#pragma once
// Where a finger would go to play the scene as it stands: each live monster's hit box and each shown
// named button, in screen pixels (y up, as the pointer is fed). A test in a browser or any other
// outside driver reads them to aim its taps and swipes at the game's own state rather than at
// coordinates that go stale when a layout or a wave changes.
#include "host/Host.h"
#include "host/Json.h"
#include "host/Math.h"

class Monster;

// The middle of the monster's first hit box (a bat flies well above the ground), or a point just
// above its feet when it has none.
host::Vec3 MonsterAimPoint(const Monster& monster);

// {"frame", "time", "monsters": [{"x", "y"}] (nearest the gate first, only those in front of the
// camera), "buttons": {name: {"x", "y", "w", "h"}} (only the shown ones with a rectangle)}.
host::JsonValue ScenePoints(host::Host& host);
