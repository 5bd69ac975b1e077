/*
 * Carries the caster along the aim with an attack attached and, at the first foe met, swaps the
 * dash for timed slashes by spawned echoes. FixedUpdate runs the state up to that contact and also
 * ends it on a miss; OnTargetHit sets targetHit, which hands control to Update. Update then goes
 * through three stages: the chains strike until none is pending, the caster is moved back to
 * startPosition, and the state changes to PlayerSlide. The caster is hidden from StartDash until
 * OnExit, which undoes this whether the dash hit or missed.
 */
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "fx/sprites/sprite_trail.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/player_marker.h"
#include "player/skills/skill_state.h"

// A bolt of a dash along the aim. If it meets a foe, the caster vanishes there and echoes of it slash one foe after
// another round the spot, a tenth of a second apart and joined by lightning, before the caster is pulled back to
// where it began and slides away. The ultimate looses five chains of echoes at once.
class TeleStrikeState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "TeleStrike";
    SKILL_LEVELS(Level, echo, ultimateEcho);

    static const Template* TsTemplate() { return Template::Find("PlayerSkills/TeleStrike"); }
    static constexpr int ultCloneCount = 5;
    static constexpr float atkRange = 9, hitInterval = 0.1f;

    // One chain of echoes: where its last strike was, and the timer of its next.
    struct EchoChain {
        // Members are initialized in their order of declaration, so the clip is drawn before the
        // time. The ultimate passes 0 as firstTime, giving a value between 0 and 0.1 that puts its
        // chains out of step; the single chain passes 0.1, which leaves no spread.
        EchoChain(Vec2 position, float delay, int count, float firstTime, Rng& draws)
            : lastPos(position),
              animIndex(draws.Range(0, 4)),
              stopwatchID(BeginTicks(count, delay, draws.Range(firstTime, delay))) {}

        Ref<SceneObject> atkObj;
        Ref<Animator> atkAnim;
        Vec2 lastPos, nextPos;  // The end of the latest strike; zero until the first.
        int animIndex = 0;
        int stopwatchID = noTimer;

        // Where a line back to the caster starts: a chain that never struck has only its first spot.
        Vec2 LineStart() const { return nextPos == Vec2::Zero ? lastPos : nextPos; }
    };

    TeleStrikeState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = true;
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        // Read after the base call, so that it reflects the new status. A single chain gets 4 or 6
        // ticks; in the ultimate each of the five gets one fewer, which makes 15 or 25 together.
        hitCount = IsEmpowered() ? 6 : 4;
    }

    void OnEnter() override {
        BaseOnEnter();
        inputVector = GetInputVector(true, true, true);
        PlayAnim(parent->GSlamAnimStr(), 0.5f);
        startPosition = parent->Position();
        // Six units ahead at most, less if a wall or obstacle is in the way. OnTargetHit replaces
        // it with the spot of the contact.
        endPosition = SpaceQueries::GetLinecastVector(startPosition, startPosition + inputVector * 6,
                                                      ChaosCollisions::layerAllWallAndObst);
    }

    void FixedUpdate() override {
        // From the contact on, Update moves the caster; going on here would pull it along the dash
        // at the same time.
        if (run->targetHit) return;
        if (!run->atkStarted) {
            // An empowered cast does not wait for the animation and dashes on its first fixed
            // step.
            if (AnimTime() >= 0.75f || IsEmpowered()) StartDash();
            return;
        }
        if (dashStopwatch.IsRunning()) {
            // The position comes from the stopwatch and not from a velocity, so the full six units
            // take 0.125 seconds and a path cut short by a wall takes just as long. The clamp
            // keeps a late step from overshooting.
            parent->rigidbody2D->MoveTo(
                Lerp(startPosition, endPosition, std::clamp(dashStopwatch.TimePercentage(), 0.0f, 1.0f)));
            if (currentAtk) currentAtk->SetPosition(parent->AttackOrigin());
            return;
        }
        // Reached when the stopwatch has run out without a hit. dashVector is set before the
        // change of state, so it already holds the aim when PlayerSlide begins.
        EmitTrail("LightningLine", atkStartPos, parent->AttackOrigin());
        parent->movement->dashVector = inputVector;
        fsm->ChangeState("PlayerSlide");
    }

    void Update() override {
        if (!run->targetHit) return;
        currentPosition = parent->Position();
        if (!run->atkCompleted) {
            // Taken as done until a chain proves otherwise: a new strike or a running timer clears
            // the flag. A tick that finds no foe does not, so a single chain ends early once
            // nobody is in reach, even with ticks left, while in the ultimate the other chains can
            // keep the attack going.
            run->atkCompleted = true;
            for (EchoChain& chain : echoChains) {
                const StopwatchState state = TimerService::CheckInterval(chain.stopwatchID, true);
                if (state == StopwatchState::Ready) {
                    const Vec2 target = GetTargetPosition(currentPosition, atkRange);
                    if (target == Vec2::Zero) continue;
                    SpawnNewTeleStrike(chain, target);
                    run->atkCompleted = false;
                } else if (state == StopwatchState::Running) {
                    run->atkCompleted = false;
                }
            }
            if (!run->atkCompleted) return;
            // Reached once, since atkCompleted now stays true and the block is skipped from here
            // on. The clock of the return starts at this point so that it does not count the time
            // of the slashes.
            endStopwatch.SetIsRunning(true);
            Sounds::PlayAudioWithDistance("BallLightningEnd", atkStartPos);
            return;
        }
        if (!run->retCompleted) {
            moveLerpValue = endStopwatch.TimePercentage();
            // Goes from the spot of the contact back to where the cast began, in 0.15 seconds. The
            // slide waits for the Update after the one that completes this.
            parent->rigidbody2D->MoveTo(Lerp(endPosition, startPosition, std::clamp(moveLerpValue, 0.0f, 1.0f)));
            run->retCompleted = moveLerpValue >= 1;
            return;
        }
        parent->FaceTarget(parent->Position() - inputVector);
        // The slide goes against the aim: an aim of (1, 0) leaves along (-1, 0).
        parent->movement->dashVector = parent->movement->moveVector = -inputVector;
        parent->movement->MoveToMoveVector(0);
        fsm->ChangeState("PlayerSlide");
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->playerMarker->ReleasePositionLock(!playerMarkerStatus);
        // Also needed when the state is broken off in mid attack, or the sprite, hurt box and
        // floor contact would stay off.
        ToggleObjects(true);
        // Reused as the end of the closing lines, now that the start of the dash is no longer
        // needed.
        atkStartPos = parent->AttackOrigin();
        // After a miss the list is empty and no line is drawn. The timers are stopped before the
        // list is cleared, because their IDs go with the chains.
        for (const EchoChain& chain : echoChains) {
            EmitTrail("LightningLine", chain.LineStart(), atkStartPos);
            TimerService::Stop(chain.stopwatchID);
        }
        EmitEffect("LightningHitEffect", {7, atkStartPos});
        echoChains.clear();
        // Echoes join this list as they are spawned, and those destroyed since can leave null
        // entries.
        RemoveNullValues(parent->playerSummonsList);
        CleanUpAtkObj();
    }

private:
    void StartDash() {
        run->atkStarted = true;
        atkStartPos = parent->AttackOrigin();
        SkillState::ExecuteSkill();
        currentAtk =
            MakeCopy<Attack>(Attack::CircleTemplate(), atkStartPos, Geometry::GetRotationQuaternion(inputVector));
        currentAtk->SetAttackInfo(parent->skillCategory, skillID, currentLevel, isUltimate);
        currentAtk->entityCollisionEventHandlers.Remove(this, &TeleStrikeState::OnTargetHit);
        currentAtk->entityCollisionEventHandlers.Add(this, &TeleStrikeState::OnTargetHit);
        dashStopwatch.SetIsRunning(true);
        ToggleObjects(false);
        parent->dustEmitter->EmitCircle(80, 0.5f);
        EmitEffect("LightningHitEffect", {10, atkStartPos});
        Sounds::PlayAudioWithDistance("TeleStrike", atkStartPos, nullptr, Sounds::standardMaxDistance, -1, 0.85f);
        Sounds::PlayAudioWithDistance("BallLightningEnd", atkStartPos);
        ShakeCamera(0.25f);
    }

    void OnTargetHit(Entity* entity) {
        // If the attack touches two foes, the first starts the chains and the flag turns the
        // second away. Destructible objects do not stop the dash.
        if (run->targetHit || !entity || IsDestructible(*entity)) return;
        run->targetHit = true;
        CleanUpAtkObj();
        // The return in Update starts from here, not from the end the dash was aiming for.
        endPosition = parent->Position();
        EmitTrail("LightningLine", atkStartPos, entity->HurtBoxPosition());
        echoChains.clear();
        // Read before the lock below, as OnExit needs the earlier status to release the marker.
        // The marker is locked to startPosition, where the caster will come back.
        playerMarkerStatus = parent->playerMarker->isActive;
        parent->playerMarker->SetLockPosition(startPosition, true);
        if (isUltimate) {
            // The level is set before a chain can strike, because SpawnNewTeleStrike hands
            // currentLevel to the echo's attack.
            SetSkillLevel(Level::ultimateEcho);
            for (int i = 0; i < ultCloneCount; ++i)
                echoChains.emplace_back(endPosition, hitInterval, hitCount - 1, 0.0f, CastDraws());
        } else {
            SetSkillLevel(Level::echo);
            echoChains.emplace_back(endPosition, hitInterval, hitCount, hitInterval, CastDraws());
        }
    }

    // A foe in sight within the range, at random: where its hurt box is, or zero.
    Vec2 GetTargetPosition(Vec2 position, float range) {
        targetsInArea = Entity::GetAllTargetsInRange(Roster::enemies, position, range,
                                                     {.excludeList = &parent->playerSummonsList,
                                                      .excludeTarget = &parent->Object(),
                                                      .requireLOS = true,
                                                      .LOSLayerMask = ChaosCollisions::layerUpperWall});
        if (targetsInArea.empty()) return Vec2::Zero;
        // The upper bound has to be exclusive for the index to fit the list. Earlier picks are not
        // remembered, so one foe can be struck several times running, and a lone foe takes the
        // whole chain.
        targetObj = targetsInArea[CastDraws().Range(0, static_cast<int>(targetsInArea.size()))];
        targetEntity = Entity::GetEntityFromObject(targetObj.Get());
        // A foe without a hurt box gives the same answer as no foe, and the caller skips the
        // strike.
        if (!targetEntity || !targetEntity->hurtBoxTransform) return Vec2::Zero;
        return targetEntity->HurtBoxPosition();
    }

    void SpawnNewTeleStrike(EchoChain& chain, Vec2 position) {
        // On the first strike nextPos is still zero and lastPos keeps the spot of the contact.
        // Later lines start where the one before ended, which joins the strikes into a path.
        if (chain.nextPos != Vec2::Zero) chain.lastPos = chain.nextPos;
        chain.atkObj = MakeCopy(TsTemplate(), parent->HurtBoxPosition(), {}, parent->playerObjTrans.Get());
        parent->playerSummonsList.push_back(chain.atkObj);
        chain.atkAnim = chain.atkObj->Get<Animator>();
        if (const Ref<SceneObject> sprite = chain.atkObj->Find("Sprite")) {
            if (const auto renderer = sprite->Get<SpriteRenderer>())
                renderer->GetMaterial().SetFloat("_PaletteIndex", static_cast<float>(parent->outfitColorIndex));
        }
        if (const auto attack = chain.atkObj->GetInChildren<Attack>())
            attack->SetAttackInfo(parent->skillCategory, skillID, currentLevel, isUltimate);

        struct Slash {
            std::string_view clip;
            Vec2 lineShift, objectShift;
        };
        // lineShift moves the end of the lightning line and objectShift the echo. For a foe at (4,
        // 2), SlashUp ends the line at (4, 1) and puts the echo at (4, 1.75).
        static constexpr std::array<Slash, 4> slashes{{{"SlashUp", {0, -1}, {0, -0.25f}},
                                                       {"SlashDown", {0, 1}, {0, 0.25f}},
                                                       {"SlashRight", {-1.5f, 0}, {-0.25f, 0}},
                                                       {"SlashLeft", {1.5f, 0}, {0.25f, 0}}}};
        const Slash& slash = slashes[chain.animIndex];
        chain.nextPos = position + slash.lineShift;
        chain.atkObj->SetPosition(position + slash.objectShift);
        if (chain.atkAnim) chain.atkAnim->Play(slash.clip);
        // Adding 1 to 3 modulo 4 cannot give the same clip twice in a row: after 2 comes 3, 0 or
        // 1.
        chain.animIndex = (chain.animIndex + CastDraws().Range(1, 4)) % 4;
        EmitTrail("LightningLine", chain.lastPos, chain.nextPos);
        Sounds::PlayAudioWithDistance("BallLightningLoop", chain.lastPos);
    }

    // Hidden, the caster is out of harm's way and over any pit.
    void ToggleObjects(bool status) {
        parent->spriteRenderer->SetEnabled(status);
        parent->shadowSprite->SetEnabled(status);
        parent->hurtBoxObj->SetActive(status);
        parent->floorContact->SetActive(status);
        // Showing the caster brings the trail back only when overdriveReady holds.
        parent->spriteTrail->Toggle(status && parent->overdriveReady);
        parent->TogglePreventFallCollider(status);
        parent->airborneStat.Modify(airborneStatMod, !status);
    }

    void CleanUpAtkObj() {
        // OnTargetHit and OnExit both come here, so after a hit the second call finds null and
        // returns.
        if (!currentAtk) return;
        currentAtk->entityCollisionEventHandlers.Remove(this, &TeleStrikeState::OnTargetHit);
        std::exchange(currentAtk, nullptr)->Object().Destroy();
    }

    bool playerMarkerStatus = false;
    ObjectList targetsInArea;
    Ref<SceneObject> targetObj;
    Ref<Entity> targetEntity;
    std::vector<EchoChain> echoChains;
    int hitCount = 4;
    Vec2 startPosition, endPosition, atkStartPos, currentPosition;
    struct Run {
        bool atkStarted = false, atkCompleted = false, targetHit = false, retCompleted = false;
    };
    Fresh<Run> run{*this};
    float moveLerpValue = 0;
    Stopwatch dashStopwatch{0.125f}, endStopwatch{0.15f};
    Ref<Attack> currentAtk;
    BoolVarStatMod airborneStatMod{skillID, true, 1};
};

REGISTER_ARCANA(TeleStrikeState);
