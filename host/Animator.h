#pragma once
// An animation controller. The game drives it by parameter hash (triggers, booleans, floats) and by a
// playback speed; there is no authored state graph here, so the controller keeps what the renderer
// needs to pose a model: the last trigger fired and when, the booleans and floats, and the time
// played since the last trigger, advanced by the speed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"

namespace host {

class Animator final : public Component {
    HOST_COMPONENT(Animator)
    // First, beside the speed: what the playback step and the model's pose touch every frame.
    float stateTime_ = 0;
    int32_t lastTrigger_ = 0;
    uint64_t triggerCount_ = 0;
    uint32_t parameterChanges_ = 0;

public:
    float speed = 1.0f;
    // The name of the model or clip set the front-end poses (designer value).
    std::string controller;

    Animator() = default;
    Animator(const Animator& other);

    // 32-bit FNV-1a of the name: the same on every run and platform. Names hashed here are remembered
    // so NameOf can give them back to the renderer and to log lines.
    static int32_t StringToHash(std::string_view name);
    static std::string NameOf(int32_t hash);

    void SetTrigger(int32_t hash);
    void ResetTrigger(int32_t hash);
    void SetBool(int32_t hash, bool value);
    bool GetBool(int32_t hash) const;
    void SetFloat(int32_t hash, float value);
    float GetFloat(int32_t hash) const;

    // Counts the changes of the booleans and floats, so a reader can keep what it read of them until
    // this moves.
    uint32_t ParameterChanges() const { return parameterChanges_; }
    // 0 when no trigger has fired yet.
    int32_t LastTrigger() const { return lastTrigger_; }
    uint64_t TriggerCount() const { return triggerCount_; }
    // Seconds of playback (scaled by speed) since the last trigger.
    float StateTime() const { return stateTime_; }

    struct Parameter {
        int32_t hash;
        float value;  // booleans are 0 or 1
    };
    const std::vector<Parameter>& Parameters() const { return params_; }

    void Advance(float dt);

protected:
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class PlaybackSystem;
    Parameter* Find(int32_t hash);
    const Parameter* Find(int32_t hash) const;

    std::vector<Parameter> params_;
    size_t slot_ = SIZE_MAX;
};

}  // namespace host
