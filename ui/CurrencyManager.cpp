#include "ui/CurrencyManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/utils/WaitUtils.h"
#include "host/Log.h"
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
    counting_ = StartRoutine(CoinsAmountUpdate());
}

void CurrencyManager::SetCoinsText(int32_t amount) {
    if (!TextAmount) {
        host::Log::Error("CurrencyManager on " + Name() + " has no label to show " + std::to_string(amount));
        return;
    }
    TextAmount->text = std::to_string(amount);
    TextAmount->SetAllDirty();
}

host::Routine CurrencyManager::CoinsAmountUpdate() {
    while (BaseAmount < FinalAmount) {
        const int64_t next = static_cast<int64_t>(BaseAmount) + kStep;
        BaseAmount = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
        SetCoinsText(BaseAmount);
        co_await WaitUtils::Wait0p05Sec;
    }
}
