/*
 * Gives wooden and other breakable scenery its own ways of being hurt and broken, on top of the
 * common destructible. Most of the variation comes through two hooks: InitFSM, where a class swaps
 * its own state in under the name "Hurt" or "Dead", and the virtual PlayElementalEffect, which
 * both the hurt state and Break call. The explosive barrel instead puts off the common Break until
 * its fuse has burned down, and the pot changes settings before calling it.
 */
#include "rooms/destructibles/wooden.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/sorting.h"
#include "game/records/game_data.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "rooms/destructibles/destructible.h"

REGISTER_COMPONENT(WoodDestructible);
REGISTER_COMPONENT(OutfitDestructible);
REGISTER_COMPONENT(Painting);
REGISTER_COMPONENT(BarricadedDoor);
REGISTER_COMPONENT(ExplosiveBarrel);
REGISTER_COMPONENT(Pot);

static void Splinter(const EmitOptions& options) { PoolManager::GetPoolItem<WoodBreakEffect>()->EmitSingle(options); }

class WoodDestructible::WoodDestructibleHurtState : public State<WoodDestructible, DestructibleHurtState> {
public:
    using State::State;
    // The call is virtual, so a painting that is hit gets its own debris from this same state.
    void OnEnter() override {
        DestructibleHurtState::OnEnter();
        parent->PlayElementalEffect(5);
    }
};

void WoodDestructible::Bind(Fields& f) {
    Destructible::Bind(f);
    f("woodBreakParticleCount", woodBreakParticleCount);
}

void WoodDestructible::Awake() {
    Destructible::Awake();
    // A sound that is already set, as for a particular object, is kept.
    if (destroyedAudioID.empty()) destroyedAudioID = "WoodBreak";
}

void WoodDestructible::InitFSM() {
    Destructible::InitFSM();
    // The base call has to come first, since it provides the states; a subclass that replaces
    // "Hurt" again after this call takes the place of this one.
    fsm->ReplaceState<WoodDestructibleHurtState>("Hurt", this);
}

void WoodDestructible::Break() {
    AnnounceBreak();
    Destructible::Break();
    // This must precede the test of woodBreakParticleCount, because Painting's version may set
    // that count to 0 and so hold back the wood splinters.
    PlayElementalEffect(10);
    if (woodBreakParticleCount > 0) Splinter({woodBreakParticleCount, HurtBoxPosition()});
}

void WoodDestructible::PlayElementalEffect(int count) {
    if (element == ElementType::Water) EmitEffect("SnowDebrisEmitter", {count, Position() + Vec2::Up});
}

void OutfitDestructible::Bind(Fields& f) {
    WoodDestructible::Bind(f);
    f("soldOutSprite", soldOutSprite)("useSoldOutSprite", useSoldOutSprite);
}

void OutfitDestructible::Awake() {
    WoodDestructible::Awake();
    outfitIcon = Find<SpriteRenderer>("ItemIcon");
    outfitSprite = Find<SpriteRenderer>("ItemSprite");
    // A sold outfit loses its icon and shows the sold-out sprite; otherwise the icon's material
    // gets a random palette. The two are exclusive, so no palette is drawn for a hidden icon.
    if (useSoldOutSprite) {
        if (outfitIcon) outfitIcon->SetEnabled(false);
        if (outfitSprite) outfitSprite->sprite = soldOutSprite;
    } else if (outfitIcon) {
        outfitIcon->GetMaterial().paletteIndex = static_cast<float>(Random::Looks().Range(0, cloakPaletteCount));
    }
}

void OutfitDestructible::Break() {
    WoodDestructible::Break();
    DestroyObject();
}

class Painting::PaintingDeadState : public DestructibleDeadState {
public:
    using DestructibleDeadState::DestructibleDeadState;
    // The painting is counted on entering the dead state, not in Break, and before the common dead
    // state does its work.
    void OnEnter() override {
        GameDataManager::gameData.UpdateIntStat(GameData::Stat::Painting);
        AchievementManager::UnlockAchievement(Achievement::DestroyPaintings);
        DestructibleDeadState::OnEnter();
    }
};

void Painting::Start() {
    // The position is the painting's top left corner, so this moves the drop 1 to the right and 3
    // down. It is set before the base Start runs.
    lootDropOffset = {1, -3};
    WoodDestructible::Start();
}

void Painting::InitFSM() {
    WoodDestructible::InitFSM();
    fsm->ReplaceState<PaintingDeadState>("Dead", this);
}

// On a water floor snow falls twice, from the base version above the corner and again from the
// middle. On fire and lightning floors the splinter count drops to 0 for good, from the first hurt
// or break onwards: a hit throws 5 pieces of metal, the break 10, and no wood follows.
void Painting::PlayElementalEffect(int count) {
    WoodDestructible::PlayElementalEffect(count);
    const Vec2 middle = Position() + Vec2(1, -1);
    if (element == ElementType::Water) EmitEffect("SnowDebrisEmitter", {count, middle});
    if (element != ElementType::Fire && element != ElementType::Lightning) return;
    // On those floors the frames are of metal.
    EmitEffect("MetalDebrisEmitter", {count, middle});
    EmitEffect("MetalSparkEmitter", {count, middle});
    woodBreakParticleCount = 0;
}

class BarricadedDoor::BarricadedDoorHurtState : public State<BarricadedDoor, DestructibleHurtState> {
public:
    using State::State;
    // Boards are checked as the hurt state ends, barricade1 at 75% health or less and barricade0
    // at 50% or less. A single blow from full health down to 40% therefore sheds both at once.
    void OnExit() override {
        DestructibleHurtState::OnExit();
        parent->ShedBoard(parent->barricade1, 0.75f);
        parent->ShedBoard(parent->barricade0, 0.5f);
    }
};

class BarricadedDoor::BarricadedDoorDeadState : public DestructibleDeadState {
public:
    using DestructibleDeadState::DestructibleDeadState;
    // These larger splinters are added to those that WoodDestructible::Break throws by its own
    // count.
    void OnEnter() override {
        DestructibleDeadState::OnEnter();
        Splinter({30, parent->Position() + Vec2(0, 1.5f), ParticleEffectOverrides::StartSize2});
    }
};

void BarricadedDoor::Awake() {
    WoodDestructible::Awake();
    barricade0 = Find("Barricade0Sprite");
    barricade1 = Find("Barricade1Sprite");
    for (const Ref<SceneObject>& board : {barricade0, barricade1}) {
        // Each board is nudged up or down for variety, and its sort offset takes back the same
        // amount: a rise of 0.3 lowers the offset by 0.3, so their sum, and with it the drawing
        // order, stays put. Both boards must be present and carry a SortSpriteLayer.
        const float rise = Random::Looks().Range(-0.5f, 0.5f);
        board->Translate({0, rise});
        board->Get<SortSpriteLayer>()->yValueOffset -= rise;
    }
}

void BarricadedDoor::InitFSM() {
    WoodDestructible::InitFSM();
    fsm->ReplaceState<BarricadedDoorHurtState>("Hurt", this);
    fsm->ReplaceState<BarricadedDoorDeadState>("Dead", this);
}

void BarricadedDoor::ShedBoard(const Ref<SceneObject>& board, float belowHealth) const {
    // The board's active flag doubles as the record that it has been shed, so later hits make no
    // second burst of splinters or sound for it.
    if (!board->IsActiveSelf() || health->HealthPercentage() > belowHealth) return;
    Splinter({10, Position()});
    PlayBreakSound();
    board->SetActive(false);
}

BoolVarStat& ExplosiveBarrel::ignorePlayerStat() {
    // The stat is built on first use and shared by all barrels, so a change to it affects every
    // one of them.
    static BoolVarStat stat;
    return stat;
}

void ExplosiveBarrel::Awake() {
    Destructible::Awake();
    if (destroyedAudioID.empty()) destroyedAudioID = "WoodBreak";
}

void ExplosiveBarrel::InitFSM() {
    Destructible::InitFSM();
    fsm->AddState<FallState>("Fall", this);
}

void ExplosiveBarrel::Break() {
    // The exchange tests and lights the fuse in one step. It is not reached once the barrel is
    // destroyed, so fuseLit then stays as it was.
    if (destroyed || std::exchange(fuseLit, true)) return;
    ApplyLastKnockback();
    if (health) health->lastAttack = nullptr;
    StartRoutine(DelayedExplosion());
}

Routine ExplosiveBarrel::DelayedExplosion() {
    co_await Seconds(explodeDelay);
    // The fuse is cleared before the pit check, so a barrel that is falling ends here without a
    // blast and without being marked as burning.
    fuseLit = false;
    if (IsInState("Fall")) co_return;
    // The position is read after the delay, so a barrel that was knocked away bursts where it has
    // got to. The stat below is likewise read at the blast, not when the fuse was lit.
    const Vec2 spot = Position();
    if (ignorePlayerStat().CurrentValue()) {
        FlameBurst::CreateBurst(spot, Enemy::globalEnemySkillCategory, "HazardExplosiveBarrelEnemyOnly", 1,
                                explodeScale);
    } else {
        FlameBurst::CreateBurst(spot, "EnemyFFA", "HazardExplosiveBarrel", 1, explodeScale);
    }
    EmitEffect("BurnMarkLargeEmitter", {1, spot, ParticleEffectOverrides::StartLifeTimeOne});
    Sounds::PlayAt("BlazingBlitzEnd", spot);
    Splinter({20, spot});
    EmitEffect("SmokeSmallEmitter", {4, spot + Vec2(0, 1.5f)});
    EmitEffect("SmokeSmallEmitter", {4, spot + Vec2(0, 2)});
    EmitEffect("SmokeEmitter", {12, spot + Vec2(0, 0.5f)});
    EmitEffect("MetalDebrisEmitter", {6, spot + Vec2(0, 0.5f)});
    // The common breaking comes last, since it is what marks the barrel as destroyed; running it
    // earlier would change what Break sees during the delay.
    Destructible::Break();
}

void Pot::Break() {
    if (destroyed) return;
    // Both flags must be set before the base Break, which is what acts on them. The object then
    // lingers hidden for a while, because the debris comes from a particle system found on the pot
    // itself.
    hideSpritesOnBreak = disableCollidersOnBreak = true;
    Destructible::Break();
    Object().SetLocalAngle(0);
    Find<ParticleSystem>("DebrisEmitter")->Emit(8);
    DestroyObject(3);
}
