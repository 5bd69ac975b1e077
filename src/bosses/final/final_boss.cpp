/*
 * Runs the final boss through three forms: a chaos form behind a barrier, an element form with a
 * cycle of attacks, and a super form with quicker timings and its own attack list. Each form's
 * fall enters the dead state, and the intro state, when it follows that one, flips the form flags
 * and refills the health. Within a form the states hand control to TransitionToNextState, which
 * picks the next state from the form, the current state and the attack index. The dash state sits
 * before each attack of a cycle and also fills the evade window, with evadeMode, nextSkillRange
 * and evadeStopwatch telling it which of the two it is in.
 */
#include "bosses/final/final_boss.h"

#include "areaeffects/chaos/chaos_summons.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "bosses/boss.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "bosses/boss_states.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/generic_pool.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/random_vector.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/records/game_data.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "player/outfits/outfit.h"
#include "relics/loot/loot_manager.h"
#include "rooms/portals/portal.h"
#include "ui/developer/debug_menu.h"

REGISTER_COMPONENT(FinalBoss);

namespace {

// The chaos portal in which it leaves and arrives.
void SpawnTeleportEffect(Vec2 position, bool departure, float speed = 1) {
    // A departing portal is turned by a random angle, while an arriving one stands upright and
    // throws a burst of three.
    const float turn = Random::Looks().Range(0.0f, 360.0f);
    PlayAnimEffect("ChaosPortal", position,
                   {.animName = departure ? "Depart" : "Spawn",
                    .animSpeed = speed,
                    .localEulerAngles = Vec3(0, 0, departure ? turn : 0)});
    if (!departure) ChaosBurst::Spawn(position, 3);
    Sounds::PlayAudioWithDistance("Teleport", position, nullptr, 24, 0.075f, 1);
}

}  // namespace

// -- Intro: the fight's first, which its room drives, and the two rises into a new form

class FinalBoss::FinalBossIntroState : public State<FinalBoss, BossIntroState> {
public:
    using State::State;

    static constexpr Vec2 stageOffset{0, 0.5f};

    // The fight's first intro is its room's to run, health bar and all.
    void OnEnter() override {
        // The state is entered once per form, so a charge sound still held from an earlier run is
        // stopped before anything else.
        StopCharge();
        // An entry from any state but Dead is the opening one: it strikes the pose and leaves the
        // form flags and health modifiers alone.
        if (fsm->PreviousStateName() != "Dead") return PlayDirectional(parent->anim, "IdleArmsCrossedHoodless");
        BossIntroState::OnEnter();
        portalPos = parent->stageCenter + stageOffset;
        // The order of these tests decides the form. The first fall finds chaosMode set and clears
        // it, which gives the element form; the second finds both flags clear and sets superMode.
        if (parent->chaosMode) {
            parent->chaosMode = false;
            // The maximum grows with difficulty: a difficulty of 2 gives 100 * 2 + 1750 = 1950.
            // The super form's sum below gives 2200 for the same difficulty.
            chaosHealthIncrease->modValue = 100.0f * static_cast<float>(CurrentDifficulty()) + 1750;
            parent->health->healthStat.AddMod(chaosHealthIncrease);
            RiseAt(portalPos, "StandUpHoodless");
        } else if (!parent->superMode) {
            parent->superMode = true;
            superHealthIncrease->modValue = 100.0f * static_cast<float>(CurrentDifficulty()) + 2000;
            // The super form's maximum takes the place of the element form's, which would otherwise outrank it.
            parent->health->healthStat.RemoveMod(chaosHealthIncrease);
            parent->health->healthStat.AddMod(superHealthIncrease);
            RiseAt(portalPos, "StandUp");
            // A super cycle runs through attack indices 0 to 5 before TransitionToNextState goes
            // on to the finisher.
            parent->attackIndexCurrentMax = 6;
        }
    }

    // Refills the health and steps through the rise in stages, each guarded by a flag: stand up,
    // then for the super form the power-up clip, its loop and a closing swing.
    void Update() override {
        if (parent->chaosMode && !parent->superMode) return;
        // The current health is rewritten on each update, so damage taken during the rise does not
        // last. Halfway through the 1.5 seconds the share is 0.5, and a maximum of 1950 shows 975.
        const float refill = Math::Clamp01(refillTimer.Share());
        parent->health->healthStat.SetCurrentValue(parent->health->healthStat.ModifiedValue() * refill);
        const Ref<Animator> anim = parent->anim;
        if (!flags->standAnimPlayed) {
            // The first update only sets the flag, which gives the animator time to take up the
            // new clip before its progress is read.
            if (!std::exchange(flags->animFrameSkipped, true)) return;
            // Progress counts in clip lengths, so 1.25 holds the finished pose for another quarter
            // of the clip.
            if (anim->NormalizedTime() < 1.25f) return;
            flags->standAnimPlayed = true;
            if (!parent->superMode) return PlayDirectional(anim, "Hood");
            BeginPowerUp();
            return;
        }
        // The element form has no further stages: once it has played Hood, only the refill above
        // still runs for it.
        if (!parent->superMode || flags->powerUpLoopDone) return;
        if (!flags->powerUpLoopPlayed) {
            // The charged look (material, aura, outline) is put on together once the power-up clip
            // has played through. A material that can't be found leaves the sprite with the one it
            // has.
            if (anim->NormalizedTime() < 1) return;
            flags->powerUpLoopPlayed = true;
            ShakeCamera(0.5f);
            if (swordSummon) swordSummon->Play("PowerUp", 0);
            if (const Material* super = Material::Find(parent->superMaterial))
                parent->spriteRenderer->SetMaterial(super);
            if (parent->superAuraObj) parent->superAuraObj->SetActive(true);
            PlayDirectional(anim, "PowerUpLoop");
            Sounds::PlayAudio("PlayerOverdriveActivate");
            Sounds::PlayAudio("ChaosFormLong");
            parent->SetInvulOutlineColor();
            return;
        }
        // The loop's progress keeps counting past 1, so 8 means eight passes of the clip and 6.5
        // the middle of the seventh.
        const float loopTime = anim->NormalizedTime();
        if (loopTime >= 8) {
            flags->powerUpLoopDone = true;
            StopCharge();
            PlayDirectional(anim, "BackhandDown", 0.2f);
            Sounds::PlayAudio("WindSlashBasic");
            Sounds::PlayAudio("SlashIntro");
            return;
        }
        // The loop sound is started again whenever it has run out, so the charge stays audible
        // until StopCharge at the eighth pass.
        if (!superChargeSFX || !superChargeSFX->IsPlaying()) superChargeSFX = Sounds::PlayAudio("ChaosBeamLoop");
        if (loopTime >= 6.5f && !std::exchange(flags->powerDownSFXPlayed, true))
            Sounds::PlayAudio("ChaosWarble", 1, false, 0.2f);
    }

    // The rise may be cut short at any stage, so the sword and the charge sound are cleared here
    // too, and the health is set to its full value whatever share had been reached.
    void OnExit() override {
        BossIntroState::OnExit();
        if (const Ref<Animator> sword = std::exchange(swordSummon, nullptr)) sword->Object().Destroy();
        StopCharge();
        parent->health->healthStat.SetCurrentValue(parent->health->healthStat.ModifiedValue());
    }

    // OnEnter overwrites the 1750 and 3000 given here before it adds either modifier. The
    // modifiers belong to the state, not to one run, so the super rise can remove what the element
    // rise added.
    NumVarStatMod chaosHealthIncrease{"FinalBossChaos", 1750, 5, VarStatModType::Override};
    NumVarStatMod superHealthIncrease{"FinalBossSuper", 3000, 10, VarStatModType::Override};

private:
    // The first portal marks the place it leaves, so it must be shown before SetPosition moves the
    // boss. Starting refillTimer here is what sets Update's refill going.
    void RiseAt(Vec2 position, std::string_view clip) {
        SpawnPortal::Show(parent->Position(), SpawnPortal::enemyColor, 1, true);
        SpawnPortal::Show(position, SpawnPortal::enemyColor, 1, true);
        parent->SetPosition(position);
        refillTimer.Begin(refillTime);
        PlayDirectional(parent->anim, clip);
    }

    // A great sword of chaos hangs over it as it powers up.
    void BeginPowerUp() {
        // The summon's own component is switched off and just its animator is used, which Update
        // later moves from the idle clip to the power-up clip. OnExit destroys the object.
        if (const auto sword = Spawning::MakeCopy<ChaosSwordSummon>(ChaosSwordSummon::Template(), parent->bossObjects,
                                                                    parent->Position())) {
            sword->SetEnabled(false);
            swordSummon = sword->anim ? sword->anim : sword->Get<Animator>();
            if (swordSummon) swordSummon->Play("PowerUpIdle", 0);
        }
        PlayDirectional(parent->anim, "PowerUp");
        Sounds::PlayAudio("ChaosOpen");
        superChargeSFX = Sounds::PlayAudio("ChaosBeamLoop");
    }

    // The reference is emptied as the sound is stopped, so repeated calls from OnEnter, Update and
    // OnExit do no harm.
    void StopCharge() {
        if (const Ref<AudioSource> charge = std::exchange(superChargeSFX, nullptr)) charge->Stop();
    }

    struct Flags {
        bool animFrameSkipped = false, standAnimPlayed = false, powerUpLoopPlayed = false, powerUpLoopDone = false,
             powerDownSFXPlayed = false;
    };
    // Both rises go through this one state. The stage flags must start out false for each, or the
    // super rise would take the stand-up for already played and miss its power-up.
    Fresh<Flags> flags{*this};
    static constexpr float refillTime = 1.5f;  // The health bar fills over this as it rises.

    Vec2 portalPos;
    StateTimer refillTimer{*this};
    Ref<Animator> swordSummon;
    Ref<AudioSource> superChargeSFX;
};

// -- Outro: it slides down into a portal, and is gone

class FinalBoss::FinalBossOutroState : public State<FinalBoss> {
public:
    using State::State;

    // The portal is placed by the hurt box, so it is spawned before the object is destroyed.
    void OnEnter() override {
        PlayDirectional(parent->anim, "SlideDown");
        SpawnTeleportEffect(parent->HurtBoxPosition(), true, 0.75f);
        parent->Object().Destroy();
    }
};

// -- Idle: straight on to the barrier, or to a new cycle

class FinalBoss::FinalBossIdleState : public State<FinalBoss, BossIdleState> {
public:
    using State::State;

    // Leaves the state in the same call that enters it. AllowHurtState comes before the change
    // because it also sets evadeMode, which the states that follow read: on in the chaos form, off
    // in the others.
    void OnEnter() override {
        PlayDirectional(parent->anim, parent->chaosMode ? "IdleArmsCrossedHoodless" : "IdleArmsCrossed");
        parent->AllowHurtState(parent->chaosMode);
        fsm->ChangeState(parent->chaosMode ? "FinalBossChaosShield" : parent->bossReadyState->name);
    }
    // OnEnter has already moved on, so the base state's own update is kept from running.
    void Update() override {}
};

// -- Ready: arms crossed, sparks of chaos about its hands, then a cycle begins

class FinalBoss::FinalBossReadyState : public State<FinalBoss, BossReadyState> {
public:
    FinalBossReadyState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : State(std::move(stateName), parentFSM, owner) {
        castingAnimName = idleAnimName = idleAnimStr;
    }

    // Both times shorten as the element form loses health, so its cycles begin faster towards the
    // end of the fight.
    float StdWindupTime() const override { return parent->SpellStartTime(); }
    float StdExitTime() const override { return parent->SpellExitTime(); }

    // The animation names depend on the form, so they are chosen anew on each entry and before the
    // base state's OnEnter runs. Turning the hurt state off also ends evadeMode.
    void OnEnter() override {
        const bool shielded = parent->superMode && parent->health->IsInvulnerable();
        castingAnimName = idleAnimName = parent->superMode ? powerUpLoopAnimStr : idleAnimStr;
        if (shielded)
            parent->SetInvulOutlineColor();
        else
            parent->SetOutlineColor(armorCastColor, armorCastColor2);
        parent->AllowHurtState(false);
        BossReadyState::OnEnter();
        // The qualified call goes past this class's override, so the super form waits for the base
        // state's exit time and not for SpellExitTime. It is set after the base OnEnter so that it
        // has the last word.
        if (parent->superMode) exitTime = BossReadyState::StdExitTime();
    }

    void Update() override {
        BossReadyState::Update();
        // The base update may have left this state already, hence the check that it is still
        // current. At most five bursts follow, 0.08 to 0.125 seconds apart, so the last comes
        // about 0.32 to 0.5 seconds after the first.
        if (!IsCurrent() || run->effectCounter >= effectMax || effectTimer.Running()) return;
        effectTimer.Begin(Random::Looks().Range(0.08f, 0.125f));
        ++run->effectCounter;
        const Vec2 spot = parent->attackOriginTrans->Position() + Random::Looks().InsideUnitCircle() * effectRange;
        ChaosBurst::Spawn(spot, Random::Looks().Range(5, 8));
        EmitEffect("ChaosLightningBurst", {2, spot});
        Sounds::PlayAudioWithDistance("ChaosLightningCrackle", spot);
    }

    void ExitTransition() override {
        // With nobody in range the exit timer is started again, so the boss stays in this pose and
        // looks for a target each time it runs out. A negative exitTime means none was set and the
        // standard one is used.
        if (parent->UpdateTargetInfo(-1).gameObject) return BossReadyState::ExitTransition();
        exitTimer.Begin(exitTime >= 0 ? exitTime : StdExitTime());
    }

    // Every cycle starts from its first attack.
    void StartAttackPattern() override {
        parent->attackPatternIndex = 0;
        // TransitionToNextState looks at attackIndex + 1, so -1 makes entry 0 the first attack.
        parent->attackIndex = -1;
        parent->TransitionToNextState();
    }

private:
    static constexpr std::string_view idleAnimStr = "IdleArmsCrossed", powerUpLoopAnimStr = "PowerUpLoop";
    static constexpr int effectMax = 5;
    static constexpr float effectRange = 1.5f;

    StateTimer effectTimer{*this};
    // What each run of it begins without.
    struct Run {
        int effectCounter = 0;
    };
    Fresh<Run> run{*this};
};

// -- Hurt: a stagger that, in the chaos form, ends at the arena's middle behind a new barrier

class FinalBoss::FinalBossHurtState : public State<FinalBoss, BossHurtState> {
public:
    using State::State;

    void OnEnter() override {
        animName = parent->chaosMode ? "HurtHoodless" : "Hurt";
        // Knockback is open for the length of the stagger; OnExit closes it again.
        parent->AllowKnockback(true);
        BossHurtState::OnEnter();
    }

    void OnExit() override {
        // A stagger that leads into another hurt state keeps its settings, so knockback stays on
        // across the chain.
        if (Contains(fsm->NextStateName(), "Hurt")) return;
        BossHurtState::OnExit();
        // Outside the chaos form this also clears evadeMode, so a stagger uses up what was left of
        // the evade window.
        parent->AllowHurtState(parent->chaosMode);
        parent->AllowKnockback(false);
    }

    // In the chaos form the boss goes to the arena's middle through a pair of portals and raises
    // the barrier there. Clearing the velocity stops any push that the stagger left on it.
    void ExitTransition() override {
        if (!parent->chaosMode) return BossHurtState::ExitTransition();
        SpawnPortal::Show(parent->Position(), SpawnPortal::enemyColor, 1, true);
        SpawnPortal::Show(parent->stageCenter, SpawnPortal::enemyColor, 1, true);
        parent->SetPosition(parent->stageCenter);
        fsm->ChangeState("FinalBossChaosShield", true);
        parent->rigidbody2D->SetVelocity(Vec2::Zero);
    }

protected:
    void SetHurtVars() override {
        const float d = parent->DifficultyValue(), m = BaseHurtDurationMultiplier().CurrentValue();
        // The exchange marks the super values as set, so the shorter formula is used by a single
        // call, the first one made in the super form.
        const bool firstSuper = parent->superMode && !std::exchange(superModeVarsSet, true);
        // With d = 1 and m = 1 the ordinary stagger is 0.9 - 0.2 = 0.7 seconds and its maximum
        // 1.4. With m = 0.5 the result of 0.35 is raised to the floor of 0.5.
        baseHurtDuration =
            firstSuper ? std::max(0.38f, (0.65f - 0.15f * d) * m) : std::max(0.5f, (0.9f - 0.2f * d) * m);
        maxHurtDuration = 2 * baseHurtDuration;
    }

    // The barrier's break staggers it the longest.
    void HandleDurationIncrease(bool first) override {
        if (first && parent->superMode && !superModeVarsSet) SetHurtVars();
        if (!first || !parent->chaosMode) return BossHurtState::HandleDurationIncrease(first);
        // The base class reads baseHurtDuration, so the maximum is lent to it for one call and
        // then put back. With a base of 0.9 the first stagger of the chaos form lasts on 1.8
        // instead, and later ones are unaffected.
        const float base = baseHurtDuration;
        baseHurtDuration = maxHurtDuration;
        BossHurtState::HandleDurationIncrease(true);
        baseHurtDuration = base;
    }

private:
    // Kept outside any per-run data on purpose of its use: it has to hold for the rest of the
    // super form, not for one stagger.
    bool superModeVarsSet = false;
};

// -- Dead: the fall of a form, or the real defeat

class FinalBoss::FinalBossDeadState : public State<FinalBoss, BossDeadState> {
public:
    using State::State;

    static constexpr int bossPlatAmount = 25;

    void OnEnter() override {
        // The normal colliders return and damage is shut off first, so all three kinds of fall
        // below start from the same footing.
        parent->ToggleShieldHurtBox(false);
        parent->SetInvulnerable(true);
        parent->health->showDamageNumbers = false;
        // The chaos form's fall is tested first and is not the end, whether or not a super form is
        // available. Like the element form's fall below, it passes over the base state's OnEnter,
        // which is left for the real defeat.
        if (parent->chaosMode) {
            PlayDirectional(parent->anim, "DeadHoodless");
            TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
            RenewBossObjects();
            return;
        }
        // The fight ends with the super form, or with the element form when no super form is
        // available.
        if (!parent->superModeAvailable || parent->superMode) {
            BossDeadState::OnEnter();
            OnBossDefeat();
            return;
        }
        PlayDirectional(parent->anim, "Dead");
        TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
        RenewBossObjects();
    }

private:
    // What the fallen form left goes with it; the fire signature's pool of arcs is kept for the next.
    void RenewBossObjects() {
        // Destroying an object takes its children with it, so the pool is unhooked before the old
        // parent goes and hung under the new one once CreateBossObjects has made it.
        GenericPool<FireArc>* arcs = parent->GetBossPool<FireArc>();
        if (arcs && arcs->poolObj) arcs->poolObj->SetParent(nullptr);
        if (parent->bossObjects) parent->bossObjects->Destroy();
        parent->CreateBossObjects();
        if (arcs && arcs->poolObj) arcs->poolObj->SetParent(parent->bossObjects);
        parent->CleanChaosMinions();
    }

    void OnBossDefeat() {
        GameDataManager::gameData.chaosSpellsAvailable = true;
        AchievementManager::UnlockAchievement(Achievement::DefeatFinalBoss);
        // Drops 25, or 50 in a boss rush.
        LootManager::DropPlat(parent->Position(), Level::isBossRushMode ? 2 * bossPlatAmount : bossPlatAmount);
        if (!parent->superMode) return;
        if (parent->superAuraObj) parent->superAuraObj->SetActive(false);
        Outfit::SetNormal();
        GameDataManager::Save();
    }
};

// -- Dash: into range of the next attack, or about the arena in the evade window

class FinalBoss::FinalBossDashState : public State<FinalBoss, BossSkillState> {
public:
    // The base class is built before the members, so name is already set when dash takes it.
    FinalBossDashState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : State(std::move(stateName), parentFSM, owner), dash(*owner, name, name) {
        useTargetHurtBox = false;
        playPowerUpAudio = false;
    }

    float StdWindupTime() const override { return parent->SpellStartTime(); }
    float StdExitTime() const override { return parent->SpellExitTime(); }

    // Says whether the target is still farther off than the next attack reaches. In the evade
    // window nextSkillRange is -1, which any distance exceeds, so there a dash needs no more than
    // a target.
    bool UseDash() {
        const TargetInfo& target = parent->UpdateTargetInfo(-1);
        return target.gameObject &&
               Distance(target.gameObject->Position(), parent->Position()) > parent->nextSkillRange;
    }

    void OnEnter() override {
        disablePowerUpEffect = parent->superMode;
        // When the target is already in reach the dash is left at once. The flag goes up before
        // ExitTransition so that FixedUpdate and Update stay idle and OnExit does not end a dash
        // that was not begun.
        if (!UseDash()) {
            run->skipped = true;
            return ExitTransition();
        }
        disablePowerUpEffect = parent->superMode || parent->evadeMode;
        BossSkillState::OnEnter();
        const Vec2 position = parent->Position();
        Vec2 direction;
        if (parent->evadeMode) {
            // The random spot gives a direction and not a goal: the dash covers its fixed length
            // whether the spot is nearer or farther.
            const Vec2 spot = Randomize(parent->stageCenter, 1, parent->superMode ? 9.0f : 7.0f, 1, parent->Draws());
            direction = (spot - position).Normalized();
            // The super form can be damaged from its first evading dash on.
            if (parent->superMode) parent->SetInvulnerable(false);
        } else {
            // A chain of dashes shares one timer, started by the first. As its share grows, the
            // sideways part shrinks: at 0.6 the weight is drawn from 0.6 to 1, so at least 60
            // percent goes towards the target, and once the timer has run out the dash is
            // straight.
            if (fsm->PreviousStateName() != name) lockTimer.Begin(3.5f * parent->SpellStartTime());
            const float weight = parent->Draws().Range(lockTimer.Share(), 1.0f);
            const Vec2 side = Geometry::GetPerpendicular(targetVector, parent->Draws().Range(0, 2) == 0);
            direction = (weight * targetVector + (1 - weight) * side).Normalized();
        }
        // A spot or target right at the boss's position gives no direction, and the dash would go
        // nowhere.
        if (direction == Vec2::Zero) direction = Vec2::Down;
        moveDirection = direction;
        if (parent->superMode) {
            // The super dash is a slide between two fixed points, 6 units apart, that FixedUpdate
            // works through in 0.125 seconds. The other forms' dash has the same nominal length,
            // 30 * 0.2 = 6.
            startPosition = position;
            endPosition = position + 6 * direction;
            parent->movement->moveVector = direction;
            SpawnTeleportEffect(parent->HurtBoxPosition(), true);
            Sounds::PlayAudioWithDistance("ChaosBeamStart", position, nullptr, 24, 0.2f, Sounds::StandardPitchRange());
            teleportTimer.Begin(teleportTime);
            ToggleColliders(false);
            run->finishedDashing = false;
        } else {
            dash.PlayEffects(direction);
            dash.Begin(direction, dashSpeed, dashDuration);
            dash.SetAirborne(true);
            parent->ToggleFloorContact(false);
            run->dashComplete = false;
        }
        FaceAlong(direction);
        PlayFacing("Dash");
    }

    void FixedUpdate() override {
        if (run->skipped) return;
        if (!parent->superMode) {
            if (run->dashComplete || !parent->movement->DashToTarget()) return;
            run->dashComplete = true;
            PlayFacing("Slide");
            // With a multiplier of 1 the pause after an evading dash is 0.75 to 1.125 seconds, and
            // at least 0.125 however small the multiplier. A chasing dash pauses for a fixed
            // 0.0625.
            const float c = CooldownMultiStat().CurrentValue();
            delayTimer.Begin(parent->evadeMode ? std::max(0.125f, evadeDelay * parent->Draws().Range(1.0f, 1.5f) * c)
                                               : chaseDelay);
            return;
        }
        // The flag starts out true and OnEnter clears it, so movement happens just between the
        // start of a super dash and its arrival.
        if (run->finishedDashing) return;
        const float share = Math::Clamp01(teleportTimer.Share());
        parent->rigidbody2D->MoveTo(Lerp(startPosition, endPosition, share));
        if (share < 1) return;
        run->finishedDashing = run->dashComplete = true;
        // The end point is set outright so that the dash finishes exactly there, and the velocity
        // then carries it on into the slide.
        parent->SetPosition(endPosition);
        parent->rigidbody2D->SetVelocity(12 * moveDirection);
        PlayFacing("Slide", 0.3f);
        const float c = CooldownMultiStat().CurrentValue();
        // With a multiplier of 1 this gives about 0.47 to 0.56 seconds while evading, shorter than
        // the element form's pause.
        delayTimer.Begin(parent->evadeMode ? std::max(0.125f, 0.75f * parent->Draws().Range(0.625f, 0.75f) * c)
                                           : 0.04f);
        SpawnTeleportEffect(parent->HurtBoxPosition(), false);
        Sounds::PlayAudioWithDistance("EnemyDead", parent->Position(), nullptr, 24, 0.35f,
                                      Random::Looks().Range(1.1f, 1.2f));
        ToggleColliders(true);
    }

    void Update() override {
        if (run->skipped || delayTimer.Running() || !run->dashComplete) return;
        // The window's end must be tested before UseDash: with nextSkillRange at -1 that holds for
        // as long as there is a target, and the boss would go on dashing. Otherwise it dashes
        // again until in reach, then goes on to the attack.
        if (parent->evadeMode && !parent->evadeStopwatch.IsRunning())
            return fsm->ChangeState(parent->bossReadyState->name);
        if (UseDash()) return fsm->ChangeState(name, true);
        ExitTransition();
    }

    // A super dash may be broken off between its portals, so the sprite, shadow and hurt box are
    // brought back here as well, or the boss would stay hidden.
    void OnExit() override {
        BossSkillState::OnExit();
        if (parent->superMode) {
            ToggleColliders(true);
            parent->movement->EndMovement();
        } else if (!run->skipped) {
            dash.End();
        }
    }

private:
    static constexpr float dashSpeed = 30, dashDuration = 0.2f, chaseDelay = 0.0625f, evadeDelay = 0.75f,
                           teleportTime = 0.125f;

    // Gone between the two portals of its super dash.
    void ToggleColliders(bool shown) const {
        if (parent->hurtBoxTransform) parent->hurtBoxTransform->SetActive(shown);
        dash.airborneStatMod->modValue = shown;
        parent->airborneStat.Modify(dash.airborneStatMod, shown);
        if (parent->spriteRenderer) parent->spriteRenderer->SetEnabled(shown);
        if (parent->shadowSprite) parent->shadowSprite->SetEnabled(shown);
        if (parent->floorContact) parent->floorContact->SetActive(shown);
    }

    mutable DashOverride dash;
    // Dashes in a chain each enter the state anew, so lockTimer has to outlast a single run,
    // unlike the two beside it.
    StateTimer lockTimer{*this, StateTimer::AcrossRuns{}}, delayTimer{*this}, teleportTimer{*this};
    Vec2 startPosition, endPosition, moveDirection;
    struct Run {
        bool skipped = false, dashComplete = false, finishedDashing = true;
    };
    Fresh<Run> run{*this};
};

// -- The boss

void FinalBoss::Bind(Fields& f) {
    Boss::Bind(f);
    f("superMaterial", superMaterial)("superAuraObj", superAuraObj);
}

void FinalBoss::Awake() {
    // These are set ahead of Boss::Awake so that they are in place while it runs.
    bossDisplayName = TextManager::GetUIText("enemyName-bossChaos");
    animFacingDirections = 4;
    applyHealthModifier = false;
    Boss::Awake();
    if (DebugMenu::godModeOn) {
        if (const Ref<DebugMenu> menu = DebugMenu::Instance()) menu->GodMode();
    }
}

void FinalBoss::InitComponents() {
    Boss::InitComponents();
    // The two shapes are told apart by collider type: the hurt box is normally a box and shielded
    // a circle, the floor contact the other way round. A missing object leaves its pair null,
    // which ToggleShieldHurtBox allows for.
    if (hurtBoxTransform) {
        normalHurtBoxCollider = hurtBoxTransform->Get<BoxCollider>();
        shieldHurtBoxCollider = hurtBoxTransform->Get<CircleCollider>();
    }
    if (floorContact) {
        normalFloorContactCollider = floorContact->Get<CircleCollider>();
        shieldFloorContactCollider = floorContact->Get<BoxCollider>();
    }
    // Has to follow the lookups above, since it works on the colliders they found.
    ToggleShieldHurtBox(false);
    // Its shield is its barrier's alone.
    health->shieldStat.Initialize(0);
    if (const Ref<SceneObject> emitter = Find("ElementEmitter")) {
        elementEmitter = emitter->Get<ParticleSystem>();
        // Kept still until EmitElementParticles plays it.
        if (elementEmitter) elementEmitter->Stop();
    }
    if (superAuraObj) superAuraObj->SetActive(false);
}

void FinalBoss::InitAudio() {
    Boss::InitAudio();
    hurtAudioIDs = {"FinalBossHurt0", "FinalBossHurt1", "FinalBossHurt2", "FinalBossHurt3"};
    minPitch = 1.1f;
    maxPitch = 1.2f;
}

void FinalBoss::InitFSM() {
    AddState<FinalBossIdleState>("Idle");
    AddState<FinalBossDeadState>("Dead");
    bossReadyState = AddState<FinalBossReadyState>("Ready");
    bossHurtState = AddState<FinalBossHurtState>("Hurt");
    bossDashState = AddState<FinalBossDashState>("Dash");
    AddElementSkills();
    AddChaosSkills();
    AddSuperSkills();

    // How near the boss has to be before each attack; UseDash compares the target's distance with
    // it. An attack that is not listed gets defaultSkillRange.
    skillRangeDict = {{"FireBossDragonLine", 50},    {"AirBossGaleBlast", 6.25f},    {"EarthBossRockThrow", 12},
                      {"LightningBossShockNet", 12}, {"IceBossAquaBeam", 8},         {"FinalBossFireAttack", 3.25f},
                      {"FinalBossAirAttack", 3.25f}, {"FinalBossEarthAttack", 5},    {"FinalBossLightningAttack", 3.5f},
                      {"FinalBossWaterAttack", 8},   {"FinalBossSuperScythe", 3.5f}, {"FinalBossSuperLunge", 5},
                      {"FinalBossSuperCoil", 8},     {"FinalBossSuperBeam", 12},     {"FinalBossSuperSpear", 10},
                      {"FinalBossSuperCluster", 9},  {"FinalBossSuperEraser", 10}};
    using enum ElementType;
    // Chooses the particle colour when an attack starts. Both the plain attacks and the signatures
    // are listed because the lookup happens after one may have replaced the other.
    skillEleDict = {{"FinalBossFireAttack", Fire},
                    {"FireBossDragonLine", Fire},
                    {"FinalBossAirAttack", Air},
                    {"AirBossGaleBlast", Air},
                    {"FinalBossEarthAttack", Earth},
                    {"EarthBossRockThrow", Earth},
                    {"FinalBossLightningAttack", Lightning},
                    {"LightningBossShockNet", Lightning},
                    {"FinalBossWaterAttack", Water},
                    {"IceBossAquaBeam", Water}};
    // The signature that takes the place of each plain attack in the last slot of an element
    // cycle.
    bossSkillDict = {{"FinalBossFireAttack", "FireBossDragonLine"},
                     {"FinalBossAirAttack", "AirBossGaleBlast"},
                     {"FinalBossEarthAttack", "EarthBossRockThrow"},
                     {"FinalBossLightningAttack", "LightningBossShockNet"},
                     {"FinalBossWaterAttack", "IceBossAquaBeam"}};

    AddState<FinalBossIntroState>("Intro");
    AddState<FinalBossOutroState>("Outro");
    // This comes last because the state entered may move on at once: Idle goes to the barrier or
    // to Ready within its own OnEnter, and those must already exist.
    fsm->ChangeState(transitionToIntro ? "Intro" : fsm->defaultStateName);
}

void FinalBoss::Start() {
    Boss::Start();
    stageCenter = myOrigin;
    InitAttackPatterns();
}

// Its template's first pattern is the five element attacks, which every cycle plays in an order of its own.
void FinalBoss::InitAttackPatterns() {
    // A template without patterns gives an empty list, and TransitionToNextState then falls back
    // to the default state.
    standardPatternList = attackPatternList.empty() ? Pattern{} : attackPatternList.front();
    Draws().Shuffle(standardPatternList);
    chaosIndex = Draws().Range(0, chaosCount);
}

// The element form's share runs from 0.5 at full health over 0.415 at half to 0.33 near death,
// times the windup multiplier. The super form stays at 0.25.
float FinalBoss::SpellStartTime() const {
    const float h = Math::Clamp01(health->HealthPercentage());
    return SkillState::WindupMultiStat().CurrentValue() * (superMode ? 0.25f : 0.33f + 0.17f * h);
}

// At full health the chaos form waits 0.625 and the element form 0.5; near death they come down to
// 0.4 and 0.3. superMode is tested first and its 0.25 does not change with health.
float FinalBoss::SpellExitTime() const {
    const float h = Math::Clamp01(health->HealthPercentage());
    const float share = superMode ? 0.25f : chaosMode ? 0.4f + 0.225f * h : 0.3f + 0.2f * h;
    return SkillState::ExitMultiStat().CurrentValue() * share;
}

void FinalBoss::SetInvulOutlineColor() { SetOutlineColor(invulColor, invulColor2); }

// Its chaos skills and the two signatures that choose among the players draw as every boss does; all else takes the
// nearest player.
const TargetInfo& FinalBoss::UpdateTargetInfo(float rangeOverride, bool reqLOS) {
    const std::string& state = fsm->CurrentStateName();
    if (Contains(state, "FinalBossChaos") || state == "FireBossDragonLine" || state == "EarthBossRockThrow")
        return Boss::UpdateTargetInfo(rangeOverride, reqLOS);
    // A client does no nearest-player search of its own and keeps to the base class's choice.
    if (BattleServerManager::IsClient()) return Boss::UpdateTargetInfo(rangeOverride, reqLOS);
    const TargetFilter filter{.playerTagOnly = onlyTargetPlayers,
                              .excludeTarget = &Object(),
                              .requireLOS = reqLOS,
                              .LOSLayerMask = reqLOS ? lineOfSightLayerMask : LayerMask{}};
    // A range of zero or less, such as the -1 passed throughout this code, stands for the current
    // alert radius.
    const TargetInfo closest =
        GetClosestTarget(*targetGroup, Position(), rangeOverride > 0 ? rangeOverride : CurrentAlertRadius(), filter);
    SetClosestTargetInfo(closest);
    // The stored copy is returned because the local one ends with this call and a reference to it
    // would dangle.
    return closestTargetInfo();
}

// Aims from the attack origin at a point ahead of a moving target. The result is a unit vector, or
// zero when there is no complete target or the point lies on the origin, so callers have to cope
// with zero.
Vec2 FinalBoss::GetTrackingVector(float trackVal) {
    const TargetInfo& target = UpdateTargetInfo(-1);
    if (!target.gameObject || !target.hurtBoxTransform || !target.entity) return Vec2::Zero;
    const Vec2 hurtBox = target.hurtBoxTransform->Position();
    const float d = Distance(target.gameObject->Position(), Position());
    Vec2 run;
    if (target.entity->rigidbody2D && target.entity->rigidbody2D->Velocity().Length() > 0.00001f)
        run = target.entity->rigidbody2D->Velocity().Normalized();
    // The lead grows with distance up to trackVal: with a trackVal of 2, a target 4 away is led by
    // 3 / 2 = 1.5 and one 9 away by the cap of 2. The divisor is kept at 1 or more so that a small
    // trackVal can't inflate the lead.
    const float lead = std::min(trackVal, std::abs(d - 1) / std::max(trackVal, 1.0f));
    const Vec2 aim = hurtBox + run * lead - attackOriginTrans->Position();
    return aim.Length() < 0.00001f ? Vec2::Zero : aim.Normalized();
}

float FinalBoss::SkillRange(const std::string& skillID) const {
    const float* range = skillRangeDict.Find(skillID);
    return range ? *range : defaultSkillRange;
}

Ref<Boss::BossUltimateState> FinalBoss::NextChaosSkill() {
    // The step is at least 1 and less than chaosCount, so the same skill does not come twice
    // running. With five skills, index 3 and a step of 4 lead to 7 % 5 = 2. The list must hold
    // chaosCount entries, as at() throws beyond its end.
    chaosIndex = (chaosIndex + Draws().Range(1, chaosCount)) % chaosCount;
    return chaosPatternList.at(static_cast<size_t>(chaosIndex));
}

// Chaos form: barrier, chaos skill, pause, chaos skill... Element and super forms: a cycle of attacks each after a
// dash into range, a finisher, and an evade window.
void FinalBoss::TransitionToNextState() {
    // A boss that follows a host makes no choice here and returns to the default state.
    if (fsm->FollowsHost()) return fsm->ChangeState(fsm->defaultStateName, true);
    const std::string& current = fsm->CurrentStateName();
    if (chaosMode) {
        // Coming from either shield state the next chaos skill begins; coming from anything else
        // the boss first goes to the idle shield, which makes the pause between two skills.
        if (current != "FinalBossChaosShield" && current != "FinalBossIdleShield")
            return fsm->ChangeState(idleShieldState->name);
        return fsm->ChangeState(NextChaosSkill()->name, true);
    }
    if (!UpdateTargetInfo(-1).gameObject) return fsm->ChangeState(fsm->defaultStateName);
    // Each attack passes through here twice. The first call works out its name and range and
    // enters the dash; the second, made from the dash, finds the same index, advances it and
    // starts the attack. Advancing on the first call would skip an attack.
    nextAttackIndex = attackIndex + 1;
    if (nextAttackIndex >= 0 && nextAttackIndex < attackIndexCurrentMax) {
        AllowHurtState(false);
        const auto& list = superMode ? superPatternList : standardPatternList;
        if (list.empty()) return fsm->ChangeState(fsm->defaultStateName);
        // An index past the end of the list wraps round: index 5 in a list of five plays entry 0.
        nextAttackName = list.at(static_cast<size_t>(nextAttackIndex) % list.size())->name;
        // The swap comes before the range lookup, so the dash stops at the signature's distance:
        // with FinalBossFireAttack in the last slot, that is FireBossDragonLine's 50 and not 3.25.
        if (!superMode && nextAttackIndex + 1 == attackIndexCurrentMax) {
            if (const std::string* signature = bossSkillDict.Find(nextAttackName)) nextAttackName = *signature;
        }
        nextSkillRange = SkillRange(nextAttackName);
        if (current != bossDashState->name) return fsm->ChangeState(bossDashState->name, true);
        ++attackIndex;
        fsm->ChangeState(nextAttackName, true);
        if (!superMode) {
            if (const ElementType* element = skillEleDict.Find(nextAttackName)) EmitElement(*element);
        }
        return;
    }
    // The super form's finisher is the eraser alone. If it is not ready it is counted as used, and
    // the cycle goes straight to the evade window.
    if (superMode) {
        bossUltimateState = superEraserState;
        if (!superEraserState->UltIsReady()) chaosFinisherUsed = true;
    }
    // The first call after the last attack plays the finisher, and the flag sends the next one on
    // to the evade window.
    if (!chaosFinisherUsed) {
        chaosFinisherUsed = true;
        bossUltimateState = superMode ? superEraserState : NextChaosSkill();
        bossUltimateState->queueUltimate = true;
        return fsm->ChangeState(bossUltimateState->name, true);
    }
    // The evade window gets new attack orders for the next cycle. AllowHurtState must come before
    // the dash is entered, whose OnEnter reads evadeMode. When the window ends the dash leads to
    // Ready, which sets the attack index back.
    chaosFinisherUsed = false;
    Draws().Shuffle(standardPatternList);
    Draws().Shuffle(superPatternList);
    AllowHurtState(true);
    nextSkillRange = -1;
    if (BossTargetList().empty()) return fsm->ChangeState(fsm->defaultStateName);
    fsm->ChangeState(bossDashState->name, true);
}

// Opens or closes the evade window along with the hurt state, so callers that change one change
// both.
void FinalBoss::AllowHurtState(bool status) {
    Boss::AllowHurtState(status);
    evadeMode = status;
    if (!status) return evadeStopwatch.SetIsRunning(false);
    const float h = Math::Clamp01(health->HealthPercentage()), c = SkillState::CooldownMultiStat().CurrentValue();
    // With c = 1 the element form's window lasts from 2 seconds at full health down to 1.4, the
    // super form's from 1 down to 0.5. A small multiplier can't bring either below 0.25.
    evadeStopwatch.SetDelay(std::max(0.25f, (superMode ? 0.5f * h + 0.5f : 0.6f * h + 1.4f) * c), true, true);
    // Neither the chaos form nor a dead boss sheds its outline here.
    if (chaosMode || IsInState("Dead")) return;
    EmitEffect("ArmorDissipateEffect", {15, Position()});
    SetOutlineColor(Color::Clear, Color::Clear);
}

// Keeps one collider of each pair enabled and the other disabled.
void FinalBoss::ToggleShieldHurtBox(bool enable) {
    if (normalHurtBoxCollider) normalHurtBoxCollider->SetEnabled(!enable);
    if (shieldHurtBoxCollider) shieldHurtBoxCollider->SetEnabled(enable);
    if (normalFloorContactCollider) normalFloorContactCollider->SetEnabled(!enable);
    if (shieldFloorContactCollider) shieldFloorContactCollider->SetEnabled(enable);
}

void FinalBoss::EmitElement(ElementType givenElement) {
    // An earlier routine may still be waiting to stop the emitter and would cut the new burst
    // short, so it is ended first.
    emitRoutine.Stop();
    emitRoutine = StartRoutine(EmitElementParticles(givenElement));
}

Routine FinalBoss::EmitElementParticles(ElementType givenElement) {
    static const OrderedMap<ElementType, Color> eleColorDict{
        {ElementType::Fire, {1, 0.4f, 0, 1}},
        {ElementType::Air, {1, 1, 1, 1}},
        {ElementType::Earth, {0, 0.8f, 0, 1}},
        {ElementType::Water, {0, 1, 1, 1}},
        {ElementType::Lightning, {1, 0.92156863f, 0.015686275f, 1}}};
    if (!elementEmitter) co_return;
    const Color* color = eleColorDict.Find(givenElement);
    // An element without a colour in the table is shown in white.
    elementEmitter->Emit(50, {.color = color ? *color : Color::White});
    elementEmitter->Play();
    co_await Seconds(0.5f);
    // The emitter may have gone during the half second's wait, so it is checked again.
    if (elementEmitter) elementEmitter->Stop();
}
