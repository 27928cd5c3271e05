#pragma once
// HandController: a picture of a hand on its own canvas that mirrors the player's finger. It jumps to
// a touch, plays a short press pose with a click particle, follows the finger, shows a release pose
// when it lifts and, unless it follows the pointer all the time, hides shortly afterwards. It takes no
// part in the game; with the process-wide settings at their start values it stays hidden and ignores
// every touch. The front-end switches the settings on from its command line (HandCursorSettings).
//
// Beside it sits a frame aid for the desktop build: with isFrame16x9 on it draws the left and right
// edges of a portrait frame over the screen through the debug line layer, so a landscape window shows
// where a phone's screen would end. It never draws on a device.
//
// Choices of ours where the behaviour was open:
// - SetHandType wraps any value into the pose lists (1 is the first pose, n + 1 the first again, 0
//   the last, -1 the one before it) so no value ever indexes outside them; with empty lists it logs
//   an error and changes nothing. When the two lists differ in length only the shorter length counts.
// - A new finger-down stops the press and release routines of the touch before it, so an earlier
//   release never hides the hand in the middle of a new touch. A release does not stop its own
//   touch's press routine: a quick tap still shows the press pose and the click.
// - Pointer following uses the screen size for the viewport fractions when there is no main camera.
#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton/Singleton.h"
#include "host/Event.h"
#include "host/Finger.h"
#include "host/Math.h"
#include "host/Rect.h"
#include "host/Routine.h"

namespace host {
class Canvas;
class DropShadow;
class Image;
class ParticleSystem;
class UIRect;
}  // namespace host

class HandController : public Kestrel::Core::Runtime::Singleton::Singleton<HandController> {
    HOST_COMPONENT(HandController)
public:
    // Process-wide settings.
    static inline bool isShowHand = false;
    static inline bool isHandShadow = false;
    static inline bool isHandFollowMouse = false;
    static inline host::Vec2 handOffset{0.0f, 0.0f};  // canvas units
    static inline float handRotation = 0.0f;          // degrees about the screen's normal
    static inline bool isFrame16x9 = false;
    static inline glm::ivec2 frameSize{9, 16};
    // 1-based when handed to SetHandType, 0-based once it has stored it.
    static inline int32_t handTypeIndex = 1;
    // Puts every setting above back to its start value.
    static void ResetSettings();

    // Scene data.
    host::Ref<host::ParticleSystem> clickEff;
    host::Ref<host::UIRect> handTrans;
    host::Ref<host::Image> handImg;
    host::Ref<host::DropShadow> handShadow;
    std::vector<std::string> fingerUpSprites;
    std::vector<std::string> fingerDownSprites;
    float tapTime = 0.2f;

    HandController() = default;
    HandController(const HandController& other);

    void Init() override {}
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;
    void VisitReferences(host::ReferenceVisitor& v) override;

    void HandDown(const host::Vec2& screenPoint);
    void HandUp(const host::Vec2& screenPoint);
    void UpdateHandPos(const host::Vec2& screenPoint);

    void SetHandFollowMouse(bool _isHandFollowMouse);
    void SetHandShadow(bool isShadow);
    void SetHandRotation(int32_t rotation);
    void SetHandType(int32_t handType);
    void CalculateFrameRect();

    bool IsHolding() const { return isHolding; }
    const host::Rect& FrameRect() const { return frameRect; }

private:
    void OnFingerDown(const host::Finger& fingerInfo);
    void OnFingerUp(const host::Finger& fingerInfo);
    void OnFingerUpdate(const host::Finger& fingerInfo);
    // The hand position for a screen point, when the point lands on the controller's rectangle.
    bool ConvertScreenPoint(const host::Vec2& screenPoint, host::Vec2& handPosition) const;
    bool PlaceHand(const host::Vec2& screenPoint);
    void ShowHand(bool show);
    void ShowPose(const std::vector<std::string>& poses);
    void RotatePicture(float degrees);
    void DrawFrameAid();
    host::Routine PressRoutine();
    host::Routine ReleaseRoutine();

    host::Ref<host::UIRect> rectTrans;
    bool isHolding = false;
    host::Ref<host::Canvas> canvas;
    host::Rect frameRect{};

    using FingerEvent = host::Event<const host::Finger&>;
    FingerEvent* downEvent_ = nullptr;
    FingerEvent* upEvent_ = nullptr;
    FingerEvent* updateEvent_ = nullptr;
    FingerEvent::Token downToken_ = 0, upToken_ = 0, updateToken_ = 0;
    host::RoutineHandle pressRoutine_{}, releaseRoutine_{};
};
