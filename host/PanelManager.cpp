/*
 * Keeps the shown pop-ups in a queue, newest last, and puts one shared backdrop beneath the last
 * living one. Panels report through PopupShown and PopupHidden; both update the queue and then
 * call PlaceBackdrop, which works out the backdrop's place afresh from the queue.
 */
#include "host/PanelManager.h"

#include <algorithm>

#include "host/Host.h"
#include "host/Log.h"
#include "host/Panel.h"

namespace host {

PanelManager& PanelManager::Current() { return Host::Current().GetSystem<PanelManager>(); }

void PanelManager::SetupBackgroundQueue(Panel& backdrop, Transform& canvas) {
    backdrop_ = &backdrop;
    canvas_ = &canvas;
    // Otherwise the Show call in PlaceBackdrop would lead back into PopupShown with the backdrop
    // as the top pop-up.
    backdrop.isPopup = false;  // the backdrop never queues itself
    Prune();
    PlaceBackdrop();
}

void PanelManager::Prune() {
    std::erase_if(queue_, [](const Ref<Panel>& p) { return !p; });
}

std::vector<Panel*> PanelManager::Popups() const {
    std::vector<Panel*> out;
    for (const auto& p : queue_)
        if (Panel* panel = p.Get()) out.push_back(panel);
    return out;
}

Panel* PanelManager::TopPopup() const {
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (Panel* p = it->Get()) return p;
    return nullptr;
}

void PanelManager::PopupShown(Panel& popup) {
    Prune();
    // Removing an earlier entry first keeps each pop-up in the queue once: showing A again in [A,
    // B] gives [B, A].
    std::erase_if(queue_, [&](const Ref<Panel>& p) { return p.Get() == &popup; });
    queue_.emplace_back(&popup);
    PlaceBackdrop();
}

void PanelManager::PopupHidden(Panel& popup) {
    std::erase_if(queue_, [&](const Ref<Panel>& p) { return !p || p.Get() == &popup; });
    PlaceBackdrop();
}

void PanelManager::PlaceBackdrop() {
    Panel* backdrop = backdrop_.Get();
    if (!backdrop) return;
    Transform& b = backdrop->GetTransform();
    if (Panel* top = TopPopup()) {
        Transform& t = top->GetTransform();
        if (t.Parent() && b.Parent() != t.Parent()) b.SetParent(t.Parent(), false);
        b.SetAsLastSibling();
        // The order of these two calls matters: siblings [top, X, backdrop] become [X, backdrop,
        // top], leaving the backdrop directly before the pop-up.
        t.SetAsLastSibling();
        backdrop->Show();
        return;
    }
    backdrop->Hide();
    if (Transform* canvas = canvas_.Get(); canvas && b.Parent() != canvas) b.SetParent(canvas, false);
}

}  // namespace host
