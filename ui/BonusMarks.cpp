/*
 * Places bonus feedback on the canvas by projecting world positions through the main camera. Each
 * late update hands the pooled icons to the active bonuses and switches off the ones left over,
 * while a pick-up starts the weapon's particle flight and sends a pooled label to its bar button.
 * The pools do not grow here, so bonuses beyond the number of icons go unmarked.
 */
#include "ui/BonusMarks.h"

#include "game/combat/BonusItem.h"
#include "game/flow/GameController.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Host.h"
#include "host/SceneObject.h"
#include "host/Tweens.h"

namespace {
host::Ref<BonusMarks> current;

// Depth decides: a z of 0 or less means the point is not in front of the camera. A point outside
// the canvas edges still passes.
bool OnScreen(const host::Camera* cam, const host::Vec3& world, host::Vec3& pixels) {
    if (!cam) return false;
    pixels = cam->WorldToScreenPoint(world);
    return pixels.z > 0;
}
}  // namespace

BonusMarks* BonusMarks::Current() { return current.Get(); }

void BonusMarks::OnWake() { current = this; }

host::Transform* BonusMarks::ButtonOf(WeaponType weaponType) const {
    const WeaponGroup* g = bar.Get();
    const auto i = static_cast<size_t>(weaponType);
    // The cast turns a negative enum value into a huge index, so one comparison guards both ends.
    WeaponItem* item = g && i < g->weaponItems.size() ? g->weaponItems[i].Get() : nullptr;
    return item ? &item->GetTransform() : nullptr;
}

std::string BonusMarks::SpriteOf(WeaponType weaponType) const {
    const WeaponGroup* g = bar.Get();
    const auto i = static_cast<size_t>(weaponType);
    WeaponItem* item = g && i < g->weaponItems.size() ? g->weaponItems[i].Get() : nullptr;
    return item && item->icon ? item->icon->sprite : std::string();
}

void BonusMarks::OnLateUpdate() {
    const host::Camera* cam = host::Camera::Main();
    size_t used = 0;
    // The field's bonuses as the game keeps them: looking through every object of the scene for
    // them each frame took most of a headless run's time.
    static const std::vector<host::Ref<BonusItem>> none;
    const GameController* game = GameController::Instance().Get();
    for (const host::Ref<BonusItem>& ref : game ? game->bonusItems : none) {
        BonusItem* b = ref.Get();
        if (!b || !b->Owner().ActiveInHierarchy()) continue;
        if (used >= icons.size()) break;
        host::Image* icon = icons[used].Get();
        host::Vec3 px;
        // A bonus skipped here uses up no icon, so the icons in use stay packed at the front and
        // the loop below can switch off the rest.
        if (!icon || !OnScreen(cam, b->GetTransform().Position() + host::Vec3(0.0f, Height, 0.0f), px)) continue;
        icon->sprite = SpriteOf(b->weaponType);
        icon->Owner().SetActive(true);
        icon->GetTransform().SetPosition({px.x, px.y, 0.0f});
        ++used;
    }
    for (size_t i = used; i < icons.size(); ++i)
        if (auto* icon = icons[i].Get()) icon->Owner().SetActive(false);
}

void BonusMarks::Picked(WeaponType weaponType, int32_t amount, const host::Vec3& world) {
    host::Vec3 px;
    if (!OnScreen(host::Camera::Main(), world + host::Vec3(0.0f, Height, 0.0f), px)) return;
    const auto i = static_cast<size_t>(weaponType);
    if (ParticleAttractor* a = i < flights.size() ? flights[i].Get() : nullptr)
        a->SetSourceTransform(host::Vec2(px.x, px.y)).SetAttractorSetupState(true).InvokeSafeSpawn();
    host::Transform* button = ButtonOf(weaponType);
    if (pluses.empty() || !button) return;
    plusTweens_.resize(pluses.size());
    // Labels are taken in turn: with three of them, four pick-ups use 0, 1, 2 and 0 again.
    const size_t k = nextPlus_++ % pluses.size();
    host::TextLabel* plus = pluses[k].Get();
    if (!plus) return;
    // A reused label may still be flying. Left running, the old tween would pull against the new
    // one and hide the label on completing.
    plusTweens_[k].Cancel();
    plus->text = "+" + std::to_string(amount);
    plus->color = PlusColor;
    plus->Owner().SetActive(true);
    plus->GetTransform().SetPosition({px.x, px.y, 0.0f});
    host::Ref<host::TextLabel> self(plus);
    plusTweens_[k] = host::Tweens::Move(plus->GetTransform(), button->Position(), FlySeconds)
                         .WithEase(host::Ease::InQuad)
                         .WhenComplete([self] {
                             if (auto* p = self.Get()) p->Owner().SetActive(false);
                         });
}

void BonusMarks::OnDeactivate() {
    // A flight cut short cannot be relied on to run its completion step, so the labels are hidden
    // here directly.
    for (auto& t : plusTweens_) t.Cancel();
    for (auto& p : pluses)
        if (auto* l = p.Get()) l->Owner().SetActive(false);
}
