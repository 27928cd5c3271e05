#pragma once
// Puts the weapons into the gameplay scene: the four weapon objects under the scene's weapon root,
// the weapon controller among the managers, and the knife's slash-mark template in the pool facade.
struct SceneContext;

void BuildWeapons(SceneContext& ctx);
