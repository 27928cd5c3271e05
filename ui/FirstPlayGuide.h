#pragma once
// The first-play guide: when a wave starts and the player has never seen it, the tutorial cover opens
// the field with "Swipe to slash"; the first swipe there moves it to the weapon bar with "Tap a
// weapon", and the next tap closes it. A tap (a press that does not travel) anywhere while the field
// is open skips the rest. The cover takes no touches: each goes on to what lies beneath it. Once closed, the player's profile remembers it and "guide_done" is raised
// so the progress is saved. The game goes on underneath all the while: the guide only covers. The
// guide's frame and the in-game screen's safe frame must cover the same rectangle: the cover copies
// its opening's layout from the one into the other.
#include <cstdint>

#include "core/tutorial/GuideMask.h"
#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/SceneObject.h"
#include "host/UIRect.h"

class FirstPlayGuide : public host::Behaviour {
    HOST_COMPONENT(FirstPlayGuide)
public:
    enum class Step : uint8_t { Off, Field, Bar };

    host::Ref<Kestrel::Core::Runtime::Tutorial::GuideMask> mask;
    host::Ref<host::UIRect> field;  // what the first step opens
    host::Ref<host::UIRect> bar;    // what the second step opens
    host::Ref<host::SceneObject> swipeCaption, tapCaption;
    float swipeDistance = 60.0f;  // canvas units a press travels to be a swipe

    FirstPlayGuide() = default;
    FirstPlayGuide(const FirstPlayGuide&) = default;

    // At the start of a wave: opens the field unless the player has seen the guide.
    void Begin();
    // Hides the guide without counting it as seen (the wave ended under it).
    void Close();
    Step CurrentStep() const { return step_; }

    void OnUpdate() override;
    // The cover follows what it opens (a screen's in-animation moves it, so does a resize).
    void OnLateUpdate() override;
    void VisitReferences(host::ReferenceVisitor& v) override {
        v(mask);
        v(field);
        v(bar);
        v(swipeCaption);
        v(tapCaption);
    }

private:
    void Show(Step step);
    void Finish(bool skipped);

    Step step_ = Step::Off;
    bool pressed_ = false;  // a press began while this step was up
    host::Vec2 pressAt_{0.0f};
};
