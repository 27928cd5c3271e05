/*
 * Drives a panel through its four states, with each change either animated or immediate. Show and
 * Hide set the state, tell the PanelManager about pop-ups, raise the start event and then run
 * Animate, whose completion calls Finish to settle the state. The AtOnce variants cancel the
 * animation and write the end values directly. Event handlers may call back into the panel, so the
 * state is checked again after a start event and on completion.
 */
#include "host/Panel.h"

#include "host/Host.h"
#include "host/PanelManager.h"
#include "host/Tweens.h"

namespace host {

namespace {
// These adapt alpha to the colour fade: red, green and blue are filler on reading and ignored on
// writing.
Color GetAlpha(const Component& c) { return Color(1, 1, 1, static_cast<const Panel&>(c).alpha); }
void SetAlpha(Component& c, const Color& color) { static_cast<Panel&>(c).alpha = color.a; }
}  // namespace

// The events and the running animation are not copied, so a copy starts with no subscribers and no
// tween.
Panel::Panel(const Panel& other)
    : Behaviour(other),
      showDuration(other.showDuration),
      hideDuration(other.hideDuration),
      hiddenScale(other.hiddenScale),
      showEase(other.showEase),
      hideEase(other.hideEase),
      isPopup(other.isPopup),
      startHidden(other.startHidden),
      alpha(other.alpha),
      state_(other.state_),
      visible_(other.visible_) {}

void Panel::OnWake() {
    if (startHidden) HideAtOnce();
}

void Panel::OnDestroyed() {
    // A pop-up destroyed while shown must not leave the backdrop behind.
    if (isPopup && visible_)
        if (auto* m = Owner().GetHost().FindSystem<PanelManager>()) m->PopupHidden(*this);
}

void Panel::Show() {
    if (state_ == State::Shown || state_ == State::Showing) return;
    const bool fromHidden = state_ == State::Hidden;
    visible_ = true;
    state_ = State::Showing;
    // Only a fully hidden panel is reset to the start pose. One caught while Hiding, say at alpha
    // 0.4, keeps its values and fades up from there.
    if (fromHidden) {
        alpha = 0;
        GetTransform().SetLocalScale(Vec3(hiddenScale));
        Owner().SetActive(true);
    }
    if (isPopup)
        if (auto* m = Owner().GetHost().FindSystem<PanelManager>()) m->PopupShown(*this);
    onShowStarted.Raise();
    // A handler of onShowStarted may already have called Hide; animating here would then cancel
    // the hide animation.
    if (state_ == State::Showing) Animate(1.0f, 1.0f, showDuration, showEase, true);
}

void Panel::Hide() {
    if (state_ == State::Hidden || state_ == State::Hiding) return;
    visible_ = false;
    state_ = State::Hiding;
    if (isPopup)
        if (auto* m = Owner().GetHost().FindSystem<PanelManager>()) m->PopupHidden(*this);
    onHideStarted.Raise();
    if (state_ == State::Hiding) Animate(0.0f, hiddenScale, hideDuration, hideEase, false);
}

void Panel::Animate(float toAlpha, float toScale, float duration, Ease ease, bool showing) {
    // The earlier sequence must stop first, or two would write alpha and scale at the same time.
    animation_.Cancel();
    // The callback holds a Ref rather than this, so a panel destroyed before the sequence
    // completes is skipped.
    Ref<Panel> self(this);
    animation_ = Sequence::Create();
    animation_.Append(Tweens::FadeColor(*this, &GetAlpha, &SetAlpha, toAlpha, duration).WithEase(ease))
        .Join(Tweens::Scale(GetTransform(), Vec3(toScale), duration).WithEase(ease))
        .WhenComplete([self, showing] {
            if (Panel* p = self.Get()) p->Finish(showing);
        });
}

void Panel::Finish(bool showing) {
    if (showing) {
        if (state_ != State::Showing) return;
        state_ = State::Shown;
        onShown.Raise();
    } else {
        if (state_ != State::Hiding) return;
        state_ = State::Hidden;
        // The object is deactivated before onHidden, so a handler that calls Show again is not
        // undone afterwards.
        Owner().SetActive(false);
        onHidden.Raise();
    }
}

void Panel::ShowAtOnce() {
    animation_.Cancel();
    visible_ = true;
    state_ = State::Shown;
    alpha = 1;
    GetTransform().SetLocalScale(Vec3(1.0f));
    Owner().SetActive(true);
    if (isPopup)
        if (auto* m = Owner().GetHost().FindSystem<PanelManager>()) m->PopupShown(*this);
}

void Panel::HideAtOnce() {
    animation_.Cancel();
    visible_ = false;
    state_ = State::Hidden;
    alpha = 0;
    GetTransform().SetLocalScale(Vec3(hiddenScale));
    if (isPopup)
        if (auto* m = Owner().GetHost().FindSystem<PanelManager>()) m->PopupHidden(*this);
    Owner().SetActive(false);
}

}  // namespace host
