#pragma once
// The end screen: the win or the lose panel, with buttons to go on to the next wave or to retry.
#include "host/SceneObject.h"
#include "ui/BaseUI.h"

class EndGamePanel : public BaseUI {
    HOST_COMPONENT(EndGamePanel)
public:
    host::Ref<host::SceneObject> winpanel;
    host::Ref<host::SceneObject> losepane;

    EndGamePanel() = default;
    EndGamePanel(const EndGamePanel&) = default;

    void EndGame(bool isWin);
    // Button handlers. Neither hides the screen: preparing the wave does, and until then a second
    // tap (during the out-animation) is ignored, so the wave is not advanced twice.
    void Next();
    void Retry();

    void VisitReferences(host::ReferenceVisitor& v) override {
        BaseUI::VisitReferences(v);
        v(winpanel);
        v(losepane);
    }
};
