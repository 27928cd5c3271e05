/*
 * Struck starts the shake and paints the flash at full strength, then OnUpdate fades it back to
 * the pieces' own colours.
 */
#include "game/combat/GateFeedback.h"

#include <algorithm>

#include "game/combat/ScreenShake.h"
#include "host/Host.h"

void GateFeedback::Struck(bool fell) {
    const Kick& k = fell ? Fall : Hit;
    if (auto* s = shake.Get()) s->Kick(k.Shake, k.ShakeSeconds);
    if (!(k.FlashSeconds > 0)) return;
    // Colours are taken only when the counts differ, so a blow landing mid-flash does not store
    // the flash colour as a piece's own.
    if (base_.size() != renderers.size()) {
        base_.clear();
        for (auto& r : renderers) base_.push_back(r ? r->material.color : host::Color{});
    }
    current_ = k;
    flashStart_ = host::Time::Now();
    flashing_ = true;
    Paint(1.0f);
}

void GateFeedback::OnUpdate() {
    if (!flashing_) return;
    // With FlashSeconds 0.2, k is 0.75 after 0.05 seconds; the last paint at 0 restores the base
    // colours.
    const float k = 1.0f - static_cast<float>(host::Time::Now() - flashStart_) / current_.FlashSeconds;
    Paint(std::max(k, 0.0f));
    if (k <= 0.0f) flashing_ = false;
}

void GateFeedback::Paint(float k) {
    const float t = std::clamp(current_.Flash.a * k, 0.0f, 1.0f);
    for (size_t i = 0; i < renderers.size() && i < base_.size(); ++i) {
        host::MeshRenderer* r = renderers[i].Get();
        if (!r) continue;
        const host::Color& b = base_[i];
        r->material.color = {b.r + (current_.Flash.r - b.r) * t, b.g + (current_.Flash.g - b.g) * t,
                             b.b + (current_.Flash.b - b.b) * t, b.a};
    }
}
