#include "game/combat/weapons/BattlefieldPointer.h"

#include "host/Host.h"
#include "host/Pointer.h"

BattlefieldPointer* BattlefieldPointer::Current() {
    host::Host* h = host::Host::CurrentOrNull();
    return h ? &h->GetSystem<BattlefieldPointer>() : nullptr;
}

void BattlefieldPointer::Latch() {
    if (latchedFrame_ == host_.FrameCount()) return;
    latchedFrame_ = host_.FrameCount();
    if (host::Pointer::Pressed()) pressOverUI_ = overUI && overUI(host::Pointer::Position());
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
