/*
 * Drives the caster forward behind a needle of lightning and, if a target that is not destructible
 * was touched, answers with streams and strikes from the point reached. ExecuteSkill is a sequence
 * gated by the flags in run: it launches the rush, waits while FixedUpdate times it and sets
 * dashCompleted, then clears the needle and lets off the streams once. OnTargetHit feeds both
 * stages through targetHitCount, which decides between recoil and onward motion and later sets the
 * hits of the side streams. OnExit can come at different points of the sequence, so it tests what
 * was created before cleaning up.
 */
#include "attacks/melee/piercing_shock.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// A rush with a needle of lightning at its point. If it pierced a foe, the caster recoils and streams of lightning
// burst forward from the spot, more of them the more foes it pierced; the ultimate fans four more streams round the
// first.
class UsePiercingShock : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UsePiercingShock";
    SKILL_LEVELS(Level, needle, stream, ultimateStream);

    UsePiercingShock(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.1f, 0.2f, 0.1f, 0.6f, 1, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        // The hits go to the streams, the speed drives both the rush and its knockback, and the
        // range bounds how far a stream's line is cast.
        struct Rush {
            int hits;
            float speed, range;
        };
        const Rush rush = ByCast(Rush{5, 60, 8}, Rush{5, 80, 10}, Rush{8, 80, 12});
        streamHitCount = rush.hits;
        // Both start equal, so the ratio in FixedUpdate yields a multiplier equal to the body's
        // current speed.
        velocityMagnitude = initKbMultiplier = rush.speed;
        streamRange = rush.range;
        endHoldOffset = inputVector * 2;
        lsList.clear();
    }

    void ExecuteSkill() override {
        // The exchange sets the flag as it tests it, so repeated calls launch once. The timer
        // begins together with the velocity, which makes its share measure the rush itself.
        if (!std::exchange(run->createdPS, true)) {
            CreatePiercingShock();
            // OnExit turns these collisions back on, also when the state ends in mid rush.
            parent->ToggleEnemyFloorCollisions(false);
            parent->rigidbody2D->SetVelocity(inputVector * velocityMagnitude *
                                             parent->movement->dashDurationStat.CurrentValue() * 8);
            dashTimer.Begin(dashDuration);
        }
        if (!run->dashCompleted) return;
        if (currentPiercingShock && !currentPiercingShock->destroyQueued) currentPiercingShock->Reset();
        // Effects left in the array have to be stopped before the streams are made:
        // HandleLightningStreams refills the same array, and a stop after it would cut off the new
        // ones.
        if (std::exchange(currentPiercingShock, nullptr)) StopLightningEffects();
        if (!std::exchange(run->createdLS, true)) HandleLightningStreams();
        // After a miss mainLS is null and the base ExecuteSkill runs straight away; after a hit it
        // is held back while mainLS still refers to a stream. This branch can run on many calls,
        // so the two stop methods must bear repetition.
        if (!run->mainLS) {
            SkillState::ExecuteSkill();
            StopLightningEffects();
            StopLightingStrikes();
        }
        if (CancelToDash()) return;
        if (AnimTime() >= cancelThreshold) PlayAnim(parent->ForehandAnimStr(), 0.3f);
    }

    void FixedUpdate() override {
        SkillState::FixedUpdate();
        if (!currentPiercingShock || run->dashCompleted) return;
        dashLerpValue = dashTimer.Share();
        // Squaring the share makes the needle lag at first and then shoot out: halfway through the
        // time it gives 0.25, a quarter of the way between the two offsets.
        currentPiercingShock->SetPosition(parent->AttackOrigin() + Lerp(startHoldOffset, endHoldOffset,
                                                                        std::min(1.0f, dashLerpValue * dashLerpValue)));
        // The multiplier follows the real speed: with a rush value of 60, a body slowed to 15
        // gives 60 * 15 / 60 = 15. A target that checks the rush in OnTargetHit thereby weakens
        // the knockback from the next fixed step on.
        if (currentPiercingShock->attack && currentPiercingShock->attack->atkInfo)
            currentPiercingShock->attack->atkInfo->knockbackMultiplier =
                initKbMultiplier * parent->rigidbody2D->Velocity().Length() / velocityMagnitude;
        if (dashLerpValue < 1) return;
        // Lets ExecuteSkill go on to the streams, and keeps this block from running again and
        // repeating the recoil.
        run->dashCompleted = true;
        // Comes before the branches below, so that it ends the rush and not the recoil or the step
        // forward.
        parent->movement->EndMovement();
        if (run->targetHitCount > 0) {
            parent->rigidbody2D->AddImpulse(-inputVector * 8);
        } else {
            parent->movement->moveVector = inputVector;
            parent->movement->MoveToMoveVector(0);
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorCollisions(true);
        StopLightningEffects();
        StopLightingStrikes();
        // Still set if the state ends before ExecuteSkill has dropped the needle.
        if (currentPiercingShock) std::exchange(currentPiercingShock, nullptr)->Reset();
        for (auto it = lsList.rbegin(); it != lsList.rend(); ++it) {
            // An entry can be null if its stream has gone before the state ends.
            if (*it) (*it)->StopAttack();
        }
        lsList.clear();
        run->mainLS = nullptr;
    }

private:
    void CreatePiercingShock() {
        currentPiercingShock = Place<PiercingShock>(parent->AttackOrigin(), AimRotation());
        currentPiercingShock->attack->SetAttackInfo(parent->skillCategory, skillID, Level::needle, isUltimate);
        currentPiercingShock->attack->knockbackOverwriteVector = inputVector;
        // Removing before adding keeps a single registration if the placed attack already carries
        // this handler; two would count one contact twice in targetHitCount.
        currentPiercingShock->attack->entityCollisionEventHandlers.Remove(this, &UsePiercingShock::OnTargetHit);
        currentPiercingShock->attack->entityCollisionEventHandlers.Add(this, &UsePiercingShock::OnTargetHit);
        if (currentPiercingShock->anim) currentPiercingShock->anim->Play("IdleNeedle");
    }

    // Destructible objects are not counted, so breaking them alone brings neither recoil nor
    // streams. A target with ignoreGrab cuts the speed to an eighth, for example from 60 to 7.5,
    // but the rush still lasts until its timer runs out.
    void OnTargetHit(Entity* entity) {
        if (!entity || IsDestructible(*entity)) return;
        ++run->targetHitCount;
        if (entity->health->ignoreGrab) parent->rigidbody2D->SetVelocity(parent->rigidbody2D->Velocity() * 0.125f);
    }

    void HandleLightningStreams() {
        if (run->targetHitCount < 1) return;
        // The bonus comes after the test for a miss, so empowerment alone cannot bring out
        // streams. Three contacts become 4; five become 6 and are capped at 5.
        if (IsEmpowered()) ++run->targetHitCount;
        run->targetHitCount = std::min(run->targetHitCount, 5);
        atkPosition = parent->AttackOrigin() + inputVector * 0.5f;
        run->mainLS = CreateLightningStream(atkPosition, streamHitCount, LightningStreamType::Default, true);
        LightningBurst::CreateBurst(atkPosition, "", "", 1, 1);
        EmitEffect("LightningHitEffect", {10, atkPosition, LightningAuraEffect::SmallMedAuraOverride});
        // Reads the end point that CreateLightningStream works out, so the main stream has to
        // exist first.
        EmitTrail("LightningSectionedTrail", atkPosition, run->mainLS->targetLocation);
        lightFXArr[0] = PlayStart(atkPosition - inputVector * 0.1f);
        CreateLightningStrike(0, atkPosition - inputVector * 0.25f, inputVector);
        const Vec2 i = inputVector;
        if (!isUltimate) {
            // Contacts raise the hits of the two side streams, not their number: with a
            // streamHitCount of 5 and a targetHitCount of 2, the main stream gets 5 hits and these
            // get 2 each.
            calcHitCount = std::min(streamHitCount, run->targetHitCount);
            CreateLightningStream(atkPosition, calcHitCount, LightningStreamType::CompactSectionedTrail, true);
            CreateLightningStream(atkPosition, calcHitCount, LightningStreamType::Default, false);
            return;
        }
        Sounds::PlayAudioWithDistance("ThunderClap", atkPosition);
        // The aim turned a quarter circle and made 1.25 long: (1, 0) becomes (0, 1.25). Offsets
        // and tilts below are fractions of it, so a change of its length widens both.
        const Vec2 p = prependVec = Vec2(-i.y, i.x) * 1.25f;
        const auto n = [](Vec2 v) { return v.Normalized(); };
        // For an aim of (1, 0) the first direction is (1, 0.15) before scaling, about 8.5 degrees
        // off the aim, and the third is (1, 0.375), about 20.6; the other two mirror them.
        // Normalizing keeps the reach at streamRange, by which the direction is multiplied.
        for (const auto& [offset, direction] : {std::pair{p * 0.25f - i * 0.5f, n(i + p * 0.12f)},
                                                {-p * 0.25f - i * 0.5f, n(i - p * 0.12f)},
                                                {p * 0.15f - i * 0.25f, n(i + p * 0.3f)},
                                                {-p * 0.15f - i * 0.25f, n(i - p * 0.3f)}})
            CreateLightningStream(atkPosition + offset, streamHitCount, LightningStreamType::Default, true, direction);
        lightFXArr[1] = PlayStart(atkPosition + p * 0.5f - i * 0.5f);
        lightFXArr[2] = PlayStart(atkPosition - p * 0.5f - i * 0.5f);
        // Unlike the streams, these four lean back towards the aim line from the side on which
        // they start.
        CreateLightningStrike(1, atkPosition + p - i * 0.5f, n(i - p * 0.04f));
        CreateLightningStrike(2, atkPosition - p - i * 0.5f, n(i + p * 0.04f));
        CreateLightningStrike(3, atkPosition + p * 0.15f - i * 0.5f, n(i - p * 0.4f));
        CreateLightningStrike(4, atkPosition - p * 0.15f - i * 0.5f, n(i + p * 0.4f));
    }

    Ref<ParticleEffect> PlayStart(Vec2 position) const {
        return PlayEffect(
            "LightningStart",
            {.emissionRate = 8, .position = position, .localEulerAngles = Geometry::GetRotationVector(inputVector)});
    }

    Ref<LightningStream> CreateLightningStream(Vec2 position, int count, LightningStreamType type, bool particles,
                                               std::optional<Vec2> direction = {}) {
        const Vec2 d = direction.value_or(inputVector);
        currentLightningStream =
            Place<LightningStream>(position - inputVector * 0.25f, Geometry::GetRotationQuaternion(d));
        // The line is cast from position itself, though the object sits a quarter unit behind it.
        // A wall on the mask ends the stream short of streamRange.
        currentLightningStream->targetLocation =
            SpaceQueries::GetLinecastVector(position, position + d * streamRange, ChaosCollisions::layerUpperWall);
        currentLightningStream->hitCount = count;
        currentLightningStream->hitInterval = 0.1f;
        currentLightningStream->attack->SetAttackInfo(parent->skillCategory, skillID,
                                                      isUltimate ? Level::ultimateStream : Level::stream, isUltimate);
        // Knockback follows the aim even for a fanned stream, so the fan does not scatter what it
        // hits.
        currentLightningStream->attack->knockbackOverwriteVector = inputVector;
        currentLightningStream->streamType = type;
        currentLightningStream->emitParticles = particles;
        currentLightningStream->useEndEmitter = type == LightningStreamType::Default;
        if (count > 1) currentLightningStream->attackWidth = 1.2f;
        // Kept so that OnExit can stop the stream if the state ends first.
        lsList.push_back(currentLightningStream);
        return currentLightningStream;
    }

    void CreateLightningStrike(int index, Vec2 position, Vec2 direction) {
        const auto strike = Place<LightningStrike>(position, Geometry::GetRotationQuaternion(direction));
        if (strike->anim) strike->anim->Play("Loop", 0);
        if (strike->spriteRenderer) strike->spriteRenderer->SetSortingLayer("TargetLineAir");
        // The slot is overwritten without destroying what it held, so an index may be used once
        // per cast, as HandleLightningStreams does with 0 to 4.
        lightStrikesArr[index] = strike;
    }

    void StopLightningEffects() {
        for (const Ref<ParticleEffect>& effect : lightFXArr) {
            if (effect) effect->Stop();
        }
    }

    void StopLightingStrikes() {
        for (Ref<LightningStrike>& strike : lightStrikesArr) {
            // Clearing the slot as the strike is destroyed lets ExecuteSkill and OnExit both call
            // this without destroying it twice.
            if (strike) std::exchange(strike, nullptr)->Object().Destroy();
        }
    }

    Ref<PiercingShock> currentPiercingShock;
    Ref<LightningStream> currentLightningStream;
    std::array<Ref<ParticleEffect>, 3> lightFXArr;
    std::array<Ref<LightningStrike>, 5> lightStrikesArr;
    std::vector<Ref<LightningStream>> lsList;
    Vec2 startHoldOffset, endHoldOffset;
    int streamHitCount = 5;
    float streamRange = 8, velocityMagnitude = 60, initKbMultiplier = 60;
    Vec2 atkPosition, prependVec;
    int calcHitCount = 0;
    float dashDuration = 0.15f;
    StateTimer dashTimer{*this};
    float dashLerpValue = 0;
    struct Run {
        Ref<LightningStream> mainLS;  // The stream to the first foe pierced.
        int targetHitCount = 0;
        bool createdPS = false, createdLS = false, dashCompleted = false;
    };
    // Nothing in this class sets the flags back to false, so a new cast depends on Fresh for a new
    // Run.
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UsePiercingShock);
