/*
 * Builds the gameplay scene from the data files, or refuses to start when they have problems.
 * LoadGameplayScene reads and checks the files into one shared problem list, lets the caller
 * adjust the result, then hands BuildGameplayScene to the host as the scene's builder. That
 * function makes the monster, effect and bonus templates first, because the pools and GameManager
 * refer to them, and then the live objects: managers, map, ground, cameras, weapons and screens. A
 * SceneContext gathers pointers to these as they come into being, so the later builders depend on
 * the order of the steps.
 */
#include "game/scene/GameplayScene.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/pool/FastPoolManager.h"
#include "game/combat/BonusItem.h"
#include "game/combat/CombatFeedback.h"
#include "game/combat/Effect.h"
#include "game/combat/GameLayers.h"
#include "game/combat/GateCastle.h"
#include "game/combat/KnifeEffect.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterPose.h"
#include "game/combat/PathHit.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapController.h"
#include "game/scene/ShotFraming.h"
#include "game/scene/SceneButtons.h"
#include "host/BoxCollider.h"
#include "host/Camera.h"
#include "host/Log.h"
#include "host/PhysicsWorld.h"
#include "host/PlaneCollider.h"
#include "host/SpriteRenderer.h"
#include "host/UISystem.h"

#include "input/HandCursorBuilder.h"

#include "game/combat/weapons/BattlefieldPointer.h"
#include "game/combat/weapons/WeaponVisuals.h"
#include "game/combat/weapons/WeaponsBuilder.h"
#include "ui/CoinReward.h"
#include "ui/EndGamePanel.h"
#include "ui/ScreensBuilder.h"

namespace {
// The data folder of the builders that read files of their own.
std::string DataDirOf(const SceneContext& ctx) {
    // An empty DataDir means the default folder GK_DATA_DIR here, whereas Join turns an empty
    // folder into a bare file name.
    return ctx.DataDir.empty() ? std::string(GK_DATA_DIR) : ctx.DataDir;
}
}  // namespace

using Kestrel::Core::Runtime::Pool::FastPool;
using Kestrel::Core::Runtime::Pool::FastPoolManager;

namespace {

// Joins with exactly one slash at the seam: "data" and "data/" both give "data/x.json" for
// "x.json".
std::string Join(const std::string& dir, const char* file) {
    // Must come first, as back() on an empty string is undefined.
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

host::Material Colored(std::string name, const host::Color& c) {
    host::Material m;
    m.name = std::move(name);
    m.color = c;
    return m;
}

host::SceneObject& Child(host::Host& h, std::string name, host::SceneObject& parent) {
    return h.CreateObject(std::move(name), &parent.GetTransform());
}

// The material takes the object's name, so naming an object can decide how it is drawn, as with
// "glow_halo" below. The offset shifts only the drawn shape; the object's own origin, about which
// it turns, stays where it is.
host::MeshRenderer& Mesh(host::SceneObject& o, host::MeshShape shape, const host::Vec3& size, const host::Color& c,
                         const host::Vec3& offset = host::Vec3(0.0f)) {
    auto& mr = o.Add<host::MeshRenderer>();
    mr.shape = shape;
    mr.size = size;
    mr.offset = offset;
    mr.material = Colored(o.Name(), c);
    return mr;
}

// Root carries the RigidBody and Monster; under it hang Model, then Rig (animator, skin, pose),
// then Pivot, then the look's parts. The hit boxes and the death burst are children of the root,
// beside Model, so posing the rig does not move them. The components are wired to each other by
// hand at the end, once they all exist.
Monster& BuildMonsterTemplate(host::Host& h, MonsterType type, const MonsterLook& look, const StageData& stage,
                              const SpriteCollections& materials) {
    const std::string name(EnumName(type));
    host::SceneObject& root = h.CreateTemplate(name);
    root.SetLayer(GameLayers::Monster);
    auto& body = root.Add<host::RigidBody>();
    auto& monster = root.Add<Monster>();

    host::SceneObject& model = Child(h, "Model", root);
    host::SceneObject& rigObj = Child(h, "Rig", model);
    auto& animator = rigObj.Add<host::Animator>();
    // The animation controller goes by the monster type's enum name, the same string that names
    // the template.
    animator.controller = name;
    // The skin only carries the living or dead material; the parts are what is drawn.
    auto& skin = rigObj.Add<host::MeshRenderer>();
    // Without monster materials in the data the skin keeps its default one; index 0 would be out
    // of range.
    if (!materials.mat_monster.empty()) skin.material = materials.mat_monster[0];
    skin.SetEnabled(false);
    auto& pose = rigObj.Add<MonsterPose>();
    host::SceneObject& pivot = Child(h, "Pivot", rigObj);
    pose.animator = &animator;
    pose.skin = &skin;
    pose.pivot = &pivot.GetTransform();
    pose.monster = &monster;
    pose.hover = look.Hover;
    pose.motion = look.Motion;
    pose.death = look.Death;
    // Parts made so far, by name, so that a later part can hang from an earlier one. If two parts
    // share a name, children listed after both attach to the later one.
    std::map<std::string, host::SceneObject*> made;
    for (const auto& part : look.Parts) {
        // The look's reader has checked that a parent is listed before its children.
        auto parent = made.find(part.Parent);
        // A Parent that matches no earlier part puts the part directly under the pivot.
        host::SceneObject& p = Child(h, part.Name, parent != made.end() ? *parent->second : pivot);
        made[part.Name] = &p;
        p.GetTransform().SetLocalPosition(part.Position);
        p.GetTransform().SetLocalEulerDegrees(part.Euler);
        auto& mr = Mesh(p, part.Shape, part.Size, part.Color, part.Offset);
        // The unlit flag travels in the material's name, so the suffix has to be added after Mesh
        // has set that name.
        if (part.Unlit) mr.material.name += "_unlit";
        // The pose gets the part's colour and angles as the look gives them, so it has the resting
        // values to work from whatever is currently shown.
        MonsterPose::Part posed{&p.GetTransform(), &mr, part.Color, part.Euler, part.Swing, part.Phase};
        // A part with no dead pose gets its living angles here, so deadEuler holds a usable value
        // either way.
        posed.deadEuler = part.HasDead ? part.Dead : part.Euler;
        pose.parts.push_back(posed);
    }

    host::SceneObject& fx = Child(h, "FxDie", root);
    auto& burst = fx.Add<host::ParticleSystem>();
    // Stays silent until something plays it through monster.fxDie. With no steady emission, the
    // burst is all it gives out.
    burst.playOnWake = false;
    burst.duration = 0.3f;
    burst.emissionRate = 0.0f;
    burst.burstCount = look.BurstCount;
    burst.particleLifetime = 0.8f;
    burst.startSpeed = 3.0f;
    burst.startSize = 0.3f;
    burst.color = look.BurstColor;
    // Raised with the body: a monster hovering at 1.5 bursts 2.5 above its root, a walking one
    // with no hover at 1.0.
    fx.GetTransform().SetLocalPosition({0.0f, 1.0f + look.Hover, 0.0f});

    // One object per box, each with its own PathHit, so whatever hits a collider can find its way
    // back to the monster. A look without boxes yields a monster with an empty pathhits.
    for (size_t i = 0; i < look.HitBoxes.size(); ++i) {
        host::SceneObject& hb = Child(h, "HitBox" + std::to_string(i), root);
        hb.SetLayer(GameLayers::Monster);
        hb.SetTag(GameLayers::MonsterTag);
        auto& box = hb.Add<host::BoxCollider>();
        box.center = look.HitBoxes[i].Center;
        box.size = look.HitBoxes[i].Size;
        auto& ph = hb.Add<PathHit>();
        ph.collider = &box;
        ph.monster = &monster;
        // Added in the order of the look's HitBoxes, so the first box in the data is also the
        // first here.
        monster.pathhits.emplace_back(&ph);
    }

    monster.animator = &animator;
    monster.tran = &model.GetTransform();
    monster.meshrender = &skin;
    monster.rig = &body;
    monster.fxDie = &burst;
    monster.timetakedamage = stage.TimeTakeDamage;
    monster.monsterIndie.MonsterType = type;
    return monster;
}

// The Vetchem effect is a flat sprite driven by KnifeEffect, and the other types are a particle
// burst with a plain Effect. Both branches leave the component in the base pointer, so the common
// timing fields are set once at the end.
Effect& BuildEffectTemplate(host::Host& h, const EffectLook& look) {
    host::SceneObject& root = h.CreateTemplate("Fx_" + std::string(EnumName(look.Type)));
    Effect* effect = nullptr;
    if (look.Type == EffectType::Vetchem) {
        auto& sprite = root.Add<host::SpriteRenderer>();
        sprite.sprite = "slash";
        sprite.color = look.Color;
        sprite.size = {look.Size, look.Size};
        // Lies flat on the field, facing up at the camera.
        root.GetTransform().SetLocalEulerDegrees({90.0f, 0.0f, 0.0f});
        auto& knife = root.Add<KnifeEffect>();
        knife.vetchem = &sprite;
        effect = &knife;
    } else {
        auto& ps = root.Add<host::ParticleSystem>();
        // Unlike a monster's death burst, this one starts by itself when it wakes, so whoever
        // shows the effect need not play it.
        ps.playOnWake = true;
        ps.duration = 0.1f;
        ps.emissionRate = 0.0f;
        ps.burstCount = look.Count;
        // Particles live for four fifths of the effect's time: with TimeDestroy at 1 s they last
        // 0.8 s and have faded before the effect is due to go.
        ps.particleLifetime = look.TimeDestroy * 0.8f;
        ps.startSpeed = 2.5f;
        ps.startSize = look.Size;
        ps.color = look.Color;
        effect = &root.Add<Effect>();
    }
    effect->effectType = look.Type;
    effect->timeDestroy = look.TimeDestroy;
    effect->startdestroy = look.StartDestroy;
    return *effect;
}

// The root sits at the bottom of the drawn box, which is lifted by half its size, so placing the
// root on the ground rests the bonus on it.
BonusItem& BuildBonusTemplate(host::Host& h, const BonusLook& look) {
    host::SceneObject& root = h.CreateTemplate("Bonus_" + std::string(EnumName(look.Type)));
    root.SetLayer(GameLayers::Bonus);
    Mesh(root, host::MeshShape::Box, host::Vec3(look.Size), look.Color, {0.0f, look.Size * 0.5f, 0.0f});
    if (look.GlowSize > 0.0f) {
        // "glow" in the material's name draws it unlit.
        host::SceneObject& halo = Child(h, "glow_halo", root);
        host::Color c = look.Color;
        // The halo has the bonus's own colour and differs only in its alpha.
        c.a = look.GlowAlpha;
        Mesh(halo, host::MeshShape::Sphere, host::Vec3(look.GlowSize), c, {0.0f, look.Size * 0.5f, 0.0f});
    }
    auto& box = root.Add<host::BoxCollider>();
    // Half as large again as the drawn box, to be easier to hit. With Size 0.4 the collider is 0.6
    // a side and, centred at 0.2, reaches from -0.1 to 0.5 in height.
    box.size = host::Vec3(look.Size * 1.5f);
    box.center = {0.0f, look.Size * 0.5f, 0.0f};
    // Not pickable until it has landed.
    box.SetEnabled(false);
    auto& bonus = root.Add<BonusItem>();
    bonus.bonusType = look.Type;
    bonus.weaponType = look.Weapon;
    bonus.amount = look.Amount;
    bonus.collider = &box;
    return bonus;
}

// Makes one camera per shot, with the same tag on all of them; the active flag decides which one
// is on at the start.
host::SceneObject& BuildCamera(host::Host& h, const char* name, const CameraShot& shot, host::SceneObject& parent,
                               bool active) {
    host::SceneObject& o = Child(h, name, parent);
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(shot.Position);
    o.GetTransform().SetEulerDegrees(shot.Euler);
    auto& cam = o.Add<host::Camera>();
    cam.fieldOfView = shot.FieldOfView;
    auto& framing = o.Add<ShotFraming>();
    // The framing component keeps both versions of the shot. The portrait one is optional, and the
    // values set above are the landscape ones.
    framing.landscape = shot;
    framing.portrait = shot.Portrait;
    o.SetActive(active);
    return o;
}

// Drawn-only pieces under a parent, in its frame.
void Dress(host::Host& h, const std::vector<MonsterPartLook>& pieces, host::SceneObject& parent) {
    // Pieces hang side by side from the one parent. Of a MonsterPartLook only the name, placement,
    // shape, size, colour and offset are read here; its Parent, Unlit, swing and dead pose play no
    // part.
    for (const auto& piece : pieces) {
        host::SceneObject& p = Child(h, piece.Name.empty() ? std::string("Piece") : piece.Name, parent);
        p.GetTransform().SetLocalPosition(piece.Position);
        p.GetTransform().SetLocalEulerDegrees(piece.Euler);
        Mesh(p, piece.Shape, piece.Size, piece.Color, piece.Offset);
    }
}

// Lays a strip along X for each lane, from the common From to a little past the lane's own x. With
// From -5, a lane at x 10 and Beyond 2, it runs from -5 to 12: 17 long, centred on 3.5.
void BuildLaneStrips(host::Host& h, const LaneLook& look, const std::vector<host::Vec3>& lanes,
                     host::SceneObject& parent) {
    // A width of 0 or less switches the strips off altogether.
    if (look.Width <= 0.0f) return;
    for (size_t i = 0; i < lanes.size(); ++i) {
        const float from = look.From, to = lanes[i].x + look.Beyond;
        // A lane ending at or before From would give a box of no or negative length. It is
        // skipped, and the other strips keep their lane's number.
        if (to <= from) continue;
        host::SceneObject& strip = Child(h, "LaneStrip" + std::to_string(i), parent);
        strip.GetTransform().SetPosition({(from + to) * 0.5f, 0.0f, lanes[i].z});
        // The border shows on both sides: Width 2 with EdgeWidth 0.25 makes a box 2.5 across,
        // whose middle the path then covers.
        const float total = look.Width + 2.0f * look.EdgeWidth;
        if (look.EdgeWidth > 0.0f)
            Mesh(strip, host::MeshShape::Box, {to - from, look.Height, total}, look.EdgeColor,
                 {0.0f, look.Height * 0.5f, 0.0f});
        // With Height 0.02 the border fills 0 to 0.02 and the path 0.02 to 0.04. The path keeps
        // that height when there is no border.
        host::SceneObject& inner = Child(h, "Path", strip);
        // A hair above the border so the two never fight over the same depth.
        Mesh(inner, host::MeshShape::Box, {to - from, look.Height, look.Width}, look.Color,
             {0.0f, look.Height * 1.5f, 0.0f});
    }
}

// Builds the gate's drawn parts under one object and returns the GateCastle, which sits on the
// separate Trigger child and holds references to the leaf, the tower animators and the particle
// burst.
GateCastle& BuildGate(host::Host& h, const GateLook& look, host::SceneObject& parent) {
    host::SceneObject& gate = Child(h, "Gate", parent);
    // Set before the children are made; their local positions then count from the gate, turned as
    // it is.
    gate.GetTransform().SetPosition(look.Position);
    gate.GetTransform().SetEulerDegrees(look.Euler);

    host::SceneObject& wall = Child(h, "Wall", gate);
    Mesh(wall, host::MeshShape::Box, look.WallSize, look.WallColor, {0.0f, look.WallSize.y * 0.5f, 0.0f});
    Dress(h, look.WallPieces, wall);

    // The leaf pivots at its foot, so it falls over rather than spinning about its middle.
    host::SceneObject& leaf = Child(h, "Leaf", gate);
    Mesh(leaf, host::MeshShape::Box, look.LeafSize, look.LeafColor, {0.0f, look.LeafSize.y * 0.5f, 0.0f});
    Dress(h, look.LeafPieces, leaf);

    // Collected while the towers are built and moved into the castle at the end.
    std::vector<host::Ref<host::Animator>> towers;
    for (size_t i = 0; i < look.Towers.size(); ++i) {
        host::SceneObject& tower = Child(h, "Tower" + std::to_string(i), gate);
        tower.GetTransform().SetLocalPosition(look.Towers[i]);
        Mesh(tower, host::MeshShape::Cylinder, look.TowerSize, look.TowerColor, {0.0f, look.TowerSize.y * 0.5f, 0.0f});
        Dress(h, look.TowerPieces, tower);
        auto& anim = tower.Add<host::Animator>();
        anim.controller = "GateTower";
        towers.emplace_back(&anim);
    }

    host::SceneObject& fxObj = Child(h, "GateFx", gate);
    fxObj.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& fx = fxObj.Add<host::ParticleSystem>();
    fx.playOnWake = false;
    fx.duration = 0.5f;
    fx.emissionRate = 0.0f;
    fx.burstCount = 40;
    fx.particleLifetime = 1.2f;
    fx.startSpeed = 4.0f;
    fx.startSize = 0.5f;
    fx.color = look.FallColor;

    host::SceneObject& trigger = Child(h, "Trigger", gate);
    trigger.SetTag(GameLayers::CastleTag);
    trigger.SetLayer(GameLayers::Castle);
    auto& box = trigger.Add<host::BoxCollider>();
    // A trigger reports what enters it without blocking it.
    box.isTrigger = true;
    box.center = look.TriggerCenter;
    box.size = look.TriggerSize;
    auto& castle = trigger.Add<GateCastle>();
    castle.gate = &leaf.GetTransform();
    castle.collider = &box;
    castle.animator_cot = std::move(towers);
    castle.fx = &fx;
    return castle;
}

// Only describes a pool. The descriptions are gathered in BuildGameplayScene and handed to
// FastPoolManager together.
FastPool Preloaded(host::SceneObject& source, int32_t count) {
    FastPool p;
    p.sourcePrefab = &source;
    p.PreloadCount = count;
    p.WarmOnLoad = true;
    return p;
}

}  // namespace

// Fills only Stage and Looks; LoadGameplayScene reads the remaining members itself.
bool LoadSceneFiles(const std::string& dataDir, SceneFiles& out, std::vector<DataProblem>& problems) {
    bool ok = GameDataLoader::ReadDataFile(Join(dataDir, StageData::FileName), out.Stage, problems);
    // The read stands before "&& ok" so that it runs even when the first file failed, and one
    // start reports the problems of both files.
    ok = GameDataLoader::ReadDataFile(Join(dataDir, MonsterLooks::FileName), out.Looks, problems) && ok;
    return ok;
}

// Gathers all the problems it finds instead of stopping at the first. Needs files that were read
// in full, or it would complain about fields that were never filled.
std::vector<DataProblem> ValidateSceneFiles(const SceneFiles& files, const std::string& dataDir) {
    std::vector<DataProblem> out;
    const std::string stage = Join(dataDir, StageData::FileName);
    // Exactly one look per type, because the scene keeps one template slot per type: a missing
    // look would leave the slot null, and a second would replace the first in it.
    for (size_t i = 0; i < EnumCount<EffectType>(); ++i) {
        const auto type = static_cast<EffectType>(i);
        size_t n = 0;
        for (const auto& e : files.Stage.Effects) n += e.Type == type;
        if (n != 1)
            out.push_back({stage, "Effects", "effect " + std::string(EnumName(type)) + " is described " +
                                                 std::to_string(n) + " times, expected once"});
    }
    // Starts past None, which never drops and has no template, so its slot in the pool stays null.
    for (size_t i = 1; i < EnumCount<BonusType>(); ++i) {
        const auto type = static_cast<BonusType>(i);
        size_t n = 0;
        for (const auto& b : files.Stage.Bonuses) n += b.Type == type;
        if (n != 1)
            out.push_back({stage, "Bonuses", "bonus " + std::string(EnumName(type)) + " is described " +
                                                 std::to_string(n) + " times, expected once"});
    }
    // Written as a negated "above 0" so that NaN, which fails every comparison, is refused as
    // well. The other checks of this form work the same way.
    for (size_t i = 0; i < files.Stage.Effects.size(); ++i)
        if (!(files.Stage.Effects[i].TimeDestroy > 0))
            out.push_back({stage, "Effects[" + std::to_string(i) + "].TimeDestroy",
                           "must be above 0: the effect would return in the frame it is shown"});
    for (size_t i = 0; i < files.Stage.Effects.size(); ++i) {
        const EffectLook& e = files.Stage.Effects[i];
        const std::string at = "Effects[" + std::to_string(i) + "]";
        // A count of 0 passes: the slash effect is a sprite and does not use it.
        if (e.Count < 0) out.push_back({stage, at + ".Count", "a burst cannot have fewer than 0 particles"});
        if (!(e.Size > 0)) out.push_back({stage, at + ".Size", "must be above 0"});
    }
    for (size_t i = 0; i < files.Stage.Bonuses.size(); ++i) {
        const BonusLook& b = files.Stage.Bonuses[i];
        const std::string at = "Bonuses[" + std::to_string(i) + "]";
        if (b.Type == BonusType::None) out.push_back({stage, at + ".Type", "None never drops"});
        if (b.Amount < 1) out.push_back({stage, at + ".Amount", "a bonus gives at least 1"});
        if (!(b.Size > 0)) out.push_back({stage, at + ".Size", "must be above 0: the bonus could not be picked up"});
    }
    // Pointers into files, so the shots are checked in place and the name goes into the field's
    // path.
    const std::pair<const char*, const CameraShot*> shots[] = {
        {"Ready", &files.Stage.Ready}, {"Ingame", &files.Stage.Ingame}, {"EndFail", &files.Stage.EndFail}};
    for (const auto& [name, shot] : shots) {
        // Both ends are excluded: a perspective view is scaled by the tangent of half the angle,
        // which is 0 at 0 degrees and has no finite value at 180.
        if (!(shot->FieldOfView > 0 && shot->FieldOfView < 180))
            out.push_back({stage, std::string(name) + ".FieldOfView", "must lie between 0 and 180 degrees"});
        // Checked only when the shot has a portrait version.
        if (shot->Portrait && !(shot->Portrait->FieldOfView > 0 && shot->Portrait->FieldOfView < 180))
            out.push_back({stage, std::string(name) + ".Portrait.FieldOfView", "must lie between 0 and 180 degrees"});
    }
    const host::Vec3 trigger = files.Stage.Gate.TriggerSize;
    if (!(trigger.x > 0 && trigger.y > 0 && trigger.z > 0))
        out.push_back({stage, "Gate.TriggerSize", "every side must be above 0: monsters would never reach the gate"});
    const auto& p = files.Stage.Pools;
    // Zero is allowed and asks for no clones in advance.
    if (p.Monster < 0 || p.Effect < 0 || p.Bonus < 0) out.push_back({stage, "Pools", "sizes must not be negative"});
    if (!(files.Stage.TimeTakeDamage > 0)) out.push_back({stage, "TimeTakeDamage", "must be above 0"});
    return out;
}

// Runs inside the host's scene load, on data that has already been checked. The enum-indexed slots
// and the builders called near the end rely on those checks and on the order of the steps.
void BuildGameplayScene(host::Host& h, const GameDataSet& data, const SceneFiles& files, const std::string& dataDir) {
    const StageData& stage = files.Stage;
    // The remaining pointers are filled in below as the objects are made. A builder that takes ctx
    // can use only what was set before its call.
    SceneContext ctx{h, data, stage, files.Looks, files.Screens, files.Weapons, dataDir};

    auto& physics = h.GetSystem<host::PhysicsWorld>();
    // Monsters walk through each other and over the ground; only the gate's trigger, the weapons'
    // rays and their flames meet them.
    physics.SetLayersCollide(GameLayers::Monster, GameLayers::Monster, false);
    physics.SetLayersCollide(GameLayers::Monster, GameLayers::Ground, false);
    physics.SetLayersCollide(GameLayers::Monster, GameLayers::PlaneHit, false);
    // Bonuses get no contact from the ground or the hit plane, so neither collider holds them up.
    physics.SetLayersCollide(GameLayers::Bonus, GameLayers::Ground, false);
    physics.SetLayersCollide(GameLayers::Bonus, GameLayers::PlaneHit, false);

    // Templates first: the pools and the managers refer to them.
    ObjectPool pool;
    std::vector<FastPool> pools;
    // Sized to the whole enum so a type can serve as the index. A type without a look keeps a null
    // slot.
    pool.monster.resize(EnumCount<MonsterType>());
    for (const auto& [type, look] : files.Looks.Types) {
        Monster& m = BuildMonsterTemplate(h, type, look, stage, data.SpriteCollections);
        pool.monster[static_cast<size_t>(type)] = &m;
        pools.push_back(Preloaded(m.Owner(), stage.Pools.Monster));
        // Clamped because a negative count cast to size_t would become enormous. The check on the
        // files does not cover this fully, since the caller's adjust runs after it.
        m.ReserveRoutineFrames(static_cast<size_t>(std::max(0, stage.Pools.Monster)));
    }
    pool.effects.resize(EnumCount<EffectType>());
    for (const auto& look : stage.Effects) {
        Effect& e = BuildEffectTemplate(h, look);
        pool.effects[static_cast<size_t>(look.Type)] = &e;
        pools.push_back(Preloaded(e.Owner(), stage.Pools.Effect));
    }
    pool.bonus.resize(EnumCount<BonusType>());
    for (const auto& look : stage.Bonuses) {
        BonusItem& b = BuildBonusTemplate(h, look);
        pool.bonus[static_cast<size_t>(look.Type)] = &b;
        pools.push_back(Preloaded(b.Owner(), stage.Pools.Bonus));
    }

    host::SceneObject& root = h.CreateObject("Gameplay");
    ctx.SceneRoot = &root.GetTransform();
    host::SceneObject& managers = Child(h, "Managers", root);
    ctx.Managers = &managers.GetTransform();

    host::SceneObject& poolObj = Child(h, "FastPoolManager", managers);
    auto& poolManager = poolObj.Add<FastPoolManager>();
    // Moved, so the local list is spent from here on; all templates must have been added to it by
    // now.
    poolManager.predefinedPools = std::move(pools);

    host::SceneObject& gmObj = Child(h, "GameManager", managers);
    auto& gm = gmObj.Add<GameManager>();
    // Its slots point at the templates, while the manager above holds the pools made from those
    // same templates.
    gm.Pool = std::move(pool);
    gm.LevelData = data.LevelData;
    gm.MonsterData = data.MonsterData;
    gm.WeaponData = data.WeaponData;
    gm.SpriteCollections = data.SpriteCollections;
    gm.PlayerProfile = data.PlayerProfile;
    gm.Upgrades = data.Upgrades;
    ctx.gameManager = &gm;

    // The map: lanes and the gate.
    host::SceneObject& mapObj = Child(h, "Map", root);
    auto& map = mapObj.Add<MapController>();
    // Lane objects keep the order of the layout, so index i here and "LaneStrip" i are the same
    // lane.
    for (size_t i = 0; i < data.SceneLayout.Lanes.size(); ++i) {
        host::SceneObject& lane = Child(h, "Lane" + std::to_string(i), mapObj);
        lane.GetTransform().SetPosition(data.SceneLayout.Lanes[i]);
        map.lane.emplace_back(&lane.GetTransform());
    }
    map.GateCastle = &BuildGate(h, stage.Gate, mapObj);
    BuildLaneStrips(h, stage.Lanes, data.SceneLayout.Lanes, mapObj);
    ctx.mapController = &map;

    host::SceneObject& ground = Child(h, "Ground", root);
    ground.SetLayer(GameLayers::Ground);
    // Center is the middle of the ground's upper face: mesh and collider are both shifted down by
    // half the height, so a ground 1 thick fills -1 to 0 below it.
    ground.GetTransform().SetPosition(stage.Ground.Center);
    Mesh(ground, host::MeshShape::Box, stage.Ground.Size, stage.Ground.Color, {0.0f, -stage.Ground.Size.y * 0.5f, 0.0f});
    auto& groundBox = ground.Add<host::BoxCollider>();
    groundBox.size = stage.Ground.Size;
    groundBox.center = {0.0f, -stage.Ground.Size.y * 0.5f, 0.0f};
    ctx.Ground = &ground;

    host::SceneObject& plane = Child(h, "HitPlane", root);
    plane.SetLayer(GameLayers::PlaneHit);
    plane.GetTransform().SetPosition(stage.HitPlane.Center);
    auto& planeCollider = plane.Add<host::PlaneCollider>();
    // The plane is flat, so only the X and Z sides of the size count.
    planeCollider.size = {stage.HitPlane.Size.x, stage.HitPlane.Size.z};
    ctx.HitPlane = &plane;

    host::SceneObject& cams = Child(h, "Cameras", root);
    auto& camController = cams.Add<CameraController>();
    camController.trans = &cams.GetTransform();
    // Only the ready camera starts active, which matches a game that opens on its start screen.
    camController.camready = &BuildCamera(h, "CamReady", stage.Ready, cams, true);
    camController.camingame = &BuildCamera(h, "CamIngame", stage.Ingame, cams, false);
    camController.camendfail = &BuildCamera(h, "CamEndFail", stage.EndFail, cams, false);
    ctx.cameraController = &camController;

    // Comes after the map, which it needs a pointer to.
    host::SceneObject& gcObj = Child(h, "GameController", managers);
    auto& controller = gcObj.Add<GameController>();
    controller.mapController = &map;
    ctx.gameController = &controller;

    // Made before the screens so that ctx.Buttons is already set when their builder runs.
    host::SceneObject& buttonsObj = Child(h, "SceneButtons", managers);
    auto& buttons = buttonsObj.Add<SceneButtons>();
    ctx.Buttons = &buttons;

    host::SceneObject& weapons = Child(h, "Weapons", root);
    ctx.WeaponRoot = &weapons.GetTransform();
    host::SceneObject& start = Child(h, "WeaponStart", weapons);
    start.GetTransform().SetPosition(stage.WeaponStart);
    ctx.WeaponStart = &start.GetTransform();

    // A screen-space canvas is a root of its own: the builder makes it and sets CanvasRoot.
    BuildScreens(ctx);
    // These two follow the screens, so the context they receive already has its CanvasRoot.
    BuildWeapons(ctx);
    BuildCombatFeedback(ctx);
    // The weapons' view of the pointer is made with the scene, after the UI's system as it would be at
    // the first press, so that press in play allocates nothing.
    h.GetSystem<host::UISystem>();
    h.GetSystem<BattlefieldPointer>();

    // A won wave's end screen shows the coins of the win flying into a counter.
    if (EndGamePanel* end = h.FindObjectOfType<EndGamePanel>(true); end && end->winpanel)
        BuildCoinReward(*end->winpanel, files.Coins);

    // The hand cursor takes no part in the game: hidden and deaf to touches unless its settings were
    // switched on (the front-end's --hand-cursor and friends).
    std::string handError;
    // A failed load here only logs a warning and play goes on, unlike the other files, whose
    // problems stop the start.
    if (auto hand = HandCursorData::Load(DataDirOf(ctx), &handError))
        BuildHandCursor(h, *hand);
    else
        host::Log::Warning("The hand cursor is left out: " + handError);
}

// Returns false, with the problems logged and no scene load requested, when the data is missing or
// has any problem. Otherwise the scene is loaded and the result is true.
bool LoadGameplayScene(host::Host& host, const std::string& dataDir,
                       const std::function<void(GameDataSet&, SceneFiles&)>& adjust) {
    // Shared by all the readers below, so a single failed start lists what is wrong in every file.
    std::vector<DataProblem> problems;
    auto data = GameDataLoader::Load(dataDir, problems);
    SceneFiles files;
    const bool filesOk = LoadSceneFiles(dataDir, files, problems);
    // Only files that were read in full are checked; half-filled ones would add misleading
    // problems, such as effects described 0 times.
    if (filesOk) {
        auto more = ValidateSceneFiles(files, dataDir);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    // The screens, the weapons and the win panel's coins are read once, here: a bad one must stop the
    // start before anything is built, not leave a game that cannot be won.
    if (auto layout = ScreensLayout::Load(dataDir, problems)) files.Screens = std::move(*layout);
    // The return values are not looked at: a failure counts through the problems list, which is
    // tested below.
    GameDataLoader::ReadDataFile(Join(dataDir, WeaponVisuals::FileName), files.Weapons, problems);
    GameDataLoader::ReadDataFile(Join(dataDir, CoinRewardData::FileName), files.Coins, problems);
    if (!data || !problems.empty()) {
        for (const auto& p : problems) host::Log::Error(p.ToString());
        host::Log::Error("The game data in " + dataDir + " has " + std::to_string(problems.size()) +
                         " problem(s); the game cannot start");
        return false;
    }
    // Runs after the checks and before anything is built, so its changes reach the whole scene but
    // are not checked again: the caller must keep the values valid.
    if (adjust) adjust(*data, files);
    // The builder refers to this function's locals, so it may only be run while this call lasts.
    host.LoadScene("Gameplay", [&](host::Host& h) { BuildGameplayScene(h, *data, files, dataDir); });
    return true;
}
