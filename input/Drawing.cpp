/*
 * Funnels the DrawLine overloads into the last one, which adds a screen-space line to the host's
 * debug lines. ContentColor is read at the time of the call, so a change applies to calls made
 * after it.
 */
#include "input/Drawing.h"

#include "host/DebugLines.h"

void Drawing::DrawLine(const host::Rect& rect) { DrawLine(rect, ContentColor, 1.0f); }
void Drawing::DrawLine(const host::Rect& rect, const host::Color& color) { DrawLine(rect, color, 1.0f); }
void Drawing::DrawLine(const host::Rect& rect, float width) { DrawLine(rect, ContentColor, width); }
void Drawing::DrawLine(const host::Rect& rect, const host::Color& color, float width) {
    // Min and Max are opposite corners, so this is the rectangle's diagonal, not its outline.
    DrawLine(rect.Min(), rect.Max(), color, width);
}
void Drawing::DrawLine(const host::Vec2& pointA, const host::Vec2& pointB) { DrawLine(pointA, pointB, ContentColor, 1.0f); }
void Drawing::DrawLine(const host::Vec2& pointA, const host::Vec2& pointB, const host::Color& color) {
    DrawLine(pointA, pointB, color, 1.0f);
}
void Drawing::DrawLine(const host::Vec2& pointA, const host::Vec2& pointB, float width) {
    DrawLine(pointA, pointB, ContentColor, width);
}
void Drawing::DrawLine(const host::Vec2& pointA, const host::Vec2& pointB, const host::Color& color, float width) {
    host::DebugLines::AddScreen(pointA, pointB, color, width);
}
