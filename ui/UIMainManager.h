#pragma once
// STAND-IN until the real one lands on main.
#include "core/singleton/Singleton.h"
#include "ui/InGamePanel.h"
class UIMainManager : public Kestrel::Core::Runtime::Singleton::Singleton<UIMainManager> {
    HOST_COMPONENT(UIMainManager)
public:
    host::Ref<::InGamePanel> InGamePanel;
    void Init() override {}
};
