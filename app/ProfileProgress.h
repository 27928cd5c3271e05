#pragma once
// The player's progress as the save file keeps it: the level and wave of the game's PlayerProfile,
// whether the first-play guide has been seen, the purse ("Coins") and the level bought for each
// weapon ("WeaponLevels", by weapon name). The rest of the weapon profiles (which weapons, their
// power) is designer data play never changes, so a new build's weapon list reaches players who
// already have a save. A saved level the weapon table no longer holds is kept as it is; play uses
// the table's top level meanwhile.
//
// Level and Wave are required. Fields added later must be optional with a default, so a save from
// an older build still loads; fields this build does not know are no error (SaveFile keeps them).
#include <functional>

#include "app/SaveFile.h"
#include "game/flow/PlayerProfile.h"

class ProfileProgress final : public ProgressStore {
public:
    // The profile is looked up on every call: the scene that owns it can be reloaded.
    explicit ProfileProgress(std::function<PlayerProfile*()> profile) : profile_(std::move(profile)) {}

    host::JsonValue Capture() const override;
    bool Check(const host::JsonValue& saved, std::string& error) const override;
    void Restore(const host::JsonValue& saved) override;

private:
    std::function<PlayerProfile*()> profile_;
};
