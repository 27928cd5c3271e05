#pragma once
// Immediate-mode line drawing for on-screen aids, over the host's debug line layer (DebugLines.h):
// points are screen pixels with y up, and a line lasts for the frame in which it is drawn. The
// overloads without a colour use ContentColor, those without a width draw 1 pixel wide, and the
// rectangle ones draw from the rectangle's corner (x, y) to (x + width, y + height).
#include "host/Math.h"
#include "host/Rect.h"

class Drawing {
public:
    Drawing() = delete;

    static inline host::Color ContentColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void DrawLine(const host::Rect& rect);
    static void DrawLine(const host::Rect& rect, const host::Color& color);
    static void DrawLine(const host::Rect& rect, float width);
    static void DrawLine(const host::Rect& rect, const host::Color& color, float width);
    static void DrawLine(const host::Vec2& pointA, const host::Vec2& pointB);
    static void DrawLine(const host::Vec2& pointA, const host::Vec2& pointB, const host::Color& color);
    static void DrawLine(const host::Vec2& pointA, const host::Vec2& pointB, float width);
    static void DrawLine(const host::Vec2& pointA, const host::Vec2& pointB, const host::Color& color, float width);
};
