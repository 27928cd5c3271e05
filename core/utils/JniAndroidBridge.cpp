/*
 * Carries out the bridge calls over JNI. The front-end hands over the Java VM first and may then
 * hand over the activity class; after that each call fetches the calling thread's environment,
 * looks up a method or field by name and signature, and checks for a Java exception before going
 * on. Objects that outlive a call are held as global references inside handles, while temporary
 * ones die with a LocalFrame or are deleted by Own. A failure yields a null handle, zero metrics
 * or no action, and since null handles are accepted as input, it passes down the chain without a
 * crash.
 */
#ifdef __ANDROID__
#include "core/utils/JniAndroidBridge.h"

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
// Shared by the whole process, unlike a JNIEnv, which is valid only on its own thread and is
// therefore fetched anew in each call.
JavaVM* gVm = nullptr;
jclass gPlayerActivityClass = nullptr;  // a global reference, when the front-end handed one over

// The calling thread's JNI environment, attaching the thread when it is not attached yet.
JNIEnv* Env() {
    if (!gVm) {
        host::Log::Error("Android bridge: no Java VM was handed over");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Only a detached thread is attached; for an unsupported JNI version env stays null and the
    // caller gives up.
    if (state == JNI_EDETACHED && gVm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    return env;
}

// A pending Java exception would abort the next JNI call; clear it and say which call failed.
bool Failed(JNIEnv* env, const char* call) {
    if (!env->ExceptionCheck()) return false;
    // Describe prints the Java stack trace to the system log, so it has to come before the clear.
    env->ExceptionDescribe();
    env->ExceptionClear();
    host::Log::Error(std::string("Android bridge: ") + call + " failed");
    return true;
}

// A handle owning a global reference: the reference is deleted with the last handle.
JavaHandle Hold(jobject global, std::string name) {
    // Null in gives a null handle, so callers can test the handle itself rather than its ref.
    if (!global) return nullptr;
    return JavaHandle(new JavaObject{global, std::move(name)}, [](JavaObject* o) {
        // The last handle may go on a different thread from the one that made it, so the
        // environment is looked up here rather than captured. With no VM the reference is skipped
        // and only the C++ object is freed.
        if (JNIEnv* e = gVm ? Env() : nullptr) e->DeleteGlobalRef(static_cast<jobject>(o->ref));
        delete o;
    });
}

// Promotes a local reference to a global one owned by the handle; the local one is released.
JavaHandle Own(JNIEnv* env, jobject local, std::string name) {
    if (!local) return nullptr;
    // A local reference is valid only on its thread and until the native call returns, so a handle
    // that is kept needs a global one.
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return Hold(global, std::move(name));
}

jobject Ref(const JavaHandle& h) { return h ? static_cast<jobject>(h->ref) : nullptr; }

// Every local reference made between the two is released by the pop.
struct LocalFrame {
    JNIEnv* env;
    bool pushed;
    // Asks for room for 16 local references. When the push fails a Java OutOfMemoryError is
    // pending, and Failed clears it; users must check pushed before making references.
    explicit LocalFrame(JNIEnv* e) : env(e), pushed(e->PushLocalFrame(16) == 0) {
        if (!pushed) Failed(env, "PushLocalFrame");
    }
    ~LocalFrame() {
        // Popping without a successful push would release a frame that belongs to the caller.
        if (pushed) env->PopLocalFrame(nullptr);
    }
};
}  // namespace

void JniAndroidBridge::SetJavaVM(JavaVM* vm) { gVm = vm; }

// Needs SetJavaVM first: without an environment it returns and keeps the class it had. Passing
// null drops the stored class, and PlayerActivityClass goes back to looking it up by name.
void JniAndroidBridge::SetPlayerActivityClass(jclass playerActivityClass) {
    JNIEnv* env = Env();
    if (!env) return;
    if (gPlayerActivityClass) env->DeleteGlobalRef(gPlayerActivityClass);
    // The argument may be a local reference that ends with the caller's native method, so a global
    // one of our own is stored.
    gPlayerActivityClass = playerActivityClass ? static_cast<jclass>(env->NewGlobalRef(playerActivityClass)) : nullptr;
}

// The class name goes to FindClass, which takes slashes rather than dots, as in
// android/app/Activity.
JniAndroidBridge::JniAndroidBridge(std::string playerActivityClass, std::string currentActivityField)
    : playerActivityClass_(std::move(playerActivityClass)), currentActivityField_(std::move(currentActivityField)) {}

JavaHandle JniAndroidBridge::PlayerActivityClass() {
    JNIEnv* env = Env();
    if (!env) return nullptr;
    // A second global reference is made because the handle deletes its own; giving it the stored
    // one would leave gPlayerActivityClass dangling.
    if (gPlayerActivityClass) return Hold(env->NewGlobalRef(gPlayerActivityClass), playerActivityClass_);
    // On a thread attached from native code FindClass searches the system class loader, which does
    // not know the app's classes; a class handed over beforehand avoids that.
    jclass cls = env->FindClass(playerActivityClass_.c_str());
    if (Failed(env, "FindClass")) return nullptr;
    return Own(env, cls, playerActivityClass_);
}

JavaHandle JniAndroidBridge::CurrentActivity(const JavaHandle& playerActivityClass) {
    JNIEnv* env = Env();
    auto cls = static_cast<jclass>(Ref(playerActivityClass));
    if (!env || !cls) return nullptr;
    // The signature must match the declared type of the field exactly; a field declared as a
    // subclass of Activity is not found.
    jfieldID field = env->GetStaticFieldID(cls, currentActivityField_.c_str(), "Landroid/app/Activity;");
    if (Failed(env, "GetStaticFieldID currentActivity")) return nullptr;
    jobject activity = env->GetStaticObjectField(cls, field);
    if (Failed(env, "GetStaticObjectField currentActivity")) return nullptr;
    // The field can be null without an exception, for example before an activity runs; Own then
    // returns a null handle.
    return Own(env, activity, "current activity");
}

JavaHandle JniAndroidBridge::GetSystemService(const JavaHandle& activity, std::string_view name) {
    JNIEnv* env = Env();
    jobject act = Ref(activity);
    if (!env || !act) return nullptr;
    // Declared outside the block so that the global reference outlives the frame, which releases
    // the class, the string and the local result.
    jobject service = nullptr;
    {
        LocalFrame frame(env);
        if (!frame.pushed) return nullptr;
        jclass cls = env->GetObjectClass(act);
        jmethodID method = env->GetMethodID(cls, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
        if (Failed(env, "GetMethodID getSystemService")) return nullptr;
        // A string_view need not end in a zero byte, which NewStringUTF requires, hence the copy.
        const std::string text(name);
        jstring arg = env->NewStringUTF(text.c_str());
        jobject local = env->CallObjectMethod(act, method, arg);
        if (Failed(env, "getSystemService")) return nullptr;
        // Survives the frame's pop; released by the handle.
        if (local) service = env->NewGlobalRef(local);
    }
    // Hold rather than Own, as the reference is already global. An unknown service name gives null
    // from Java and so a null handle.
    return Hold(service, std::string(name));
}

AndroidDisplayMetrics JniAndroidBridge::ReadDisplayMetrics(const JavaHandle& activity) {
    // Starts with all fields 0, which is what the early returns below hand back.
    AndroidDisplayMetrics m;
    JNIEnv* env = Env();
    jobject act = Ref(activity);
    if (!env || !act) return m;
    // Seven local references are made below (three objects and four classes), well within the
    // frame's 16.
    LocalFrame frame(env);
    if (!frame.pushed) return m;
    jclass metricsClass = env->FindClass("android/util/DisplayMetrics");
    if (Failed(env, "FindClass android.util.DisplayMetrics")) return m;
    // JNI names a constructor <init> and gives it the return type void.
    jmethodID init = env->GetMethodID(metricsClass, "<init>", "()V");
    if (Failed(env, "GetMethodID DisplayMetrics()")) return m;
    jobject metrics = env->NewObject(metricsClass, init);
    if (Failed(env, "new DisplayMetrics")) return m;

    jmethodID getWindowManager =
        env->GetMethodID(env->GetObjectClass(act), "getWindowManager", "()Landroid/view/WindowManager;");
    if (Failed(env, "GetMethodID getWindowManager")) return m;
    jobject windowManager = env->CallObjectMethod(act, getWindowManager);
    // A null result raises no exception, so it is tested separately; GetObjectClass must not be
    // given null.
    if (Failed(env, "getWindowManager") || !windowManager) return m;
    jmethodID getDefaultDisplay =
        env->GetMethodID(env->GetObjectClass(windowManager), "getDefaultDisplay", "()Landroid/view/Display;");
    if (Failed(env, "GetMethodID getDefaultDisplay")) return m;
    jobject display = env->CallObjectMethod(windowManager, getDefaultDisplay);
    if (Failed(env, "getDefaultDisplay") || !display) return m;
    jmethodID getMetrics =
        env->GetMethodID(env->GetObjectClass(display), "getMetrics", "(Landroid/util/DisplayMetrics;)V");
    if (Failed(env, "GetMethodID getMetrics")) return m;
    // getMetrics returns nothing and fills the object passed in, which is why metrics is created
    // first and read afterwards.
    env->CallVoidMethod(display, getMetrics, metrics);
    if (Failed(env, "getMetrics")) return m;

    // A field that cannot be found gives 0 and clears its exception, so the remaining fields are
    // still read.
    auto floatField = [&](const char* name) {
        jfieldID f = env->GetFieldID(metricsClass, name, "F");
        return Failed(env, name) ? 0.0f : static_cast<float>(env->GetFloatField(metrics, f));
    };
    auto intField = [&](const char* name) {
        jfieldID f = env->GetFieldID(metricsClass, name, "I");
        return Failed(env, name) ? 0 : static_cast<int32_t>(env->GetIntField(metrics, f));
    };
    m.density = floatField("density");
    m.densityDpi = intField("densityDpi");
    m.heightPixels = intField("heightPixels");
    m.widthPixels = intField("widthPixels");
    m.scaledDensity = floatField("scaledDensity");
    m.xdpi = floatField("xdpi");
    m.ydpi = floatField("ydpi");
    return m;
}

void JniAndroidBridge::Vibrate(const JavaHandle& vibrator, int64_t milliseconds) {
    JNIEnv* env = Env();
    jobject v = Ref(vibrator);
    if (!env || !v) return;
    LocalFrame frame(env);
    if (!frame.pushed) return;
    // The signature picks the overload: J is a Java long and V a void return.
    jmethodID method = env->GetMethodID(env->GetObjectClass(v), "vibrate", "(J)V");
    if (Failed(env, "GetMethodID vibrate(long)")) return;
    env->CallVoidMethod(v, method, static_cast<jlong>(milliseconds));
    // Nothing is left to skip, but the call still clears an exception, such as one for a missing
    // vibrate permission, before control returns.
    Failed(env, "vibrate(long)");
}

void JniAndroidBridge::Vibrate(const JavaHandle& vibrator, std::span<const int64_t> pattern, int32_t repeat) {
    JNIEnv* env = Env();
    jobject v = Ref(vibrator);
    if (!env || !v) return;
    LocalFrame frame(env);
    if (!frame.pushed) return;
    // [JI stands for a long array followed by an int.
    jmethodID method = env->GetMethodID(env->GetObjectClass(v), "vibrate", "([JI)V");
    if (Failed(env, "GetMethodID vibrate(long[], int)")) return;
    const auto n = static_cast<jsize>(pattern.size());
    jlongArray array = env->NewLongArray(n);
    if (Failed(env, "NewLongArray") || !array) return;
    // The cast below reads int64_t storage as jlong, which needs equal sizes.
    static_assert(sizeof(jlong) == sizeof(int64_t));
    // Copies the pattern into the Java array, so the caller's span need not outlive the call.
    env->SetLongArrayRegion(array, 0, n, reinterpret_cast<const jlong*>(pattern.data()));
    env->CallVoidMethod(v, method, array, static_cast<jint>(repeat));
    Failed(env, "vibrate(long[], int)");
}

void JniAndroidBridge::Cancel(const JavaHandle& vibrator) {
    JNIEnv* env = Env();
    jobject v = Ref(vibrator);
    if (!env || !v) return;
    LocalFrame frame(env);
    if (!frame.pushed) return;
    jmethodID method = env->GetMethodID(env->GetObjectClass(v), "cancel", "()V");
    if (Failed(env, "GetMethodID cancel")) return;
    env->CallVoidMethod(v, method);
    // As in Vibrate, checked last so that no exception stays pending for the thread's next JNI
    // call.
    Failed(env, "cancel");
}

}  // namespace Kestrel::Core::Runtime::Utils
#endif
