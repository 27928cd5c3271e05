/*
 * Keeps the process-wide bridge in one shared pointer that is never null, choosing the default
 * implementation at compile time.
 */
#include "core/utils/IAndroidBridge.h"

#ifdef __ANDROID__
#include "core/utils/JniAndroidBridge.h"
#else
#include "core/utils/DesktopAndroidBridge.h"
#endif

namespace Kestrel::Core::Runtime::Utils {

namespace {
std::shared_ptr<IAndroidBridge> PlatformBridge() {
#ifdef __ANDROID__
    return std::make_shared<JniAndroidBridge>();
#else
    return std::make_shared<DesktopAndroidBridge>();
#endif
}

// Built on first use, so it is ready even for calls made during static initialisation.
std::shared_ptr<IAndroidBridge>& Slot() {
    static std::shared_ptr<IAndroidBridge> bridge = PlatformBridge();
    return bridge;
}
}  // namespace

// The reference lasts only until SetCurrent drops the bridge, unless another owner keeps it alive.
IAndroidBridge& IAndroidBridge::Current() { return *Slot(); }

void IAndroidBridge::SetCurrent(std::shared_ptr<IAndroidBridge> bridge) {
    Slot() = bridge ? std::move(bridge) : PlatformBridge();
}

}  // namespace Kestrel::Core::Runtime::Utils
