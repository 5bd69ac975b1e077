#include "rooms/destructibles/scenery.h"

#include "core/core.h"
#include "enemies/enemy.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_controller.h"
#include "relics/loot/loot_manager.h"

REGISTER_COMPONENT(RockDestructible);
REGISTER_COMPONENT(HealthCrystal);
REGISTER_COMPONENT(Planter);
REGISTER_COMPONENT(Blockcade);

static void EmitRubble(RockDebrisType type, const EmitOptions& options) {
    PoolManager::GetPoolItem<RockDebrisEmitter>()->EmitSingle(type, options);
}

void RockDestructible::Bind(Fields& f) {
    Destructible::Bind(f);
    f("rockDebrisType", rockDebrisType)("particleEmitPos", particleEmitPos);
}

void RockDestructible::Awake() {
    Destructible::Awake();
    if (destroyedAudioID.empty()) destroyedAudioID = "RockExplode";
}

void RockDestructible::Break() {
    Destructible::Break();
    for (const auto& [count, offset] : particleEmitPos)
        EmitRubble(rockDebrisType,
                   {count, HurtBoxPosition() + offset, RockDebrisEmitter::SmallCircleExplosionOverride});
}

void HealthCrystal::Break() {
    static constexpr ParticleSystemOverride CrystalShatterOverride{
        .startColor = Color{1, 0.45f, 0.55f, 0.75f}, .startSpeed = 30, .radius = 0.25f, .startLifetime = 0.5f};
    dropLoot = false;
    Destructible::Break();
    LootManager::DropLoot(lootTableName, Position() + lootDropOffset);
    const Vec2 middle = spriteRenderer->Position();
    for (const float rise : {-0.5f, 0.5f})
        EmitEffect("GlassBreakEffect", {2, middle + Vec2(0, rise), CrystalShatterOverride});
    EmitEffect("GlassBreakEffect", {8, middle, CrystalShatterOverride});
    EmitEffect("GlassBreakEffectLarge", {4, middle, CrystalShatterOverride});
}

class Planter::PlanterHurtState : public State<Planter, DestructibleHurtState> {
public:
    using State::State;
    void OnEnter() override {
        DestructibleHurtState::OnEnter();
        parent->EmitLeaves(4);
    }
};

void Planter::InitFSM() {
    Destructible::InitFSM();
    fsm->ReplaceState<PlanterHurtState>("Hurt", this);
}

void Planter::Break() {
    for (const Vec2 offset : {Vec2(-0.33f, 0.5f), Vec2(0.33f, 0.5f), Vec2(0, 1)}) {
        EmitRubble(RockDebrisType::Dark, {8, Position() + offset, RockDebrisEmitter::SmallCircleFastExplosionOverride});
        EmitRubble(RockDebrisType::Dark, {2, Position() + offset});
    }
    EmitLeaves(14);
    Destructible::Break();
}

void Planter::EmitLeaves(int count) const {
    if (!Find<SpriteRenderer>("PlantSprite")->sprite) return;
    PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter")->EmitSingle({count, Position() + Vec2(0, 1.25f)});
}

class Blockcade::BlockcadeDeadState : public State<Blockcade> {
public:
    using State::State;
    void OnEnter() override {
        parent->Die();
        const Ref<SceneObject> group = parent->Object().Parent();
        if (!parent->breakAsGroup || !group) return;
        for (const Ref<Blockcade>& other : group->GetAllInChildren<Blockcade>()) {
            if (!other->destroyed) other->fsm->ChangeState("Dead");
        }
    }
};

void Blockcade::Bind(Fields& f) {
    WoodDestructible::Bind(f);
    f("breakAsGroup", breakAsGroup)("ignoreActivation", ignoreActivation)("autoResetActivation", autoResetActivation);
}

void Blockcade::InitComponents() {
    WoodDestructible::InitComponents();
    if (ignoreActivation) Find("ActivationCollider")->SetActive(false);
}

void Blockcade::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<State<Blockcade>>("Idle", this);
    fsm->AddState<BlockcadeDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void Blockcade::OnTriggerEnter(Collider& other) {
    if (ignoreActivation || isActivated || !ChaosCollisions::layerPlayer.Has(other.Object().GetLayer())) return;
    isActivated = true;
    if (!autoResetActivation) Find("ActivationCollider")->SetActive(false);
    AddUnique(GameController::allies, &Object());
    Enemy::AddEnemy(&Object());
}

void Blockcade::OnTriggerExit(Collider& other) {
    if (!autoResetActivation || !isActivated || !ChaosCollisions::layerPlayer.Has(other.Object().GetLayer())) return;
    isActivated = false;
    Withdraw();
}

void Blockcade::Withdraw() {
    RemoveFirst(GameController::enemies, &Object());
    RemoveFirst(GameController::allies, &Object());
}

void Blockcade::Break() {
    if (std::exchange(destroyed, true)) return;
    Withdraw();
    WoodDestructible::Break();
    if (BattleServerManager::IsClient()) DestroyObject();
}
