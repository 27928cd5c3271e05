#pragma once
// The UI manager: holds the three screens, through which the rest of the game reaches them, and
// registers the canvas backdrop with the panel manager when the game starts.
#include <deque>
#include <queue>
#include <string_view>
#include <vector>

#include "core/singleton/Singleton.h"
#include "host/Button.h"
#include "host/Panel.h"
#include "ui/EndGamePanel.h"
#include "ui/HomePanel.h"
#include "ui/InGamePanel.h"

class ScreensBuilder;

class UIMainManager : public Kestrel::Core::Runtime::Singleton::Singleton<UIMainManager> {
    HOST_COMPONENT(UIMainManager)
public:
    using PopupQueue = std::queue<host::Ref<host::Panel>, std::deque<host::Ref<host::Panel>>>;

    host::Ref<::HomePanel> HomePanel;
    host::Ref<::InGamePanel> InGamePanel;
    host::Ref<::EndGamePanel> EndGamePanel;

    UIMainManager() = default;
    UIMainManager(const UIMainManager&) = default;

    PopupQueue& QueuePopup() { return queuePopup_; }

    void Init() override {}
    void OnStart() override;

    // The screens' buttons by the names an input script uses: "play", "next", "retry", "pause",
    // "speed", and the weapon buttons "knife", "pistol", "minigun", "flamethrower". Null when unknown.
    host::Button* FindButton(std::string_view name) const;
    struct NamedButton {
        std::string_view name;
        host::Ref<host::Button> button;
    };
    const std::vector<NamedButton>& Buttons() const { return buttons_; }

    void VisitReferences(host::ReferenceVisitor& v) override;

private:
    friend class ScreensBuilder;

    host::Ref<host::Panel> background;
    PopupQueue queuePopup_;
    std::vector<NamedButton> buttons_;
};
