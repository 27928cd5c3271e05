#pragma once
// Numbers that pop out of a struck monster and rise as they fade: what each blow took off. They sit
// on the in-game screen and follow the world point they came from, so a number stays with the hit
// when the camera moves. Also used for the "+N" of a picked-up bonus. Presentation only.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"

class DamageNumbers : public host::Behaviour {
    HOST_COMPONENT(DamageNumbers)
public:
    // Designer values (data/feedback.json, DamageNumbers).
    float Life = 0.7f;       // seconds on screen
    float Rise = 1.5f;       // world units risen over that time
    float Pop = 0.4f;        // extra scale at the start
    host::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    host::Color KillColor{1.0f, 0.8f, 0.2f, 1.0f};
    // The labels, made once and reused oldest first.
    std::vector<host::Ref<host::TextLabel>> labels;

    DamageNumbers() = default;
    DamageNumbers(const DamageNumbers&) = default;

    // The scene's one set of numbers, or null.
    static DamageNumbers* Current();

    void ShowDamage(const host::Vec3& world, int32_t damage, bool killed);
    void ShowText(const host::Vec3& world, const std::string& text, const host::Color& color);

    void OnWake() override;
    void OnLateUpdate() override;
    void OnDeactivate() override;
    void VisitReferences(host::ReferenceVisitor& v) override { v(labels); }

private:
    struct Live {
        host::Vec3 world{0.0f};
        double start = 0;
        host::Color color{};
        bool on = false;
    };
    std::vector<Live> live_;
    size_t next_ = 0;
};
