/*
 * Tracks which screen would be up from three timeline events, and registers buttons whose
 * availability compares that state with the screen they belong to.
 */
#include "game/scene/ScreenStandIn.h"

#include "game/flow/GameController.h"
#include "game/scene/SceneButtons.h"

void ScreenStandIn::OnWake() {
    token_ = GameEvents::Raised().Subscribe([this](std::string_view event, const host::JsonValue&) {
        if (event == "wave_prepared")
            shown_ = Shown::Home;
        else if (event == "play_started")
            shown_ = Shown::InGame;
        else if (event == "end_screen")
            shown_ = Shown::End;
    });
}

void ScreenStandIn::OnDestroyed() {
    if (token_) GameEvents::Raised().Unsubscribe(token_);
    token_ = 0;
}

void ScreenStandIn::Register(SceneButtons& buttons) {
    // The buttons keep these checks after Register returns, so they hold a Ref and test it before
    // reading shown_.
    host::Ref<ScreenStandIn> self(this);
    auto shownIs = [self](Shown s) { return [self, s] { return self && self->shown_ == s; }; };
    // The controller is looked up at each press, not at registration; without one the press does
    // nothing.
    auto controller = [](auto call) {
        return [call] {
            if (auto* gc = GameController::Instance().Get()) call(*gc);
        };
    };
    buttons.Add("play", shownIs(Shown::Home), controller([](GameController& gc) { gc.TapToPlay(); }));
    buttons.Add("next", shownIs(Shown::End), controller([](GameController& gc) { gc.NextWave(); }));
    buttons.Add("retry", shownIs(Shown::End), controller([](GameController& gc) { gc.Retry(); }));
}
