#pragma once
// The bridge off the device: display metrics come from the host's screen (its real size in pixels
// and dots per inch, at the platform's baseline of 160 dpi for a density of 1), and vibration
// requests are written to the log, so that what a phone would do can be seen in a desktop run:
//   "Vibrator: vibrate 200 ms"
//   "Vibrator: vibrate pattern [0, 100, 50, 100] repeat -1"
//   "Vibrator: cancel"
#include "core/utils/IAndroidBridge.h"

namespace Kestrel::Core::Runtime::Utils {

class DesktopAndroidBridge final : public IAndroidBridge {
public:
    JavaHandle PlayerActivityClass() override;
    JavaHandle CurrentActivity(const JavaHandle& playerActivityClass) override;
    JavaHandle GetSystemService(const JavaHandle& activity, std::string_view name) override;
    AndroidDisplayMetrics ReadDisplayMetrics(const JavaHandle& activity) override;
    void Vibrate(const JavaHandle& vibrator, int64_t milliseconds) override;
    void Vibrate(const JavaHandle& vibrator, std::span<const int64_t> pattern, int32_t repeat) override;
    void Cancel(const JavaHandle& vibrator) override;
};

}  // namespace Kestrel::Core::Runtime::Utils
