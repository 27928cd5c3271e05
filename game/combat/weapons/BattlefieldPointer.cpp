/*
 * Judges once per frame whether a new press landed on the UI, and filters the press and hold
 * queries by that verdict.
 */
#include "game/combat/weapons/BattlefieldPointer.h"

#include "host/Host.h"
#include "host/Pointer.h"
#include "host/UISystem.h"

BattlefieldPointer* BattlefieldPointer::Current() {
    host::Host* h = host::Host::CurrentOrNull();
    return h ? &h->GetSystem<BattlefieldPointer>() : nullptr;
}

void BattlefieldPointer::Latch() {
    // Whichever caller comes first in a frame does the work; later calls in that frame reuse its
    // answer.
    if (latchedFrame_ == host_.FrameCount()) return;
    latchedFrame_ = host_.FrameCount();
    // With no new press the earlier verdict stands, which is what carries it through a drag.
    if (!host::Pointer::Pressed()) return;
    const host::Vec2 at = host::Pointer::Position();
    if (overUI) {
        pressOverUI_ = overUI(at);
    } else {
        const host::UISystem* ui = host_.FindSystem<host::UISystem>();
        pressOverUI_ = ui && ui->Raycast(at) != nullptr;
    }
}

bool BattlefieldPointer::Pressed() {
    auto* p = Current();
    return p && host::Pointer::Pressed() && !p->PressOverUI();
}

bool BattlefieldPointer::Held() {
    auto* p = Current();
    return p && host::Pointer::Held() && !p->PressOverUI();
}

bool BattlefieldPointer::Released() { return host::Pointer::Released(); }

host::Vec2 BattlefieldPointer::Position() { return host::Pointer::Position(); }
