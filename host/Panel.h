#pragma once
// A UI element that shows and hides with animations of its own: it fades its group alpha and scales
// from hiddenScale to 1 when shown, and back when hidden, over its designer-set durations.
//
// States: Hidden → Show() → Showing → (showDuration later) Shown → Hide() → Hiding → (hideDuration
// later) Hidden. Show activates the object at once; the object is deactivated when the out-animation
// ends. Asking for the state it is already in or heading to does nothing; asking for the other one
// mid-animation turns back from where it is. The visible flag is set by Show and cleared by Hide at
// once, so it tells where the panel is heading, not whether it is still on screen.
//
// alpha multiplies the opacity of everything under the panel (the front-end applies it). A pop-up
// takes the panel manager's backdrop under itself while it is shown (see PanelManager.h).
#include "host/Behaviour.h"
#include "host/Ease.h"
#include "host/Event.h"
#include "host/Math.h"
#include "host/Sequence.h"

namespace host {

class Panel final : public Behaviour {
    HOST_COMPONENT(Panel)
public:
    enum class State { Hidden, Showing, Shown, Hiding };

    // Designer values.
    float showDuration = 0.25f;
    float hideDuration = 0.2f;
    float hiddenScale = 0.85f;
    Ease showEase = Ease::OutBack;
    Ease hideEase = Ease::InQuad;
    bool isPopup = false;
    bool startHidden = false;  // hidden, without animation, when the panel wakes

    float alpha = 1.0f;

    Event<> onShowStarted;
    Event<> onShown;
    Event<> onHideStarted;
    Event<> onHidden;

    Panel() = default;
    Panel(const Panel& other);

    void Show();
    void Hide();
    // Straight to the end state, without animation or events in between.
    void ShowAtOnce();
    void HideAtOnce();

    bool IsVisible() const { return visible_; }
    State CurrentState() const { return state_; }

    void OnWake() override;
    void OnDestroyed() override;

private:
    void Animate(float toAlpha, float toScale, float duration, Ease ease, bool showing);
    void Finish(bool showing);

    Sequence animation_;
    State state_ = State::Shown;
    bool visible_ = true;
};

}  // namespace host
