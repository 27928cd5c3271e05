/*
 * Passes show and hide requests on to the screen's panel element, and logs an error naming the
 * screen and the action when there is no element.
 */
#include "ui/BaseUI.h"

#include "host/Log.h"
#include "host/SceneObject.h"

host::Panel* BaseUI::ElementOrLog(const char* action) const {
    host::Panel* element = uiElement.Get();
    if (!element) host::Log::Error("Screen \"" + Name() + "\" has no panel element to " + action);
    return element;
}

bool BaseUI::IsVisible() const {
    const host::Panel* element = uiElement.Get();
    return element && element->IsVisible();
}

void BaseUI::Show() {
    if (host::Panel* element = ElementOrLog("show")) element->Show();
}

void BaseUI::Hide() {
    if (host::Panel* element = ElementOrLog("hide")) element->Hide();
}

host::Routine BaseUI::WaitToShow(float waitTime) {
    co_await host::WaitForSeconds{waitTime};
    // The element is looked up after the wait, so one missing by then is logged.
    Show();
}

void BaseUI::Validate() { uiElement.Reset(Owner().Get<host::Panel>()); }
