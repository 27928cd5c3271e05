/*
 * Shows a hand picture that follows the pointer or touches and acts out presses. OnStart
 * subscribes to the finger events and applies the settings; from then on finger events move the
 * hand and start the press and release routines, while OnUpdate moves it between presses when it
 * follows the mouse. Both paths place it through ConvertScreenPoint, which adds handOffset.
 * isShowHand gates the reactions to input, and isHolding keeps OnUpdate from moving the hand
 * during a press. OnDestroyed must undo the subscriptions, because their callbacks capture this
 * object.
 */
#include "input/HandController.h"

#include "core/utils/WaitUtils.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/DropShadow.h"
#include "host/Fingers.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/Pointer.h"
#include "host/Screen.h"
#include "host/Sprites.h"
#include "host/UIRect.h"
#include "input/Drawing.h"

using Kestrel::Core::Runtime::Utils::WaitUtils;

namespace {
constexpr float kFrameLineWidth = 10.0f;
const host::Color kFrameLineColor{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

// Writes the fields only. The picture, shadow and visibility in the scene change when OnStart or
// the matching setters apply them.
void HandController::ResetSettings() {
    isShowHand = false;
    isHandShadow = false;
    isHandFollowMouse = false;
    handOffset = {0.0f, 0.0f};
    handRotation = 0.0f;
    isFrame16x9 = false;
    frameSize = {9, 16};
    handTypeIndex = 1;
}

// Copies the scene references, pose lists and tapTime. The event pointers and tokens are left out
// because a copy holding them would cancel the original's subscriptions when destroyed; rectTrans
// and canvas are left for the copy's own OnStart to find.
HandController::HandController(const HandController& other)
    : Singleton(other),
      clickEff(other.clickEff),
      handTrans(other.handTrans),
      handImg(other.handImg),
      handShadow(other.handShadow),
      fingerUpSprites(other.fingerUpSprites),
      fingerDownSprites(other.fingerDownSprites),
      tapTime(other.tapTime) {}

void HandController::VisitReferences(host::ReferenceVisitor& v) {
    v(clickEff);
    v(handTrans);
    v(handImg);
    v(handShadow);
    v(rectTrans);
    v(canvas);
}

void HandController::OnStart() {
    downEvent_ = &host::Fingers::FingerDown();
    upEvent_ = &host::Fingers::FingerUp();
    updateEvent_ = &host::Fingers::FingerUpdate();
    downToken_ = downEvent_->Subscribe([this](const host::Finger& f) { OnFingerDown(f); });
    upToken_ = upEvent_->Subscribe([this](const host::Finger& f) { OnFingerUp(f); });
    updateToken_ = updateEvent_->Subscribe([this](const host::Finger& f) { OnFingerUpdate(f); });

    rectTrans = Owner().Get<host::UIRect>();
    // Without a rectangle the canvas is looked up from the object itself, but ConvertScreenPoint
    // then fails, so the hand is never placed.
    canvas = rectTrans ? rectTrans->GetCanvas() : Owner().GetInParent<host::Canvas>();
    if (!rectTrans) host::Log::Error("HandController on " + Owner().Name() + " has no UI rectangle to place the hand in");

    SetHandShadow(isHandShadow);
    ShowHand(isHandFollowMouse);
    RotatePicture(handRotation);
    SetHandType(handTypeIndex);
}

// Uses the pointers stored by OnStart, so each token goes back to the very event that issued it.
// They are cleared afterwards, which makes a second call do nothing.
void HandController::OnDestroyed() {
    // Subscriptions belong to the host's input, which outlives every object of that host.
    if (downEvent_) downEvent_->Unsubscribe(downToken_);
    if (upEvent_) upEvent_->Unsubscribe(upToken_);
    if (updateEvent_) updateEvent_->Unsubscribe(updateToken_);
    downEvent_ = upEvent_ = updateEvent_ = nullptr;
}

void HandController::OnFingerDown(const host::Finger& fingerInfo) { HandDown(fingerInfo.screenPosition); }
void HandController::OnFingerUp(const host::Finger& fingerInfo) { HandUp(fingerInfo.screenPosition); }
void HandController::OnFingerUpdate(const host::Finger& fingerInfo) { UpdateHandPos(fingerInfo.screenPosition); }

// Takes the pointer to a 0 to 1 viewport position, then scales it to the canvas's pixel size.
// Without a main camera the screen size does the first step, with a zero dimension giving 0
// instead of a division by zero.
void HandController::OnUpdate() {
    if (isHolding) return;
    if (!isShowHand || !isHandFollowMouse) return;
    const host::Vec2 pointer = host::Pointer::Position();
    host::Vec2 viewport;
    if (const host::Camera* cam = host::Camera::Main()) {
        viewport = host::Vec2(cam->ScreenToViewportPoint(host::Vec3(pointer, 0.0f)));
    } else {
        const float w = static_cast<float>(host::Screen::Width()), h = static_cast<float>(host::Screen::Height());
        viewport = {w > 0 ? pointer.x / w : 0.0f, h > 0 ? pointer.y / h : 0.0f};
    }
    const host::Rect px = canvas ? canvas->PixelRect()
                                 : host::Rect{0, 0, static_cast<float>(host::Screen::Width()),
                                              static_cast<float>(host::Screen::Height())};
    PlaceHand({viewport.x * px.width, viewport.y * px.height});
}

void HandController::OnLateUpdate() {
    // Runs late so the lines are in the layer when the frame is drawn.
    DrawFrameAid();
}

// The null camera means the canvas is treated as drawn over the screen, with world units as
// pixels. handOffset is added after the conversion, so it is in the rectangle's local units.
bool HandController::ConvertScreenPoint(const host::Vec2& screenPoint, host::Vec2& handPosition) const {
    if (!rectTrans) return false;
    host::Vec2 local;
    if (!host::UIRect::ScreenPointToLocalPoint(*rectTrans, screenPoint, nullptr, local)) return false;
    handPosition = local + handOffset;
    return true;
}

bool HandController::PlaceHand(const host::Vec2& screenPoint) {
    host::Vec2 at;
    if (!ConvertScreenPoint(screenPoint, at)) return false;
    if (handTrans) handTrans->SetAnchoredPosition(at);
    return true;
}

// Switches the hand's object on or off without touching isShowHand, so a hidden hand can still
// react to the next press.
void HandController::ShowHand(bool show) {
    if (handTrans) handTrans->Owner().SetActive(show);
}

void HandController::UpdateHandPos(const host::Vec2& screenPoint) {
    if (isShowHand) PlaceHand(screenPoint);
}

void HandController::HandDown(const host::Vec2& screenPoint) {
    if (!isShowHand) return;
    isHolding = true;
    host::Vec2 at;
    if (!ConvertScreenPoint(screenPoint, at)) return;
    ShowHand(true);
    if (handTrans) handTrans->SetAnchoredPosition(at);
    // Stops both routines before starting a new press; a release still waiting from the last tap
    // would otherwise put the up pose back or hide the hand in the middle of this one.
    StopRoutine(pressRoutine_);
    StopRoutine(releaseRoutine_);
    pressRoutine_ = StartRoutine(PressRoutine());
}

// The press routine is left running. Both routines begin with the same wait and the release starts
// later, so even a very short tap gets its down pose and click effect before the up pose returns.
void HandController::HandUp(const host::Vec2& screenPoint) {
    if (!isShowHand) return;
    isHolding = false;
    if (!PlaceHand(screenPoint)) return;
    releaseRoutine_ = StartRoutine(ReleaseRoutine());
}

host::Routine HandController::PressRoutine() {
    ShowPose(fingerUpSprites);
    co_await WaitUtils::Wait0p1Sec;
    ShowPose(fingerDownSprites);
    if (clickEff) {
        // The effect is moved at the moment it plays, so it appears where the hand is after the
        // wait, not where the press began.
        if (handTrans) clickEff->GetTransform().SetPosition(handTrans->GetTransform().Position());
        clickEff->Play();
    }
    co_await host::WaitForSeconds{tapTime};
}

host::Routine HandController::ReleaseRoutine() {
    co_await WaitUtils::Wait0p1Sec;
    ShowPose(fingerUpSprites);
    co_await host::WaitForSeconds{tapTime};
    // A hand that follows the mouse stays visible between taps.
    if (!isHandFollowMouse) ShowHand(false);
}

void HandController::ShowPose(const std::vector<std::string>& poses) {
    if (!handImg) return;
    // Checked against the list passed in, since the up and down lists may differ in length. A bad
    // index leaves the current picture in place.
    if (handTypeIndex < 0 || static_cast<size_t>(handTypeIndex) >= poses.size()) {
        host::Log::Error("HandController: no hand pose " + std::to_string(handTypeIndex) + " among " +
                         std::to_string(poses.size()));
        return;
    }
    handImg->sprite = poses[static_cast<size_t>(handTypeIndex)];
    handImg->SetAllDirty();
}

void HandController::SetHandFollowMouse(bool _isHandFollowMouse) {
    isHandFollowMouse = _isHandFollowMouse;
    ShowHand(_isHandFollowMouse);
}

void HandController::SetHandShadow(bool isShadow) {
    isHandShadow = isShadow;
    if (handShadow) handShadow->SetEnabled(isShadow);
}

void HandController::SetHandRotation(int32_t rotation) { RotatePicture(static_cast<float>(rotation)); }

void HandController::RotatePicture(float degrees) {
    if (handImg) handImg->GetTransform().SetLocalEulerDegrees({0.0f, 0.0f, degrees});
}

void HandController::SetHandType(int32_t handType) {
    // The shorter list sets the count, so the chosen index is valid in both.
    const size_t n = std::min(fingerUpSprites.size(), fingerDownSprites.size());
    if (n == 0) {
        host::Log::Error("HandController: no hand poses to choose hand type " + std::to_string(handType) + " from");
        return;
    }
    // A true modulo: the types form a ring, and nothing at or below 0 reaches past the lists' start.
    const int64_t count = static_cast<int64_t>(n);
    // Types count from 1 and indexes from 0. With 4 poses, type 1 gives 0 and type 5 wraps to 0;
    // type 0 gives -1, which the next line lifts to 3. The 64-bit arithmetic keeps the subtraction
    // from overflowing at the lowest int32_t.
    int64_t index = (static_cast<int64_t>(handType) - 1) % count;
    if (index < 0) index += count;
    handTypeIndex = static_cast<int32_t>(index);

    const std::string& pose = fingerDownSprites[static_cast<size_t>(index)];
    if (!handImg) return;
    handImg->sprite = pose;
    handImg->SetAllDirty();
    if (host::UIRect* picture = handImg->Rect()) {
        if (const host::Sprite* sprite = host::Sprites::Find(pose))
            picture->SetPivot(sprite->NormalizedPivot());
        else
            host::Log::Warning("HandController: sprite " + pose + " is not registered; the hand keeps its pivot");
        // Changing the pivot keeps the anchored position, so zeroing it puts the picture's pivot
        // exactly on its anchor reference, whichever sprite is shown.
        picture->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void HandController::CalculateFrameRect() {
    if (frameSize.x <= 0 || frameSize.y <= 0) {
        host::Log::Error("HandController: frame size " + std::to_string(frameSize.x) + " x " +
                         std::to_string(frameSize.y) + " has no aspect; the frame is left as it was");
        return;
    }
    const int32_t height = host::Screen::Height();
    // The integer division comes first, so the width is a whole multiple of frameSize.x. On a 1920
    // by 1080 screen with a 9 by 16 frame, 1080 / 16 is 67, the width is 603 and x is 658.
    const int32_t w = (height / frameSize.y) * frameSize.x;
    const int32_t x = (host::Screen::Width() - w) / 2;
    frameRect = {static_cast<float>(x), 0.0f, static_cast<float>(w), static_cast<float>(height)};
}

void HandController::DrawFrameAid() {
    if (host::Screen::CurrentPlatform() != host::Platform::Desktop) return;
    if (!isFrame16x9 || frameRect.x < 0) return;
    // Worked out again for each drawn frame, so the lines follow a change of screen size.
    CalculateFrameRect();
    const host::Vec2 min = frameRect.Min(), max = frameRect.Max();
    // Only the left and right edges are drawn, as the frame spans the full screen height.
    Drawing::DrawLine(host::Vec2(min.x, min.y), host::Vec2(min.x, max.y), kFrameLineColor, kFrameLineWidth);
    Drawing::DrawLine(host::Vec2(max.x, max.y), host::Vec2(max.x, min.y), kFrameLineColor, kFrameLineWidth);
}
