#pragma once
// The bridge on the device: plain JNI calls into the Java runtime the process runs in. Compiled
// only in Android builds.
//
// The Android front-end hands over the Java VM (from JNI_OnLoad) before the first call. The player
// activity class is the front-end's activity class with a static field holding the running
// activity; its name and field are given to the constructor. A native thread's class loader does not
// see the application's classes, so the front-end should also hand the class itself over from
// JNI_OnLoad (SetPlayerActivityClass); the name is looked up only when it did not.
//
// A Java call that throws does not take the game down: the exception is cleared, an error
// "Android bridge: <call> failed" is logged, and the call returns empty (null handle, zero metrics).
#ifdef __ANDROID__
#include <jni.h>

#include <string>

#include "core/utils/IAndroidBridge.h"

namespace Kestrel::Core::Runtime::Utils {

class JniAndroidBridge final : public IAndroidBridge {
public:
    static void SetJavaVM(JavaVM* vm);
    static void SetPlayerActivityClass(jclass playerActivityClass);

    explicit JniAndroidBridge(std::string playerActivityClass = "com/kestrel/host/PlayerActivity",
                              std::string currentActivityField = "currentActivity");

    JavaHandle PlayerActivityClass() override;
    JavaHandle CurrentActivity(const JavaHandle& playerActivityClass) override;
    JavaHandle GetSystemService(const JavaHandle& activity, std::string_view name) override;
    AndroidDisplayMetrics ReadDisplayMetrics(const JavaHandle& activity) override;
    void Vibrate(const JavaHandle& vibrator, int64_t milliseconds) override;
    void Vibrate(const JavaHandle& vibrator, std::span<const int64_t> pattern, int32_t repeat) override;
    void Cancel(const JavaHandle& vibrator) override;

private:
    std::string playerActivityClass_;
    std::string currentActivityField_;
};

}  // namespace Kestrel::Core::Runtime::Utils
#endif
