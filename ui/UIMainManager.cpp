/*
 * Hands the canvas backdrop to the panel manager at start, finds the screens' buttons by name and
 * shows the held screens, backdrop and buttons to a reference visitor.
 */
#include "ui/UIMainManager.h"

#include "host/Log.h"
#include "host/PanelManager.h"
#include "host/SceneObject.h"

void UIMainManager::OnStart() {
    // The queue's room of 3 is only a hint; no screen queues pop-ups yet.
    queuePopup_ = PopupQueue{};
    if (host::Panel* backdrop = background.Get())
        host::PanelManager::Current().SetupBackgroundQueue(*backdrop, GetTransform());
    else
        host::Log::Error("UIMainManager has no backdrop to give the panel manager");
}

host::Button* UIMainManager::FindButton(std::string_view name) const {
    for (const auto& b : buttons_)
        if (b.name == name) return b.button.Get();
    // Reached only when no name matches; a matching entry whose reference is empty gives null too.
    return nullptr;
}

void UIMainManager::VisitReferences(host::ReferenceVisitor& v) {
    v(HomePanel);
    v(InGamePanel);
    v(EndGamePanel);
    v(background);
    for (auto& b : buttons_) v(b.button);
}
