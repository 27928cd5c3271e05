#pragma once
// How a blow on the castle gate feels: the gate's pieces flash and the view shakes, harder when the
// gate falls. Presentation only; the gate's hit points and fall are GateCastle's.
#include <vector>

#include "game/combat/ScreenShake.h"
#include "host/Behaviour.h"
#include "host/MeshRenderer.h"

class GateFeedback : public host::Behaviour {
    HOST_COMPONENT(GateFeedback)
public:
    struct Kick {
        float Shake = 0.0f;         // world units
        float ShakeSeconds = 0.0f;
        host::Color Flash{1, 1, 1, 0};  // alpha: how far the pieces go towards the colour
        float FlashSeconds = 0.0f;
    };
    Kick Hit, Fall;
    std::vector<host::Ref<host::MeshRenderer>> renderers;
    host::Ref<ScreenShake> shake;  // may be empty: no shake

    GateFeedback() = default;
    GateFeedback(const GateFeedback&) = default;

    void Struck(bool fell);
    void OnStart() override { base_.reserve(renderers.size()); }  // the first blow allocates nothing
    void OnUpdate() override;

    void VisitReferences(host::ReferenceVisitor& v) override {
        v(renderers);
        v(shake);
    }

private:
    void Paint(float k);

    std::vector<host::Color> base_;  // the pieces' own colours, taken before the first flash
    Kick current_;
    double flashStart_ = 0;
    bool flashing_ = false;
};
