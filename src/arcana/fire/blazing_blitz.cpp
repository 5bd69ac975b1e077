/*
 * Drives a grab attack through the phases of Run. OnEnter starts the dash with one circular attack
 * attached to the caster, whose first collision, in SetHitTarget, turns Rush into Combo; a dash
 * that runs out turns it into Missed. FixedUpdate moves the dash and times the blows, while Update
 * watches the victim, ends the wind-up with Finish and leaves the state. The same currentAtk
 * serves as feeler, blow and finisher, changing radius, level and place between them, and one
 * comboTimer is restarted for each stage. OnExit undoes whatever the phase reached has left on
 * caster and victim.
 */
#include "arcana/fire/rush_trail.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/fire/fire_pillar.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// A rush that seizes the first enemy in its way, pummels it and blasts it off. With nobody there it ends in a slide.
// The ultimate's blows are bursts that come ever faster, and its victim can neither fly off nor die before the last.
class UseBlazingBlitz : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseBlazingBlitz";
    SKILL_LEVELS(Level, blow, finisher, ultimateBlow, ultimateFinisher, ultimateRush);

    UseBlazingBlitz(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.8f, 1);
    }

    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();

        const NumVarStatMod& dashMod = isUltimate ? ultDashMod : baseDashMod;
        // Both dash modifiers carry staticID, so OnExit can remove the one in use by that name
        // without knowing which it was.
        parent->movement->dashDurationStat.AddMod(dashMod);
        parent->movement->dashTimer = dashMod->modValue;
        parent->movement->dashVector = inputVector = GetInputVector();
        PlayAnim(parent->DashAnimStr());
        // Both stay off for the rush. The fall collider returns as soon as a victim is seized, the
        // floor collisions with enemies only in OnExit.
        parent->TogglePreventFallCollider(false);
        parent->ToggleEnemyFloorCollisions(false);

        currentAtk = MakeCopy<Attack>(Attack::CircleTemplate(), {}, {}, parent->attackOriginTrans);
        SetRadius(rushRadius);
        Arm(currentAtk, isUltimate ? Level::ultimateRush : Level::blow, isUltimate);
        currentAtk->entityCollisionEventHandlers.Add(this, &UseBlazingBlitz::SetHitTarget);
        trail.Begin(parent->Position(), 15);
        Sounds::PlayAudioWithDistance("FireWallStart", parent->Position());
    }

    void FixedUpdate() override {
        if (run->phase == Phase::Rush) {
            trail.Step(parent->AttackOrigin() + inputVector, inputVector);
            if (!parent->movement->DashToTarget()) return;
            currentAtk->Object().SetActive(false);
            run->phase = Phase::Missed;
        } else if (run->phase == Phase::Combo) {
            // Switching the attack off on every step, before the tick, keeps each blow live from
            // one physics step to the next. Were it done after Pummel, the blow would be gone
            // before it could touch anything.
            currentAtk->Object().SetActive(false);
            const StopwatchState state = comboTimer.Tick();
            if (state == StopwatchState::Ready) Pummel();
            if (state == StopwatchState::Done) WindUp();
        }
    }

    void Update() override {
        // Checked ahead of the switch, so that a victim lost in this frame leads straight to the
        // clean-up of Recovery and not to another wind-up or Finish.
        if ((run->phase == Phase::Combo || run->phase == Phase::WindUp) && !TargetIsAlive()) Recover();
        switch (run->phase) {
            case Phase::Rush: break;
            case Phase::Missed: fsm->ChangeState("PlayerSlide"); break;
            case Phase::Combo: CancelToDash(); break;
            case Phase::WindUp:
                // Played again on every Update, which holds the clip at its start until the timer
                // is done.
                PlayAnim(parent->PBAoEAnimStr(), animStartTime);
                if (comboTimer.Done()) Finish();
                break;
            case Phase::Recovery:
                CleanUpObjects();
                if (comboTimer.Done()) ExitToSkillOrRunOrIdle();
                break;
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        // Only an interrupted rush has its movement ended here. After a miss the movement is left
        // as it is for the slide.
        if (run->phase == Phase::Rush) parent->movement->EndMovement();
        parent->TogglePreventFallCollider(true);
        parent->ToggleEnemyFloorCollisions(true);
        parent->movement->dashDurationStat.RemoveMod(staticID);
        // A dash can cancel the combo halfway, so the immunity has to be lifted here too, or the
        // victim would keep it.
        SetTargetEntityImmunity(false);
        CleanUpObjects();
    }

private:
    enum class Phase { Rush, Missed, Combo, WindUp, Recovery };
    struct Combo {
        int hitCount;  // The seizing blow included.
        float hitDelay, comboFinishDelay, exitDelay;
    };
    // The seizing blow counts, so plain has 6 - 1 = 5 timed blows to come, empowered 9 and the
    // ultimate 4.
    static constexpr Combo plain{6, 0.1f, 0.12f, 0.15f}, empowered{10, 0.08f, 0.1f, 0.125f},
        ultimate{5, 0.12f, 0.15f, 0.2f};
    static constexpr float rushRadius = 1;
    // A victim with less health than this is saved for the finisher.
    static constexpr int nearlyDead = 25;

    void SetRadius(float radius) const { currentAtk->Get<CircleCollider>()->SetRadius(radius); }

    // Also asks for the hurt box and the body, because MoveTargetEntity uses both as soon as this
    // returns true.
    bool TargetIsAlive() const {
        return run->targetEntity && run->targetEntity->currentStateName != "Dead" &&
               run->targetEntity->hurtBoxTransform && run->targetEntity->rigidbody2D;
    }

    // The phase check lets in the first enemy alone: once one is seized, further collisions, the
    // finisher's among them, change nothing. Destructible things are passed over and the rush goes
    // on.
    void SetHitTarget(Entity* entity) {
        if (run->phase != Phase::Rush || !entity || IsDestructible(*entity)) return;
        run->phase = Phase::Combo;
        parent->TogglePreventFallCollider(true);
        parent->movement->EndMovement();
        run->targetEntity = entity;
        // Makes up for the height of the victim's hurt box: one that lies 1.2 above its position
        // gives an offset of 0.3, one at 0.9 gives none.
        targetOffset = {0, entity->HurtBoxPosition().y - entity->Position().y - 0.9f};
        SetRadius(0.75f);
        currentAtk->Object().SetActive(false);
        PlayAnim(parent->NextHandAnimStr(), animExecTime);

        combo = ByCast(plain, empowered, ultimate);
        comboTimer.BeginTicks(combo.hitCount - 1, combo.hitDelay, combo.hitDelay);
        MoveTargetEntity(parent->Position() + inputVector + targetOffset);
        if (!isUltimate) return;
        // Must follow the first MoveTargetEntity, which would otherwise find the victim immune to
        // knockback and never start to carry it.
        SetTargetEntityImmunity(true);
        currentAtk->ChangeAttackInfoLevel(3);
        CreateUltBurst(1.5f);
    }

    // The victim may have died since the last Update, hence the check. Health of 24 ends the plain
    // blows and 25 allows one more; the ultimate ignores this, since its victim can't die yet.
    void Pummel() {
        if (!TargetIsAlive()) return;
        PlayAnim(parent->NextHandAnimStr(), animExecTime);
        MoveTargetEntity(parent->Position() + inputVector + targetOffset);
        if (isUltimate) {
            CreateUltBurst(1.5f);
            // Shortens the wait after each burst by a fifth: 0.12, 0.096, 0.077 and so on. combo
            // is a copy that SetHitTarget fills anew, so the constants stay as they are.
            TimerService::SetIntervalTime(comboTimer.Id(), combo.hitDelay *= 0.8f);
        } else if (run->targetEntity->health->CurrentHealthValue() < nearlyDead) {
            comboTimer.Stop();
        } else {
            currentAtk->Object().SetActive(true);
            Sounds::PlayAudioWithDistance("FlameLight", parent->Position());
            trail.Emit(5, parent->AttackOrigin(), inputVector);
        }
    }

    void WindUp() {
        run->phase = Phase::WindUp;
        ShakeCamera();
        MoveTargetEntity(parent->Position() + inputVector * 0.5f);
        comboTimer.Begin(combo.comboFinishDelay);
    }

    void Finish() {
        // The immunity goes first, so that the last blow can both kill and throw. Place and level
        // are set next because CreateUltBurst reads them from currentAtk.
        SetTargetEntityImmunity(false);
        currentAtk->SetPosition(parent->AttackOrigin());
        currentAtk->ChangeAttackInfoLevel(isUltimate ? Level::ultimateFinisher : Level::finisher);
        const Vec2 ahead = inputVector * 0.75f, spot = parent->Position() + ahead;
        if (isUltimate) {
            CreateUltBurst(1.75f);
            CreateFlamePillar(spot, 3);
            EmitEffect("FlameGeiser", {10, spot, {}, GameNumbers::Vector3Angle45CW});  // as stored
        } else {
            SetRadius(2.5f);
            currentAtk->Object().SetActive(true);
            FireExplosion::SpawnExplosion(parent->AttackOrigin(), 1.25f, 1, 50, 50);
            EmitEffect("FlameGeiser", {16, spot, {}, Geometry::GetRotationVector(ahead + Vec2::Up)});  // as stored
        }
        Sounds::PlayAudioWithDistance("BlazingBlitzEnd", spot);
        Recover();
    }

    void Recover() {
        run->phase = Phase::Recovery;
        comboTimer.Begin(combo.exitDelay);
    }

    void MoveTargetEntity(Vec2 position) {
        // Once it has been moved it goes on being carried, though the ultimate then makes it immune to pushes.
        const bool present = TargetIsAlive();
        if (present && !run->targetEntity->health->ignoreGrab && !run->targetEntity->health->IgnoreKnockback())
            run->targetCanBeMoved = true;
        if (!present || !run->targetCanBeMoved) return currentAtk->SetPosition(parent->AttackOrigin() + inputVector);
        run->targetEntity->rigidbody2D->MoveTo(position);
        currentAtk->SetPosition(run->targetEntity->HurtBoxPosition());
    }

    void SetTargetEntityImmunity(bool status) const {
        if (!run->targetEntity || !run->targetEntity->health) return;
        run->targetEntity->health->ignoreKnockbackVarStat.Modify(ultImmunityMod, status);
        run->targetEntity->health->deathProof.Modify(ultImmunityMod, status);
    }

    void CreateUltBurst(float scale) const {
        const Vec2 spot = currentAtk->Position();
        FlameBurst::CreateBurst(spot, currentAtk->atkInfo.get(), scale)->attack->knockbackOverwriteVector = inputVector;
        FireExplosion::SpawnExplosion(spot, scale, 1, 50, 25);
        EmitEffect("FlameGeiser", {10, spot});  // as stored
    }

    void CreateFlamePillar(Vec2 position, float radius) const {
        const auto pillar = Place<FirePillar>(position);
        pillar->attack->SetAttackInfo(parent->skillCategory, "StandardFirePillar", 1, isUltimate);
        pillar->delay = 0.03125f;
        pillar->duration = 1.75f;
        pillar->attackRadius = radius;
        pillar->castingCircleColor = CastingCircle::defaultColor;
    }

    // Runs on every Update of the recovery and again in OnExit, so it has to bear repeated calls.
    // The handler is removed at once, as the attack itself lives on for another 0.05.
    void CleanUpObjects() {
        trail.End();
        if (!currentAtk) return;
        currentAtk->entityCollisionEventHandlers.Remove(this, &UseBlazingBlitz::SetHitTarget);
        currentAtk->DestroyObject(0.05f);
    }

    NumVarStatMod baseDashMod{staticID, 0.15f, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod ultDashMod{staticID, 0.2f, 10, VarStatModType::OverrideWithMods};
    BoolVarStatMod ultImmunityMod{staticID, true};

    Combo combo = plain;
    StateTimer comboTimer{*this};  // The blows, then the wind-up, then the recovery.
    Ref<Attack> currentAtk;
    RushTrail trail;
    Vec2 targetOffset;
    struct Run {
        Phase phase = Phase::Rush;
        Ref<Entity> targetEntity;
        bool targetCanBeMoved = false;
    };
    // OnEnter sets none of these values, so each cast counts on Fresh to begin with Rush and no
    // victim.
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseBlazingBlitz);
