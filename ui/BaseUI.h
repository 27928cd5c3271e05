#pragma once
// The base of the full-screen panels: a thin wrapper around the panel element on the same object,
// which shows and hides with its own in- and out-animations.
#include "host/Behaviour.h"
#include "host/Panel.h"
#include "host/RaycastFilter.h"
#include "host/Routine.h"

class BaseUI : public host::Behaviour, public host::RaycastFilter {
public:
    const host::Ref<host::Panel>& UiElement() const { return uiElement; }

    // The element's own visible flag: set by Show and cleared by Hide at once, so it says where the
    // screen is heading. False when the screen has no element.
    bool IsVisible() const;
    // Animated, never instant.
    void Show();
    void Hide();
    void CloseUIElement() { Hide(); }
    // For the caller to start on this screen: waits, then shows it.
    host::Routine WaitToShow(float waitTime);

    // Named for the four moments of the element's animations; nothing overrides or calls them yet.
    virtual void OnInAnimationStart() {}
    virtual void OnInAnimationFinish() {}
    virtual void OnOutAnimationStart() {}
    virtual void OnOutAnimationFinish() {}

    // A screen on its way out lets the pointer through at once, so a press on the battlefield just
    // after the home screen's tap reaches the weapon instead of the fading screen.
    bool IsRaycastLocationValid(const host::Vec2&, const host::Camera*) const override { return IsVisible(); }

    // What the editor's validation does: finds the element on this object and keeps it.
    void Validate();

    void VisitReferences(host::ReferenceVisitor& v) override { v(uiElement); }

protected:
    BaseUI() = default;
    BaseUI(const BaseUI&) = default;

    host::Ref<host::Panel> uiElement;

private:
    host::Panel* ElementOrLog(const char* action) const;
};
