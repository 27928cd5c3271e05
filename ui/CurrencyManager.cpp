/*
 * Shows an amount on a label and steps it towards a target. StepUp does the arithmetic for both
 * paths: the timed routine and the immediate run-through for an inactive object. BaseAmount is the
 * running value itself, so a stopped count resumes from it.
 */
#include "ui/CurrencyManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/utils/WaitUtils.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/TextLabel.h"
#include "host/Transform.h"

using Kestrel::Core::Runtime::Utils::WaitUtils;

namespace {
constexpr int32_t kStep = 10;
}  // namespace

void CurrencyManager::VisitReferences(host::ReferenceVisitor& v) {
    v(Coins);
    v(TextAmount);
}

void CurrencyManager::OnStart() { SetCoinsText(BaseAmount); }

void CurrencyManager::OnFirstCoinCounted() {
    StopRoutine(counting_);
    if (!Owner().ActiveInHierarchy()) {
        // The panel closed before the coins landed: no count-up to watch, so show where it ends.
        while (StepUp()) {}
        return;
    }
    counting_ = StartRoutine(CoinsAmountUpdate());
}

bool CurrencyManager::StepUp() {
    // From 0 with an end of 25 the label shows 10, 20 and 30; the next call returns false.
    if (BaseAmount >= FinalAmount) return false;
    const int64_t next = static_cast<int64_t>(BaseAmount) + kStep;
    BaseAmount = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
    SetCoinsText(BaseAmount);
    return true;
}

void CurrencyManager::SetCoinsText(int32_t amount) {
    if (!TextAmount) {
        host::Log::Error("CurrencyManager on " + Name() + " has no label to show " + std::to_string(amount));
        return;
    }
    TextAmount->text = std::to_string(amount);
    TextAmount->SetAllDirty();
}

// The first step comes at once and the pause follows each step.
host::Routine CurrencyManager::CoinsAmountUpdate() {
    while (StepUp()) co_await WaitUtils::Wait0p05Sec;
}
