/*
 * Turns the safe area, given in screen pixels, into offsets of the owner's stretched rectangle in
 * canvas units.
 */
#include "ui/SafeAreaFrame.h"

#include "host/Canvas.h"
#include "host/Rect.h"
#include "host/Screen.h"
#include "host/SceneObject.h"
#include "host/UIRect.h"

void SafeAreaFrame::Fit() {
    host::UIRect* rect = Owner().Get<host::UIRect>();
    if (!rect) return;
    const host::Canvas* canvas = rect->GetCanvas();
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    const host::Rect safe = host::Screen::SafeArea();
    const float w = static_cast<float>(host::Screen::Width()), h = static_cast<float>(host::Screen::Height());
    const host::Vec2 low{safe.x / scale, safe.y / scale};
    // Offsets from the far corner are negative to pull inwards: 1000 pixels wide, x 40, width 900,
    // scale 2 gives -(1000 - 40 - 900) / 2 = -30.
    const host::Vec2 high{-(w - safe.x - safe.width) / scale, -(h - safe.y - safe.height) / scale};
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    if (rect->OffsetMin() != low) rect->SetOffsetMin(low);
    if (rect->OffsetMax() != high) rect->SetOffsetMax(high);
}
