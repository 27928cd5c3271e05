/*
 * Holds a table of writable RGBA colours as static inline members, so all source files that
 * include the header share one object per name. There is no setter and no change notice: code that
 * reads a member after a retune sees the new value, while a copy taken earlier keeps the old one.
 * Entries with equal numbers are still separate objects, so retuning one leaves its twin as it
 * was.
 */
#pragma once
// Named colours of the UI and effects, shared by every screen. Writable on purpose: a caller may
// retune one for the whole game.
#include "host/Math.h"

namespace Kestrel::Core::Runtime::Utils {

class ColorUtils {
public:
    ColorUtils() = delete;

    // Components run red, green, blue, alpha from 0 to 1. Many are 8-bit values over 255: here 235
    // / 255 = 0.92156863 and 4 / 255 = 0.015686275.
    static inline host::Color Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static inline host::Color Orange{1.0f, 0.752941f, 0.0f, 1.0f};
    static inline host::Color Red{1.0f, 0.0f, 0.0f, 1.0f};
    // Faded, Shown and Shown2 are all white and differ only in alpha (0, 1 and 0.5), so moving
    // between them changes opacity without shifting the tint.
    static inline host::Color Faded{1.0f, 1.0f, 1.0f, 0.0f};
    static inline host::Color Shown{1.0f, 1.0f, 1.0f, 1.0f};
    static inline host::Color Shown2{1.0f, 1.0f, 1.0f, 0.5f};
    // Black at alpha 0.8: under ordinary alpha blending a fifth of what lies behind still shows.
    static inline host::Color UIBg{0.0f, 0.0f, 0.0f, 0.8f};
    static inline host::Color DisableButton{0.5f, 0.5f, 0.5f, 1.0f};
    static inline host::Color ClickedButton{0.7f, 0.7f, 0.7f, 1.0f};
    static inline host::Color TextOrange{1.0f, 0.682353f, 0.0f, 1.0f};
    static inline host::Color TextLightBlue{0.4f, 0.6784314f, 1.0f, 1.0f};
    static inline host::Color TextGreen{0.427451f, 0.6980392f, 0.1568628f, 1.0f};
    static inline host::Color TextBlue{0.25490198f, 0.78039217f, 1.0f, 1.0f};
    static inline host::Color TextUpgrade{0.7490196f, 0.44705883f, 0.0f, 1.0f};
    static inline host::Color TextReset{0.27450982f, 0.5882353f, 0.16078432f, 1.0f};
    static inline host::Color ColorGreenLevelUp{0.5137255f, 0.8666667f, 0.14509805f, 1.0f};
    static inline host::Color ColorPurpleVip{0.79607844f, 0.36078432f, 0.99607843f, 1.0f};
    static inline host::Color ColorOrange{0.99215686f, 0.6627451f, 0.09803922f, 1.0f};
    // Both rain colours have the same alpha, 78 / 255 = 0.30588236, so a blend from start to end
    // keeps its opacity constant.
    static inline host::Color ColorRainStart{0.1764706f, 0.75686276f, 0.7019608f, 0.30588236f};
    static inline host::Color ColorRainEnd{0.14509805f, 0.6784314f, 0.8666667f, 0.30588236f};
    static inline host::Color TextPink{0.7058824f, 0.11764706f, 0.49803922f, 1.0f};
    static inline host::Color NormalLeague{0.1254902f, 0.6313726f, 0.21960784f, 1.0f};
    static inline host::Color BronzeLeague{0.1254902f, 0.49411765f, 0.7490196f, 1.0f};
    static inline host::Color SilverLeague{0.6f, 0.29411766f, 0.7607843f, 1.0f};
    static inline host::Color GoldLeague{0.8745098f, 0.50980395f, 0.2509804f, 1.0f};
    static inline host::Color CloudLock{0.89411765f, 0.94509804f, 0.972549f, 1.0f};
    static inline host::Color CloudHalloween{0.96862745f, 0.92156863f, 1.0f, 1.0f};
    static inline host::Color CloudMorning{0.32156864f, 0.8235294f, 0.827451f, 1.0f};
    static inline host::Color CloudNight{0.31764707f, 0.44313726f, 0.7294118f, 1.0f};
    // The same numbers as CloudLock; a retune meant for both must write both.
    static inline host::Color CloudButFloor{0.89411765f, 0.94509804f, 0.972549f, 1.0f};
    static inline host::Color BannerBottomWin{0.6156863f, 0.06666667f, 0.14117648f, 1.0f};
    static inline host::Color BannerTopWin{0.8509804f, 0.10980392f, 0.2509804f, 1.0f};
    static inline host::Color BarSpinWin{0.96862745f, 0.85490197f, 0.54509807f, 1.0f};
    static inline host::Color XGoldWin{0.79607844f, 0.6901961f, 0.40392157f, 1.0f};
    static inline host::Color BannerBottomLose{0.23529412f, 0.23529412f, 0.23529412f, 1.0f};
    // Equal to BannerBottomLose, so the losing banner is one flat grey until either is changed.
    static inline host::Color BannerTopLose{0.23529412f, 0.23529412f, 0.23529412f, 1.0f};
    static inline host::Color BarSpinLose{0.5647059f, 0.5647059f, 0.5647059f, 1.0f};
    static inline host::Color XGoldLose{0.45882353f, 0.45882353f, 0.45882353f, 1.0f};
    // Equal to XGoldLose, yet independent of it.
    static inline host::Color DailyClose{0.45882353f, 0.45882353f, 0.45882353f, 1.0f};
    static inline host::Color Daily{0.2627451f, 0.39215687f, 0.69411767f, 1.0f};
    static inline host::Color Slot{0.42352942f, 0.3647059f, 0.2509804f, 1.0f};
    static inline host::Color YellowLucky{1.0f, 0.8f, 0.0f, 1.0f};
    static inline host::Color OrangeLucky{1.0f, 0.54901963f, 0.007843138f, 1.0f};
    static inline host::Color RedLucky{1.0f, 0.0f, 0.0f, 1.0f};
    static inline host::Color WinXGoldItem{0.9843137f, 0.95686275f, 0.6509804f, 1.0f};
    static inline host::Color LoseXGoldItem{0.6392157f, 0.6392157f, 0.627451f, 1.0f};
    static inline host::Color BgLoseXGoldItem{0.3372549f, 0.36078432f, 0.41960785f, 1.0f};
};

}  // namespace Kestrel::Core::Runtime::Utils
