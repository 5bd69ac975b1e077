/*
 * Gives breakable and decorative room pieces their behaviour: rock, crystal, planters, barriers,
 * grass and statues. Most derive from a destructible base and wrap its Break with their own
 * debris, loot or bookkeeping, so the place of the base call among those steps matters. Planter
 * and Blockade also change the state machine, which is how hits and deaths reach their own code.
 * Blockade shares the Roster lists with the rest of the game and has to leave them again. Grass
 * and statues are plain components: grass reacts to damage through Health, and a statue just picks
 * its sprites once at the start.
 */
#include "rooms/destructibles/scenery.h"

#include "core/collisions.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/pools/pool_manager.h"
#include "core/util/collections.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/elemental_variants.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "relics/loot/loot_manager.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/wooden.h"

class Entity;
struct AttackInfo;

const ::Template* HealthCrystal::Template() { return ::Template::Find("Environment/Destructibles/HealthCrystal"); }
const ::Template* Planter::Template() { return ::Template::Find("Environment/CastleBase/Planter"); }

REGISTER_COMPONENT(RockDestructible);
REGISTER_COMPONENT(HealthCrystal);
REGISTER_COMPONENT(Planter);
// The constant exists only so that its initializer registers the type. The string is the key that
// saved scenes use, so correcting its spelling would cut them off from the class.
[[maybe_unused]] static const bool blockadeRegistered =
    ComponentType::Register("Blockcade", ComponentType::Of<Blockade>());  // as stored
REGISTER_COMPONENT(TallGrass);
REGISTER_COMPONENT(Statue);

static void EmitRubble(RockDebrisType type, const EmitOptions& options) {
    PoolManager::GetPoolItem<RockDebrisEmitter>()->EmitSingle(type, options);
}

void RockDestructible::Bind(Fields& f) {
    Destructible::Bind(f);
    f("rockDebrisType", rockDebrisType)("particleEmitPos", particleEmitPos);
}

void RockDestructible::Awake() {
    Destructible::Awake();
    // Set after the base Awake and only when no sound was given, so a template's own choice wins.
    if (destroyedAudioID.empty()) destroyedAudioID = "RockExplode";
}

void RockDestructible::Break() {
    Destructible::Break();
    // Each entry makes its own burst, offset from the hurt box and not from the object's origin.
    // With an empty list the rock breaks without rubble.
    for (const auto& [count, offset] : particleEmitPos)
        EmitRubble(rockDebrisType,
                   {count, HurtBoxPosition() + offset, RockDebrisEmitter::SmallCircleExplosionOverride});
}

void HealthCrystal::Break() {
    static constexpr ParticleSystemOverride CrystalShatterOverride{
        .startColor = Color{1, 0.45f, 0.55f, 0.75f}, .startSpeed = 30, .radius = 0.25f, .startLifetime = 0.5f};
    // Cleared before the base break runs, so that it finds no loot to drop. The table is then
    // dropped explicitly, without asking the flag.
    dropLoot = false;
    Destructible::Break();
    LootManager::DropLoot(lootTableName, Position() + lootDropOffset);
    const Vec2 middle = spriteRenderer->Position();
    // Two shards burst half a unit below the middle and two half a unit above. With the 8 small
    // and 4 large ones at the middle that makes 16 pieces.
    for (const float rise : {-0.5f, 0.5f})
        EmitEffect("GlassBreakEffect", {2, middle + Vec2(0, rise), CrystalShatterOverride});
    EmitEffect("GlassBreakEffect", {8, middle, CrystalShatterOverride});
    EmitEffect("GlassBreakEffectLarge", {4, middle, CrystalShatterOverride});
}

// Stands in for the base's hurt state, keeps its behaviour and adds four leaves at each leaf
// position on entering.
class Planter::PlanterHurtState : public State<Planter, DestructibleHurtState> {
public:
    using State::State;
    void OnEnter() override {
        DestructibleHurtState::OnEnter();
        parent->EmitLeaves(4);
    }
};

void Planter::Bind(Fields& f) {
    Destructible::Bind(f);
    f("planterType", planterType);
}

void Planter::Awake() {
    plantSprite = Find<SpriteRenderer>("PlantSprite");
    Destructible::Awake();
}

// The type's number is the row, so LargeRound reads row 0. A new planter type needs a row here and
// in StonePositions, in the same order as the enum, or at() throws.
const std::vector<Vec2>& Planter::LeafPositions(PlanterType type) {
    // By type, in the order of its declaration.
    static const std::vector<std::vector<Vec2>> table{{Vec2(0, 1.25f)}};
    return table.at(static_cast<size_t>(type));
}

const std::vector<Vec2>& Planter::StonePositions(PlanterType type) {
    static const std::vector<std::vector<Vec2>> table{{Vec2(-0.33f, 0.5f), Vec2(0.33f, 0.5f), Vec2(0, 1)}};
    return table.at(static_cast<size_t>(type));
}

void Planter::InitFSM() {
    Destructible::InitFSM();
    // The base call above has to come first, as it sets up the machine and the Hurt state that is
    // replaced here.
    fsm->ReplaceState<PlanterHurtState>("Hurt", this);
}

void Planter::Break() {
    // Each of the three stone positions throws 8 fast pieces and 2 with the emitter's ordinary
    // settings, 30 in all.
    for (const Vec2 offset : StonePositions(planterType)) {
        EmitRubble(RockDebrisType::Dark, {8, Position() + offset, RockDebrisEmitter::SmallCircleFastExplosionOverride});
        EmitRubble(RockDebrisType::Dark, {2, Position() + offset});
    }
    EmitLeaves(14);
    Destructible::Break();
}

void Planter::EmitLeaves(int count) const {
    // A planter with no plant sprite, or an empty one, sheds nothing. The count is per leaf
    // position, so with a single position it is also the total.
    if (!plantSprite || !plantSprite->sprite) return;
    const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter");
    for (const Vec2 offset : LeafPositions(planterType)) leaves->EmitSingle({count, Position() + offset});
}

// Kills the blockade and, if it breaks as a group, sends the others under the same parent to this
// state too. Without a parent it dies alone.
class Blockade::BlockadeDeadState : public State<Blockade> {
public:
    using State::State;
    void OnEnter() override {
        parent->Die();
        const Ref<SceneObject> group = parent->Object().Parent();
        if (!parent->breakAsGroup || !group) return;
        for (const Ref<Blockade>& other : group->GetAllInChildren<Blockade>()) {
            // Each one changed here enters this state and walks the same group in turn. The check
            // on destroyed, the flag that Break raises, keeps the walk from going round in
            // circles.
            if (!other->destroyed) other->fsm->ChangeState("Dead");
        }
    }
};

void Blockade::Bind(Fields& f) {
    WoodDestructible::Bind(f);
    f("breakAsGroup", breakAsGroup)("ignoreActivation", ignoreActivation)("autoResetActivation", autoResetActivation);
}

void Blockade::InitComponents() {
    WoodDestructible::InitComponents();
    // With its collider off, no player can set the activation going; OnTriggerEnter tests the same
    // flag as well.
    if (ignoreActivation) Find("ActivationCollider")->SetActive(false);
}

void Blockade::InitFSM() {
    // The base version is not called, so this machine knows Idle and Dead only and a blow has no
    // Hurt state to enter.
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<State<Blockade>>("Idle", this);
    fsm->AddState<BlockadeDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void Blockade::OnTriggerEnter(Collider& other) {
    if (ignoreActivation || isActivated || !ChaosCollisions::layerPlayer.Has(other.Object().GetLayer())) return;
    isActivated = true;
    // A blockade that stays a foe needs no further triggers. One that resets must keep the
    // collider on, or OnTriggerExit would never hear of the player leaving.
    if (!autoResetActivation) Find("ActivationCollider")->SetActive(false);
    // It joins two lists, and Withdraw has to take it out of both. Anything added here needs its
    // counterpart there.
    AddUnique(Roster::allies, &Object());
    Enemy::AddEnemy(&Object());
}

void Blockade::OnTriggerExit(Collider& other) {
    if (!autoResetActivation || !isActivated || !ChaosCollisions::layerPlayer.Has(other.Object().GetLayer())) return;
    isActivated = false;
    Withdraw();
}

void Blockade::Withdraw() {
    RemoveFirst(Roster::enemies, &Object());
    RemoveFirst(Roster::allies, &Object());
}

void Blockade::Break() {
    // Only the first call gets past this line, however many ways lead to it, such as a blow and
    // the group's death.
    if (std::exchange(destroyed, true)) return;
    // Done whether or not the blockade was ever activated, so that neither list keeps pointing at
    // a broken one.
    Withdraw();
    WoodDestructible::Break();
    if (BattleServerManager::IsClient()) DestroyObject();
}

// -- Tall grass

void TallGrass::Awake() {
    // Grass without Health still gets its look but is never cut.
    if (const Ref<Health> health = Get<Health>()) health->takeDamageEventHandlers.Add(this, &TallGrass::CutGrass);
    spriteRenderer = Find<SpriteRenderer>("GrassSprite");
    if (spriteVars.empty() || !spriteRenderer) return;
    // The index is kept because CutGrass uses it to find the stubble that matches this look. Range
    // excludes its upper bound, so the index always fits the list.
    spriteIndex = Random::Of(Purpose::Dressing).Range(0, static_cast<int>(spriteVars.size()));
    spriteRenderer->sprite = spriteVars[static_cast<size_t>(spriteIndex)];
}

void TallGrass::CutGrass(AttackInfo&, Entity*) {
    // Several blows may land before the object is gone; the later ones stop here.
    if (std::exchange(cut, true)) return;
    const Vec2 cutPosition = Position() + Vec2(cutOffset.x, cutOffset.y);
    Sounds::PlayAudioWithDistance("GrassCut", cutPosition, nullptr, 24);
    EmitEffect("TallGrassEmitter", {.particleCount = 5, .position = cutPosition});
    if (spriteRenderer) {
        // The lists are paired by index but may differ in length: with 3 looks and 2 stubbles,
        // index 2 keeps its sprite. Without any looks the index is still 0, so the first stubble
        // is used.
        if (static_cast<size_t>(spriteIndex) < cutSprites.size())
            spriteRenderer->sprite = cutSprites[static_cast<size_t>(spriteIndex)];
        spriteRenderer->SetSortingLayer("FloorDoodad");
        // The stubble stays behind.
        spriteRenderer->Object().SetParent(Object().Parent());
    }
    // Comes last, after the sprite has moved to the grass's parent; still a child, it would go
    // with the grass.
    Object().Destroy();
}

// -- Statue

void Statue::Bind(Fields& f) {
    f("autoSelectElement", autoSelectElement)("randomizeSprite", randomizeSprite)("element", element);
    f("statueVars", statueVars)("baseVars", baseVars)("floorVars", floorVars);
    f("statueRenderer", statueRenderer)("baseRenderer", baseRenderer)("floorRenderer", floorRenderer);
}

void Statue::Start() {
    // Overrides any element bound from the scene unless autoSelectElement is off.
    if (autoSelectElement) element = Level::element;
    if (!randomizeSprite) return;
    const std::pair<const ElementalSpriteVars&, Ref<SpriteRenderer>> parts[] = {
        {statueVars, statueRenderer}, {baseVars, baseRenderer}, {floorVars, floorRenderer}};
    for (const auto& [vars, renderer] : parts) {
        if (!renderer) continue;
        // A part with no sprite for this element keeps the one it already has.
        if (const Sprite* sprite = vars.GetElementalSprite(element)) renderer->sprite = sprite;
    }
}
