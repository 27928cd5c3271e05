#pragma once
// CurrencyManager: a coin label that counts up in steps of 10, one step every 0.05 s, from BaseAmount
// to the first step at or above FinalAmount once the first flying coin has landed
// (OnFirstCoinCounted, bound to an attractor's particle-done callback). The label shows BaseAmount
// from the start.
//
// Choices of ours: a second OnFirstCoinCounted while a count-up runs restarts it from where it is,
// so the pace stays one step every 0.05 s; steps stop at the largest 32-bit amount instead of
// overflowing.
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace host {
class TextLabel;
class Transform;
}  // namespace host

class CurrencyManager : public host::Behaviour {
    HOST_COMPONENT(CurrencyManager)
public:
    host::Ref<host::Transform> Coins;
    host::Ref<host::TextLabel> TextAmount;
    int32_t BaseAmount = 0;
    int32_t FinalAmount = 0;

    CurrencyManager() = default;
    CurrencyManager(const CurrencyManager& other)
        : host::Behaviour(other),
          Coins(other.Coins),
          TextAmount(other.TextAmount),
          BaseAmount(other.BaseAmount),
          FinalAmount(other.FinalAmount) {}

    void OnStart() override;
    void VisitReferences(host::ReferenceVisitor& v) override;

    void OnFirstCoinCounted();

private:
    void SetCoinsText(int32_t amount);
    // One step of the count towards FinalAmount; false once it is there.
    bool StepUp();
    host::Routine CoinsAmountUpdate();

    host::RoutineHandle counting_{};
};
