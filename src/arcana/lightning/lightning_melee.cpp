// The lightning arcana that strike at arm's length: a whip, a fist and a sword.

#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/lightning_weapons.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Runs three close-range lightning skills as player states, each of which spawns a weapon object
// and drives it from the state's hooks. The whip and the fist create theirs on entry and may let
// go of it in OnExit; the sword creates its own in ExecuteSkill. The whip and the fist also spread
// a cast over several calls, the whip by writing cast->skillExecuted itself and the fist by
// holding back the base ExecuteSkill, so their flags and stopwatches have to be read together with
// that field. The step along the aim ends in ExecuteSkill in all three.
class FSM;

// A lunge with a whip of lightning. Whoever it catches is struck from the ground three times over, a crooked bolt
// from the caster to each; empowered, a bolt falls on each afterwards and pulls it towards the caster.
class UseShockWhip : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseShockWhip";
    SKILL_LEVELS(Level, whip, empoweredWhip, burst, blast);

    UseShockWhip(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        // The fourth and fifth times, 0.6 and 0.75, are the pair ChooseThresholds gives to a cast
        // that is not quick, so the two places have to change together.
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override {
        return parent->facingDirection == FacingDirection::Right ? parent->BackhandAnimStr()
                                                                 : parent->ForehandAnimStr();
    }

    void OnEnter() override {
        ChooseThresholds();
        SkillState::OnEnter();
        targetHit = false;
        targetList.clear();
        // MoveToMoveVector is given only a speed, so the direction has to be in moveVector before
        // the call.
        parent->movement->moveVector = inputVector;
        parent->movement->MoveToMoveVector(35);
        whipOffset = inputVector * 0.25f;
        curWhip = ShockWhip::Create(parent->AttackOrigin() + whipOffset, parent->skillCategory, skillID,
                                    IsEmpowered() ? Level::empoweredWhip : Level::whip, inputVector,
                                    parent->facingDirection, parent->attackOriginTrans, whipOffset);
        if (curWhip) {
            curWhip->Object().SetLocalScale(Vec3::One * (IsEmpowered() ? 1.5f : 1.25f));
            if (curWhip->attack) {
                // Taking the handler off before putting it on leaves exactly one registration,
                // even if this attack already carried it; OnExit takes it off again.
                curWhip->attack->entityCollisionEventHandlers.Remove(this, &UseShockWhip::OnTargetHit);
                curWhip->attack->entityCollisionEventHandlers.Add(this, &UseShockWhip::OnTargetHit);
            }
        }
        Sounds::PlayAt("BallLightningShort", parent->Position());
        Sounds::PlayAt("StandardHeavySwing", parent->Position());
        ShakeCamera(0.2f);
    }

    // Works as a small sequence, moving on one stage per call: announce the cast, start the slam
    // pose, start the ground timer, then wait for FixedUpdate to set groundAtkDone. It comes back
    // for the next stage only while cast->skillExecuted is false, which is why that field is
    // written by hand at several points. A dash is offered first on each call, so it can cut in at
    // any stage.
    void ExecuteSkill() override {
        if (CancelToDash(true)) return;
        if (!std::exchange(run->skillAnnounced, true)) {
            SkillState::ExecuteSkill();
            // The base call belongs to the announcement and must happen once, but the stages below
            // still have to run, so the cast is marked as unfinished again.
            cast->skillExecuted = false;
        }
        // Nothing caught so far, so the cast counts as done. A foe caught later in the swing opens
        // it again through OnTargetHit, and the next call goes past this point.
        if (targetList.empty()) {
            parent->movement->EndMovement();
            cast->skillExecuted = true;
            return;
        }
        if (!run->slamStarted) {
            run->slamStarted = true;
            ChooseThresholds();
            // Fixes the point that the streams start from and the blasts pull towards. Both
            // GroundShock and ThunderBlasts read it, so it has to be set before the ground timer
            // starts.
            startPos = parent->Position();
            parent->movement->EndMovement();
            PlayAnim(parent->GSlamAnimStr(), 0.1f);
            return;
        }
        if (!run->groundAtkStarted) {
            run->groundAtkStarted = true;
            groundTimer.BeginTicks(3, 0.1f);
            auraEmitter = PlayEffect("LightningAuraEffect", {.emissionRate = 10, .position = parent->AttackOrigin()});
            return;
        }
        // Until FixedUpdate reports the end of the strikes, calls fall through here without doing
        // anything.
        if (run->groundAtkDone) cast->skillExecuted = true;
    }

    void FixedUpdate() override {
        SkillState::FixedUpdate();
        // The timer matters only between the start of the ground attack and its end; the flags
        // keep it from being ticked outside that span.
        if (!run->groundAtkStarted || run->groundAtkDone) return;
        const StopwatchState state = groundTimer.Tick();
        if (state == StopwatchState::Ready) {
            PlayAnim(parent->GSlamAnimStr(), animExecTime);
            ShakeCamera(0.4f);
            // With every target gone there is nothing left to strike, so the remaining ticks are
            // dropped and the cast may end early. The empowered blasts are skipped too, since they
            // would go through the same empty targets.
            if (!GroundShock()) {
                run->groundAtkDone = true;
                groundTimer.Stop();
            }
        } else if (state == StopwatchState::Done) {
            run->groundAtkDone = true;
            if (IsEmpowered()) ThunderBlasts();
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        targetList.clear();
        // The exchange empties the member before the effect is stopped, so a later exit without a
        // ground attack finds null and does not stop an old effect again.
        if (auraEmitter) std::exchange(auraEmitter, nullptr)->Stop();
        if (const Ref<ShockWhip> whip = std::exchange(curWhip, nullptr)) {
            // The handler holds a pointer to this state, so it comes off before the whip is
            // destroyed and no late collision can add targets to a finished cast.
            if (whip->attack) whip->attack->entityCollisionEventHandlers.Remove(this, &UseShockWhip::OnTargetHit);
            whip->Object().Destroy();
        }
    }

private:
    // A cast that caught a foe without being empowered may be cut short sooner.
    void ChooseThresholds() {
        const bool quick = targetHit && !IsEmpowered();
        cancelThreshold = quick ? 0.5f : 0.6f;
        runThreshold = quick ? 0.6f : 0.75f;
    }

    // Gathers the foes for the ground strikes. Null entities and destructible objects are passed
    // over, and the pointer comparison keeps a foe touched several times from being listed, and so
    // struck, more than once per tick.
    void OnTargetHit(Entity* entity) {
        if (!entity || IsDestructible(*entity)) return;
        if (std::ranges::any_of(targetList, [&](const Ref<SceneObject>& t) { return t.Get() == &entity->Object(); }))
            return;
        // Only the first catch reopens the cast, which ExecuteSkill may have closed on finding the
        // list empty. Later catches just join the list, and whichever strikes are still to come
        // include them.
        if (!std::exchange(targetHit, true)) cast->skillExecuted = false;
        targetList.push_back(entity->Object());
    }

    // A bolt from the ground on each foe caught, and a crooked stream to it; false when none is left.
    bool GroundShock() {
        bool any = false;
        for (const Ref<SceneObject>& target : targetList) {
            // A target can vanish between ticks while its entry stays in the list, so each entry
            // is tested on every pass.
            if (!target) continue;
            any = true;
            const Vec2 targetPos = target->Position() + CastDraws().InsideUnitCircle() * 0.3f;
            if (const auto strike = Place<LightningStrike>(targetPos); strike && strike->spriteRenderer)
                strike->spriteRenderer->SetSortingLayer("TargetLineAir");
            // The two inner points lie 0.4 of the distance from either end, pushed to opposite
            // sides of the straight line. From (0, 0) to (10, 0) the offset is (1, 0.2)
            // normalised, about (0.98, 0.20), times 4: the path runs through roughly (3.9, 0.8)
            // and (6.1, -0.8), or the mirror image when the draw picks the other side.
            const float streamDist = 0.4f * Distance(startPos, targetPos);
            const Vec2 streamVec = (targetPos - startPos).Normalized();
            const Vec2 streamOffset =
                (streamVec + Geometry::GetPerpendicular(streamVec, CastDraws().Value() < 0.5f) * 0.2f).Normalized();
            const std::array<Vec2, 4> path{startPos, startPos + streamOffset * streamDist,
                                           targetPos - streamOffset * streamDist, targetPos};
            // Four points make three segments; the i + 1 bound keeps the last one from reading
            // past the array.
            for (size_t i = 0; i + 1 < path.size(); ++i)
                LightningStream::Create(path[i], path[i + 1], "", "", 0, nullptr, 1);
            LightningBurst::CreateBurst(targetPos, parent->skillCategory, skillID, Level::burst, 1);
        }
        return any;
    }

    void ThunderBlasts() {
        for (const Ref<SceneObject>& target : targetList) {
            if (!target) continue;
            const Vec2 targetPos = target->Position();
            const auto blast = Place<ThunderBlast>(targetPos);
            blast->SetSkillData(parent->skillCategory, skillID, Level::blast, false);
            // Points from the foe back to where the slam began, which turns the knockback into a
            // pull.
            blast->knockbackOverwriteVector = Vec3((startPos - targetPos).Normalized());
            blast->delayTime = 0.15f;
            blast->atkRadius = 1.25f;
            // Farther foes are pulled harder, up to a limit: 10 at no distance, 10 + 40 * 0.5 = 30
            // at 5 units, and 50 from 10 units on.
            blast->knockbackMultiplierOverride = 10 + 40 * std::min(1.0f, 0.1f * Distance(startPos, targetPos));
        }
    }

    Ref<ShockWhip> curWhip;
    Ref<ParticleEffect> auraEmitter;
    StateTimer groundTimer{*this};  // The bolts from the ground.
    Vec2 whipOffset, startPos;
    ObjectList targetList;
    // Caught a foe. The entry reads it before putting it back, so the last cast's catch sets the first thresholds.
    bool targetHit = false;
    // Progress of a single cast. The methods only ever set these flags to true, so each new cast
    // depends on Fresh to supply a Run with all of them false.
    struct Run {
        bool skillAnnounced = false, slamStarted = false, groundAtkStarted = false, groundAtkDone = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseShockWhip);

// A fist of lightning that gathers behind the hand a moment, then punches out ahead with a step and pummels what is
// there, six times, eight empowered, fifteen as the ultimate.
class UseLightningFist : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseLightningFist";
    SKILL_LEVELS(Level, fist, ultimateFist);

    UseLightningFist(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = isHoldSkill = true;
        SetAnimTimes(0.25f, 0.25f, 0.3f, 0.45f, 0.45f, 0.45f);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->ForehandAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        // Starts one inputVector behind the hand; followOffset below repeats the same
        // displacement, so the fist keeps that place while it follows attackOriginTrans.
        curLightningFist = Place<LightningFist>(parent->AttackOrigin() - inputVector);
        if (curLightningFist->attack)
            curLightningFist->attack->SetAttackInfo(parent->skillCategory, skillID,
                                                    isUltimate ? Level::ultimateFist : Level::fist, isUltimate);
        curLightningFist->maxHitCount = ByCast(6, 8, 15);
        curLightningFist->isEmpowered = IsEmpowered();
        curLightningFist->isUltimate = isUltimate;
        curLightningFist->followTrans = parent->attackOriginTrans;
        curLightningFist->followOffset = -inputVector;
        // Starts the short gathering time that HandleHoldButton waits out before it releases the
        // fist.
        delayStopwatch.SetIsRunning(true);
    }

    // However long the button is held, the fist goes after a sixteenth of a second.
    void HandleHoldButton() override {
        if (delayStopwatch.IsRunning()) return PlayAnim(OnHoldAnimStr(), animHoldTime);
        // Marks the hold as over without asking whether the button is still down, then begins the
        // step, the fist's own movement and the strike animation together.
        cast->holdReleased = true;
        parent->movement->moveVector = inputVector;
        parent->movement->MoveToMoveVector(10);
        if (curLightningFist) curLightningFist->StartMovement();
        PlayAnim(OnEnterAnimStr(), animStartTime);
    }

    void ExecuteSkill() override {
        // Returning before the base call leaves the cast unexecuted, so the fist is activated only
        // once the animation has reached its strike point.
        if (AnimTime() < animExecTime) return;
        parent->movement->EndMovement();
        if (curLightningFist) curLightningFist->Activate();
        exitStopwatch.SetIsRunning(true);
        SkillState::ExecuteSkill();
    }

    // The pose loops while the fist pummels; after that the clip plays on to its end. Looping it in the same frame
    // as the base looks would keep it short of its exit for ever.
    void ConcludeSkill() override {
        if (!exitStopwatch.IsRunning()) return SkillState::ConcludeSkill();
        // While exitStopwatch runs, reaching cancelThreshold, 0.45, sends the clip back to 0.35,
        // so the pose repeats that last stretch until the eighth of a second is over.
        if (AnimTime() >= cancelThreshold) PlayAnim(OnEnterAnimStr(), 0.35f);
    }

    void OnExit() override {
        SkillState::OnExit();
        if (const Ref<LightningFist> fist = std::exchange(curLightningFist, nullptr)) {
            // The fist can outlive the state, so it stops following the hand here. One that was
            // activated is left to finish its hits; one interrupted before that is disabled below.
            fist->followTrans = nullptr;
            if (!cast->skillExecuted) fist->Disable();
        }
    }

private:
    Ref<LightningFist> curLightningFist;
    Stopwatch delayStopwatch{0.0625f}, exitStopwatch{0.125f};
};

REGISTER_ARCANA(UseLightningFist);

// A lunge with a sword of lightning. The first foe it strikes is ringed with swords that circle it and then dash
// through it. Two charges; the ultimate spends both on a wider sword and four rings.
class UseLightningSword : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseLightningSword";
    SKILL_LEVELS(Level, sword, summon, ultimateSword, ultimateSummon);

    UseLightningSword(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = allowSelfTransition = true;
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.15f, 0.2f, 0.25f, 0.55f, 0.75f, 1);
    }

    void OnEnter() override {
        // Decided before the base entry and on every cast, because the same state object serves
        // both the ordinary and the ultimate form.
        allowSelfTransition = !isUltimate;
        SkillState::OnEnter();
        if (isUltimate) StartCooldownTimer(99, true);
        // Keeps the caster in place when the cursor is close. The comparison is on the squared
        // distance, so the limit is about 2.24 units: a cursor 2 units away gives 4 and no lunge,
        // one 3 units away gives 9 and a lunge. Aiming without the mouse skips this test.
        const bool nearMouse =
            parent->inputDevice && parent->inputDevice->IsMouseAim() && parent->inputDevice->GetSqMouseDist() < 5;
        if (inputVector == Vec2::Zero || nearMouse) return;
        parent->movement->moveVector = inputVector;
        parent->movement->MoveToMoveVector(20);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        parent->movement->EndMovement();
        // The sword appears only now, at the hand's position after the lunge has been ended. This
        // state has no OnExit of its own, so leaving it does nothing to the sword.
        currentLightningSword = Place<LightningSword>(parent->AttackOrigin(), AimRotation());
        if (currentLightningSword->attack) {
            currentLightningSword->attack->SetAttackInfo(parent->skillCategory, skillID,
                                                         isUltimate ? Level::ultimateSword : Level::sword, isUltimate);
            // Knocks foes along the aim of the cast.
            currentLightningSword->attack->knockbackOverwriteVector = inputVector;
        }
        currentLightningSword->SetVars(inputVector, IsEmpowered() ? 5 : 4, isUltimate);
        if (isUltimate) {
            Sounds::PlayAt("StandardHeavySwing", parent->Position());
        } else {
            Sounds::PlayAudioWithDistance("WindSlashBasic", parent->Position(), nullptr, Sounds::standardMaxDistance,
                                          0.15f, 0.9f * Sounds::StandardPitchRange());
        }
        ShakeCamera(0.25f);
    }

private:
    Ref<LightningSword> currentLightningSword;
};

REGISTER_ARCANA(UseLightningSword);
