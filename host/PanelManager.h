#pragma once
// The panels' manager of a host: the background queue. Once set up with a backdrop panel and the
// canvas transform that holds it, every pop-up panel that shows joins the queue and the backdrop is
// moved right under the topmost one (same parent, drawn just before it) and shown; when a pop-up
// hides, the backdrop moves under the one below, or, when none is left, hides and goes back to the
// canvas.
#include <vector>

#include "host/Object.h"
#include "host/System.h"

namespace host {

class Panel;
class Transform;

class PanelManager final : public System {
public:
    explicit PanelManager(Host& host) : System(host) {}

    static PanelManager& Current();

    void SetupBackgroundQueue(Panel& backdrop, Transform& canvas);
    Panel* Backdrop() const { return backdrop_.Get(); }
    // The pop-ups shown, oldest first; the last is on top.
    std::vector<Panel*> Popups() const;
    Panel* TopPopup() const;

    void PopupShown(Panel& popup);
    void PopupHidden(Panel& popup);

private:
    void Prune();
    void PlaceBackdrop();

    Ref<Panel> backdrop_;
    Ref<Transform> canvas_;
    std::vector<Ref<Panel>> queue_;
};

}  // namespace host
