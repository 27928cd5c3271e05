/*
 * Tests the device helpers: telling phone from tablet, Android display metrics, vibration, and the
 * world rectangle seen by an orthographic camera. Requests meant for Java go through an
 * IAndroidBridge; RecordingBridge notes them as strings, while DesktopAndroidBridge answers from
 * the host screen or writes to the log. The screen settings, the current bridge, the stored
 * metrics and the vibrator handles are shared by the whole process. TearDown and BridgeGuard
 * therefore undo what a test sets, and the vibration test allows for handles that were fetched
 * earlier.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/utils/CameraTools.h"
#include "core/utils/DesktopAndroidBridge.h"
#include "core/utils/DeviceUtils.h"
#include "core/utils/DisplayMetricsAndroid.h"
#include "core/utils/VibrationUtils.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Screen.h"

using namespace Kestrel::Core::Runtime::Utils;

namespace {

struct ScreenReset : ::testing::Test {
    // Screen settings are global, so they are reset after each test in case the next one relies on
    // the defaults.
    void TearDown() override { host::Screen::Reset(); }
    static void Screen(int32_t w, int32_t h, float dpi) {
        host::Screen::SetSize(w, h);
        host::Screen::SetDpi(dpi);
    }
};

// Records what the helpers ask of the Java side; its handles can be watched for release.
class RecordingBridge : public IAndroidBridge {
public:
    std::vector<std::string> calls;
    // Weak pointers do not keep the handles alive, so an expired entry proves that the code under
    // test has let go of its copy.
    std::vector<std::weak_ptr<JavaObject>> made;
    // Height comes before width here, 2340 and then 1080, so mixing up the two fields would show
    // in the checks.
    AndroidDisplayMetrics metrics{2.625f, 420, 2340, 1080, 2.625f, 409.4f, 411.2f};

    // Hands the caller the only strong reference. The name travels with the handle, so later calls
    // can record which handle they were given.
    JavaHandle Make(std::string name) {
        auto h = std::make_shared<JavaObject>(JavaObject{nullptr, std::move(name)});
        made.push_back(h);
        return h;
    }
    // Accepts a null handle, so a call made without one is recorded as "null" instead of crashing
    // the test.
    static std::string Name(const JavaHandle& h) { return h ? h->name : "null"; }

    JavaHandle PlayerActivityClass() override {
        calls.push_back("PlayerActivityClass");
        return Make("player");
    }
    JavaHandle CurrentActivity(const JavaHandle& cls) override {
        calls.push_back("CurrentActivity " + Name(cls));
        return Make("activity");
    }
    JavaHandle GetSystemService(const JavaHandle& activity, std::string_view name) override {
        calls.push_back("GetSystemService " + Name(activity) + " " + std::string(name));
        return Make(std::string(name));
    }
    AndroidDisplayMetrics ReadDisplayMetrics(const JavaHandle& activity) override {
        calls.push_back("ReadDisplayMetrics " + Name(activity));
        return metrics;
    }
    void Vibrate(const JavaHandle& v, int64_t ms) override {
        calls.push_back("Vibrate " + Name(v) + " " + std::to_string(ms));
    }
    // Records only the pattern's length, not its timings.
    void Vibrate(const JavaHandle& v, std::span<const int64_t> pattern, int32_t repeat) override {
        calls.push_back("Vibrate " + Name(v) + " pattern of " + std::to_string(pattern.size()) + " repeat " +
                        std::to_string(repeat));
    }
    void Cancel(const JavaHandle& v) override { calls.push_back("Cancel " + Name(v)); }
};

// Clears the current bridge when the scope ends, also when a failed ASSERT leaves the test early,
// so that a test's recorder does not stay installed for the next one.
struct BridgeGuard {
    ~BridgeGuard() { IAndroidBridge::SetCurrent(nullptr); }
};

// Derived access to the protected writers and set-up, as a platform layer would have.
struct Metrics : DisplayMetricsAndroid {
    using DisplayMetricsAndroid::DensityDPI;
    using DisplayMetricsAndroid::HeightPixels;
    using DisplayMetricsAndroid::ReadFrom;
    using DisplayMetricsAndroid::SetUp;
    using DisplayMetricsAndroid::WidthPixels;
};

using DeviceHelpers = ScreenReset;

TEST_F(DeviceHelpers, DeviceTypeFromScreenShapeAndSize) {
    // A tablet needs both a squarish shape, long side over short side below 1.6, and a large
    // diagonal. 1536 x 2048 pixels have a diagonal of 2560, which is 8 inches at 320 dpi but 6.4
    // at 400. The long phone has a ratio of about 2.17 and fails on shape alone.
    const struct {
        int32_t w, h;
        float dpi;
        DeviceType type;
    } cases[] = {
        {1200, 1920, 240, DeviceType::Phone},   // aspect exactly 1.6: the limit is strict
        {1536, 2048, 320, DeviceType::Tablet},  // 4:3, 8 inches
        {2048, 1536, 320, DeviceType::Tablet},  // the same held sideways
        {1536, 2048, 400, DeviceType::Phone},   // 6.4 inches
        {1080, 2340, 420, DeviceType::Phone},   // a long phone
        {1536, 2048, 0, DeviceType::Tablet},    // no dpi: counts as large
        {0, 0, 96, DeviceType::Phone},
    };
    for (const auto& c : cases) {
        Screen(c.w, c.h, c.dpi);
        EXPECT_EQ(DeviceUtils::GetDeviceType(), c.type) << c.w << "x" << c.h << " at " << c.dpi;
    }
}

TEST_F(DeviceHelpers, DisplayMetricsComeFromTheBridgeOnAndroidOnly) {
    BridgeGuard restore;
    auto bridge = std::make_shared<RecordingBridge>();
    IAndroidBridge::SetCurrent(bridge);

    host::Screen::SetPlatform(host::Platform::Desktop);
    // A bridge is installed, but on the desktop platform set-up must leave it alone, hence the
    // empty call list.
    Metrics::SetUp();
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(DisplayMetricsAndroid::WidthPixels(), 0);
    EXPECT_EQ(DisplayMetricsAndroid::Density(), 0.0f);
    EXPECT_FALSE(DisplayMetricsAndroid::IsTablet());  // 0 over 0 is not more than 6.6

    host::Screen::SetPlatform(host::Platform::Android);
    Metrics::SetUp();
    // Each entry names the handle returned by the call before it, so the list proves the order and
    // also that the handles were passed along correctly.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"PlayerActivityClass", "CurrentActivity player",
                                                        "ReadDisplayMetrics activity"}));
    for (const auto& h : bridge->made) EXPECT_TRUE(h.expired()) << "a Java handle was kept";
    EXPECT_EQ(DisplayMetricsAndroid::Density(), 2.625f);
    EXPECT_EQ(DisplayMetricsAndroid::DensityDPI(), 420);
    EXPECT_EQ(DisplayMetricsAndroid::HeightPixels(), 2340);
    EXPECT_EQ(DisplayMetricsAndroid::WidthPixels(), 1080);
    EXPECT_EQ(DisplayMetricsAndroid::ScaledDensity(), 2.625f);
    EXPECT_EQ(DisplayMetricsAndroid::XDPI(), 409.4f);
    EXPECT_EQ(DisplayMetricsAndroid::YDPI(), 411.2f);
    EXPECT_FALSE(DisplayMetricsAndroid::IsTablet());  // 2577 px over 420 dpi is 6.14 in
    // Read once: later calls do not go back to the bridge.
    bridge->calls.clear();
    // Answered from the stored values, so the cleared call list has to stay empty.
    DisplayMetricsAndroid::WidthPixels();
    EXPECT_TRUE(bridge->calls.empty());
}

TEST_F(DeviceHelpers, DesktopBridgeReportsTheHostScreen) {
    Screen(1536, 2048, 160);
    DesktopAndroidBridge desktop;
    // Takes the bridge directly, which bypasses both the platform check and the installed bridge.
    Metrics::ReadFrom(desktop);
    EXPECT_EQ(DisplayMetricsAndroid::WidthPixels(), 1536);
    EXPECT_EQ(DisplayMetricsAndroid::HeightPixels(), 2048);
    EXPECT_EQ(DisplayMetricsAndroid::DensityDPI(), 160);
    // Android defines density relative to 160 dpi, so 160 / 160 gives 1.
    EXPECT_EQ(DisplayMetricsAndroid::Density(), 1.0f);
    EXPECT_EQ(DisplayMetricsAndroid::XDPI(), 160.0f);
    EXPECT_TRUE(DisplayMetricsAndroid::IsTablet());  // 2560 px over 160 dpi is 16 in

    // A zero dpi with pixels reads as an endless diagonal.
    Metrics::DensityDPI(0);
    EXPECT_TRUE(DisplayMetricsAndroid::IsTablet());
    Metrics::SetUp();
}

TEST(VibrationUtils, CallsTheVibratorServiceFetchedOnce) {
    BridgeGuard restore;
    auto bridge = std::make_shared<RecordingBridge>();
    IAndroidBridge::SetCurrent(bridge);
    // The first use in the process fetches the service; every use after it goes straight to it.
    VibrationUtils::Vibrate(300);
    const std::vector<std::string> setUp{"PlayerActivityClass", "CurrentActivity player",
                                         "GetSystemService activity vibrator"};
    // If the service had already been fetched in this process, the list holds just the vibrate
    // call. Only a longer list shows the fetch, and then everything before its last entry must be
    // the set-up sequence.
    if (bridge->calls.size() > 1) {
        EXPECT_EQ(std::vector<std::string>(bridge->calls.begin(), bridge->calls.end() - 1), setUp);
    }
    EXPECT_EQ(bridge->calls.back(), "Vibrate vibrator 300");
    bridge->calls.clear();
    // Android reads a pattern as alternating pauses and pulses in milliseconds, beginning with a
    // pause: no wait, 100 on, 50 off, 100 on. A repeat of -1 plays it once.
    const int64_t pattern[] = {0, 100, 50, 100};
    // Without an argument the duration is 200 ms, as the first expected entry shows.
    VibrationUtils::Vibrate();
    VibrationUtils::Vibrate(pattern, -1);
    VibrationUtils::Cancel();
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"Vibrate vibrator 200",
                                                        "Vibrate vibrator pattern of 4 repeat -1",
                                                        "Cancel vibrator"}));
    // The handles live as long as the process.
    EXPECT_EQ(RecordingBridge::Name(VibrationUtils::vibrator), "vibrator");
    EXPECT_EQ(RecordingBridge::Name(VibrationUtils::currentActivity), "activity");
    EXPECT_EQ(RecordingBridge::Name(VibrationUtils::hostPlayer), "player");
    EXPECT_TRUE(VibrationUtils::HasVibrator());
}

TEST(VibrationUtils, DesktopBridgeLogsTheRequests) {
    host::LogCapture log;
    // Used directly and never installed as the current bridge, so no guard is needed. The handles
    // can be null because these calls only write log lines, which do not mention a handle.
    DesktopAndroidBridge desktop;
    const int64_t pattern[] = {0, 100, 50, 100};
    desktop.Vibrate(nullptr, 250);
    desktop.Vibrate(nullptr, pattern, 2);
    desktop.Cancel(nullptr);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "Vibrator: vibrate 250 ms");
    EXPECT_EQ(log.Lines()[1].text, "Vibrator: vibrate pattern [0, 100, 50, 100] repeat 2");
    EXPECT_EQ(log.Lines()[2].text, "Vibrator: cancel");
}

TEST_F(DeviceHelpers, ScreenRectOfAnOrthographicCamera) {
    host::Host host;
    host::LogCapture log;
    // No camera exists yet, so the call reports an error and returns an empty rectangle.
    EXPECT_EQ(CameraTools::GetScreenRect(), host::Rect{});
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "CameraTools.GetScreenRect: there is no main camera"));

    Screen(540, 1080, 96);  // aspect 0.5
    auto& obj = host.CreateObject("camera");
    // The overload without a parameter finds its camera by this tag.
    obj.SetTag("MainCamera");
    obj.GetTransform().SetPosition({10, 20, -10});
    auto& cam = obj.Add<host::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // The orthographic size is half the height, so the height is 10 and the width 10 * 0.5 = 5.
    // Centred on (10, 20), the rectangle starts at 10 - 2.5 = 7.5 and 20 - 5 = 15.
    EXPECT_EQ(CameraTools::GetScreenRect(cam), (host::Rect{7.5f, 15, 5, 10}));
    EXPECT_EQ(CameraTools::GetScreenRect(), (host::Rect{7.5f, 15, 5, 10}));
}

}  // namespace
