/*
 * Runs a mini boss that casts in volleys, built as named states on Enemy's machine. The attack
 * state draws a volley and hands over by name; a shared base fires the shots, calling hooks that
 * add colours, sounds and speeds. The jump and the quick shot call one another: a jump ends in a
 * quick shot, which may ask for one more jump before it rests. AllowHurtState marks when a blow
 * may stagger the mage, so a state that opens it closes it in its exit transition. InitFSM sets
 * counts and times after the constructors, so its values hold.
 */
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "bosses/mini_boss.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/util/shared.h"
#include "enemies/archetypes/mage.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skill_rules.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/travel_states.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

// The mages' elder: volleys of fireballs, a fan or three full rings, and from the second floor a chain of short jumps
// beside its target, each ending in five fireballs that fly side by side.
class SuperMage : public MiniBoss {
public:
    class SuperMageAttackCheckState;
    class SuperMageRepositionState;
    class SuperMageSpreadShotState;
    class SuperMageTeleportState;
    class SuperMageQuickShotState;

    void Awake() override {
        bossDisplayName = TextManager::GetUIText("enemyName-minibossMage");
        MiniBoss::Awake();
    }
    void Start() override {
        MiniBoss::Start();
        lineOfSightLayerMask = ChaosCollisions::layerAllWall;
    }

    Ref<SuperMageQuickShotState> quickState;
    Ref<SuperMageTeleportState> teleportState;

protected:
    void InitAudio() override {
        Enemy::InitAudio();
        minPitch = 0.85f;
        maxPitch = 0.95f;
    }
    void InitFSM() override;
};

REGISTER_ENEMY(SuperMage);

namespace {

constexpr float fireballPaletteIndex = 3;
constexpr float fireballFlyTime = 4;

void DressFireball(Projectile& shot, Vec2 soundAt) {
    if (shot.projectileSpriteRenderer) shot.projectileSpriteRenderer->GetMaterial().paletteIndex = fireballPaletteIndex;
    PlayDirectional(shot.anim, "Spawn");
    Sounds::PlayAt("MageFireballForm", soundAt);
}

void LaunchFireball(Projectile& shot, Vec2 soundAt) {
    shot.flyTime = fireballFlyTime;
    shot.RefreshFlightTime();
    Sounds::PlayAt("MageFireballRelease", soundAt);
}

}  // namespace

// In range it casts at once: three times in ten the rings, otherwise the fan.
class SuperMage::SuperMageAttackCheckState : public State<SuperMage, Mage::BaseAttackCheckState> {
public:
    using State::State;

    // The draw comes from the mage's own numbers: 0.29 gives the rings, 0.3 the fan. Both names
    // must match those given in InitFSM, and the base's OnEnter is not run, since this state is
    // left as soon as it is entered.
    void OnEnter() override {
        attackStateName = parent->Draws().Value() < 0.3f ? "SuperMageCircleAttack" : "SuperMageAttack";
        fsm->ChangeState(attackStateName);
    }
};

class SuperMage::SuperMageRepositionState : public State<SuperMage, Enemy::RepositionState> {
public:
    using State::State;

    void ExitTransition() override {
        RoamState::ExitTransition();
        parent->AllowHurtState(false);
    }
};

// A volley of fireballs about its aim, with the mage open to a stagger once the last wave has gone.
class SuperMage::SuperMageSpreadShotState : public State<SuperMage, Mage::BaseSpreadShotState> {
public:
    // The rules passed in are set aside for scripted ones, so the choice of when to cast stays
    // with the attack state. The zero hold and the wave time are starting values that InitFSM may
    // replace.
    SuperMageSpreadShotState(std::string stateName, FSM* parentFSM, SuperMage* owner, const SkillRules&)
        : State(std::move(stateName), parentFSM, owner, SkillRules::Scripted()) {
        usePowerUpEffect = false;
        disablePowerUpEffect = true;
        spawnRange = 1;
        castTime = holdTime = 0;
        waveTime = 0.2f;
        castingAnimName = "Charging";
        trackTarget = false;
    }

    void OnEnter() override {
        // The difficulty of the previous volley: the base stores the new one.
        exitTime = StdExitTime() + 0.875f * static_cast<float>(waveCount);
        BaseSpreadShotState::OnEnter();
        // The base's entry can itself move the machine to another state; what follows would then
        // act on a state already left.
        if (!fsm->IsIn(name)) return;
        parent->AllowHurtState(false);
        useSpeedChange = projectileSpeed >= 0;
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        ShakeCamera(0.3f);
    }
    // The base is run first, so a volley that queues its exit in this very call opens the stagger
    // at once. Later calls find the flag set and leave AllowHurtState alone.
    void ExecuteSkill() override {
        BaseSpreadShotState::ExecuteSkill();
        if (progress->exitQueued && !std::exchange(run->staggerOpened, true)) parent->AllowHurtState(true);
    }
    bool CreateAllProjectiles() override {
        if (!BaseSpreadShotState::CreateAllProjectiles()) return false;
        EmitDustCircle(140, 0.05f, parent->Position());
        return true;
    }
    void ExtraCreateSettings(Projectile& shot) override { DressFireball(shot, parent->Position()); }
    void ExtraFireSettings(Projectile& shot) override {
        if (useSpeedChange) shot.moveSpeed = projectileSpeed;
        LaunchFireball(shot, parent->Position());
    }
    // The flag is cleared before further skills are asked about. Where HandleExtraSkills returns
    // true the base's exit is skipped, so that it does not change the state a second time.
    void ExitTransition() override {
        parent->enemySkillUseInProgress = false;
        parent->AllowHurtState(false);
        if (!parent->HandleExtraSkills(true, true, true)) BaseSpreadShotState::ExitTransition();
    }

    float projectileSpeed = -1;  // Below 0 the fireballs keep their own speed.
    bool useSpeedChange = false;

private:
    // What each run of it begins without.
    struct Run {
        bool staggerOpened = false;
    };
    Fresh<Run> run{*this};
};

// A jump to a free spot beside the target, and straight into a quick shot.
class SuperMage::SuperMageTeleportState : public State<SuperMage, Enemy::RandomTeleportState> {
public:
    SuperMageTeleportState(std::string stateName, FSM* parentFSM, SuperMage* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        teleportRange = 7.5f;
        castingAnimName = "Charging";
        exitTime = 0.75f * StdExitTime();
    }

    void OnEnter() override {
        RandomTeleportState::OnEnter();
        parent->AllowHurtState(false);
    }
    void ExitTransition() override {
        if (parent->UpdateTargetInfo()) return fsm->ChangeState("SuperMageQuickShot");
        RandomTeleportState::ExitTransition();
    }
};

// Five fireballs from an arc about its aim, flying side by side; twice in a row when it can jump again.
class SuperMage::SuperMageQuickShotState : public State<SuperMage, Mage::BaseSpreadShotState> {
public:
    SuperMageQuickShotState(std::string stateName, FSM* parentFSM, SuperMage* owner, const SkillRules&)
        : State(std::move(stateName), parentFSM, owner, SkillRules::Scripted()) {
        usePowerUpEffect = false;
        disablePowerUpEffect = true;
        spawnRange = 1.5f;
        castTime = holdTime = 0;
        castingAnimName = "Backhand";
        trackTarget = false;
    }

    // The counter is read before the base runs. With a maximum of 1, the first volley finds 0 and
    // is not final; the one after the jump finds 1 and is.
    void OnEnter() override {
        finalShot = repeatCounter >= repeatCountMax;
        BaseSpreadShotState::OnEnter();
        if (!fsm->IsIn(name)) return;
        parent->AllowHurtState(false);
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
    }
    // Replaces the base's way of making shots. On a circle of ten places about the aim, -2 to 2
    // take five neighbours as starting points, while one shared direction keeps their paths
    // parallel.
    bool CreateAllProjectiles() override {
        constexpr int halfCount = 2;
        for (int place = -halfCount; place <= halfCount; ++place) {
            const Vec2 start = parent->HurtBoxPosition() +
                               Geometry::GetRotatedCircleVector(totalPositionCount, place, targetVector) * spawnRange;
            const Ref<Projectile> shot = MakeOwnShot(projectileTemplate, start, targetVector);
            shot->Aim(targetVector);
            if (shot->attackBox) {
                shot->attackBox->knockbackOverwriteVector = targetVector;
                shot->attackBox->collider->SetEnabled(false);
            }
            originalMoveSpeed = std::exchange(shot->moveSpeed, 0.0f);
            DressFireball(*shot, parent->Position());
            shot->Show();
            projectileList.push_back(shot);
        }
        if (const Ref<DustEmitter> dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitDirBurst(30, Geometry::GetRotationAngle(-targetVector), -1, -1, -1, parent->Position());
        ShakeCamera(0.3f);
        return true;
    }
    void ExtraFireSettings(Projectile& shot) override { LaunchFireball(shot, parent->Position()); }
    // Relies on being called again while the state lasts. A first volley that can jump leaves at
    // once and comes back as the final one; otherwise it is made final here and the next call
    // starts the rest. That rest opens the stagger for four standard exit times, after which a
    // further call closes it and lets the base leave.
    void ExitTransition() override {
        if (!finalShot) {
            ++repeatCounter;
            if (parent->teleportState && parent->teleportState->LocationIsReady())
                return fsm->ChangeState(parent->teleportState->name);
            finalShot = true;
            return;
        }
        if (!std::exchange(run->shotCompleted, true)) {
            repeatCounter = 0;
            PlayDirSimple(parent->anim, "Idle");
            parent->AllowHurtState(true);
            finalTimer.Begin(4 * StdExitTime());
            return;
        }
        if (finalTimer.Running()) return;
        parent->AllowHurtState(false);
        BaseSpreadShotState::ExitTransition();
    }

    int repeatCountMax = 1;
    // Kept outside Run because the jump lies between two volleys: a value renewed with each run
    // would be back at 0, and the chain would go on for as long as there were spots to jump to.
    int repeatCounter = 0;
    bool finalShot = false;
    StateTimer finalTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool shotCompleted = false;
    };
    Fresh<Run> run{*this};
};

// Enemy::Awake calls this once the machine exists and the sounds are named. The states find one
// another by these strings, so a name changed here has to change in the ChangeState calls too.
void SuperMage::InitFSM() {
    AddState<IdleState>("Idle");
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    AddState<SuperMageRepositionState>("Reposition");
    AddState<SuperMageAttackCheckState>("Attack");
    // Five of twenty places, a quarter of the circle, in a single wave.
    auto& fan = AddSkill<SuperMageSpreadShotState>("SuperMageAttack");
    fan.totalPositionCount = 20;
    fan.holdTime = 0.25f;
    fan.projectileCount = 5;
    fan.waveCount = 1;
    // Twelve balls on twelve places close the circle; three waves make 36 fireballs.
    auto& rings = AddSkill<SuperMageSpreadShotState>("SuperMageCircleAttack");
    rings.totalPositionCount = 12;
    rings.waveTime = 0.1f;
    rings.projectileCount = 12;
    rings.waveCount = 3;
    rings.projectileSpeed = 5;
    teleportState = AddSkill<SuperMageTeleportState>("SuperMageTeleport",
                                                     {.difficulty = 1, .priority = 7, .maxRadius = 40, .cooldown = 7});
    quickState = AddSkill<SuperMageQuickShotState>("SuperMageQuickShot");
    quickState->totalPositionCount = 10;
    quickState->holdTime = 0.25f;
    const EliteFrame frame{
        .summonKey = "SkeletonMage", .summonAnim = "CastAlt", .laserSummonAnim = "CastAlt", .readyAnim = "Raise"};
    AddSummonStates(frame);
    AddClosingStates(frame);
    AddState<MiniBossHurtState>("Hurt");
    AddState<MiniBossDeadState>("Dead");
    fsm->ChangeState(fsm->defaultStateName);
}
