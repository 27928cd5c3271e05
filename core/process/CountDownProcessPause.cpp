/*
 * Puts a platform-dependent halt in front of the shared count.
 */
#include "core/process/CountDownProcessPause.h"

#include "host/Screen.h"

namespace Kestrel::Core::Runtime::Process {

void CountDownProcessPause::Update(float dt) {
    // Returning before the base call keeps the part-second already gathered.
    if (isPause && host::Screen::CurrentPlatform() == host::Platform::IOS) return;
    CountDownBase::Update(dt);
}

void CountDownProcessPause::Pause(bool _isPause) { isPause = _isPause; }

}  // namespace Kestrel::Core::Runtime::Process
