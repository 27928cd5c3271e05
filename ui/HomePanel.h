#pragma once
// The home screen: a full-screen tap target that starts the prepared wave, with the level and wave
// that tap will play.
#include <string>

#include "host/TextLabel.h"
#include "ui/BaseUI.h"

class HomePanel : public BaseUI {
    HOST_COMPONENT(HomePanel)
public:
    // "{level}" and "{wave}" in the format are the prepared wave's, counted from 1.
    host::Ref<host::TextLabel> waveLabel;
    std::string waveFormat;

    HomePanel() = default;
    HomePanel(const HomePanel&) = default;

    // The screen's tap handler.
    void Taptoplay();

    void OnUpdate() override;

    void VisitReferences(host::ReferenceVisitor& v) override {
        BaseUI::VisitReferences(v);
        v(waveLabel);
    }

private:
    std::string scratch_;
};
