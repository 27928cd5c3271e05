/*
 * Walks the player through two steps, Field and Bar, by watching the pointer while the game runs
 * on. Begin opens the first step, OnUpdate turns a completed press into the next step or the end,
 * and OnLateUpdate keeps the cover aligned. The shared step_ governs this: at Off both update
 * methods return at once.
 */
#include "ui/FirstPlayGuide.h"

#include "core/singleton/Singleton.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "host/Canvas.h"
#include "host/Host.h"
#include "host/InputSystem.h"
#include "host/Log.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

void FirstPlayGuide::Begin() {
    const GameManager* game = Singleton<GameManager>::Instance().Get();
    if (!game || game->PlayerProfile.GuideSeen) return;
    if (!mask || !field || !bar) {
        host::Log::Error("FirstPlayGuide on " + Name() + " is missing its cover, field or weapon bar");
        return;
    }
    Show(Step::Field);
}

void FirstPlayGuide::Close() {
    step_ = Step::Off;
    pressed_ = false;
    if (auto* m = mask.Get()) m->Close();
    if (auto* c = swipeCaption.Get()) c->SetActive(false);
    if (auto* c = tapCaption.Get()) c->SetActive(false);
}

void FirstPlayGuide::Show(Step step) {
    step_ = step;
    // The press that opened this step (the home screen's tap, the swipe) is not an answer to it.
    pressed_ = false;
    auto* m = mask.Get();
    if (!m) return;
    m->Play(step == Step::Field ? field.Get() : bar.Get());
    if (auto* c = swipeCaption.Get()) c->SetActive(step == Step::Field);
    if (auto* c = tapCaption.Get()) c->SetActive(step == Step::Bar);
}

void FirstPlayGuide::OnLateUpdate() {
    if (step_ == Step::Off) return;
    if (auto* m = mask.Get()) m->Play(step_ == Step::Field ? field.Get() : bar.Get());
}

void FirstPlayGuide::Finish(bool skipped) {
    Close();
    // Set before the event is raised, so that a listener saving the profile finds it already true.
    if (GameManager* game = Singleton<GameManager>::Instance().Get()) game->PlayerProfile.GuideSeen = true;
    GameEvents::Raise("guide_done", {{"skipped", skipped}});
}

void FirstPlayGuide::OnUpdate() {
    if (step_ == Step::Off) return;
    const host::InputSystem& input = Owner().GetHost().GetSystem<host::InputSystem>();
    if (input.PointerPressed()) {
        pressed_ = true;
        pressAt_ = input.PointerPosition();
    }
    if (!input.PointerReleased() || !pressed_) return;
    pressed_ = false;
    const host::UIRect* rect = Owner().Get<host::UIRect>();
    const host::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // Dividing by the canvas scale turns pixels into canvas units: 120 pixels at a scale of 2 are
    // 60 units, just enough for the default swipeDistance.
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    const float travelled = glm::length(input.PointerPosition() - pressAt_) / scale;
    // On the bar any press ends the guide as completed; on the field a press too short to be a
    // swipe ends it as skipped.
    if (step_ == Step::Field && travelled >= swipeDistance)
        Show(Step::Bar);
    else
        Finish(step_ == Step::Field);
}
