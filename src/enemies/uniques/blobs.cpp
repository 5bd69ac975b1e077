/*
 * Implements three slimes: one that hops and may divide on death, one that rolls after its target,
 * and one that spits small ones at a marked spot. The first two share the idle and dead states;
 * the spitter is a separate enemy that borrows just the voice and figure helpers. Each attack
 * keeps its progress in a Fresh struct and its waits in timers, so that a frame picks up where the
 * last one stopped. The divide flag spans a blob's life: Start settles it by difficulty, a fall
 * clears it, and the dead state uses it up.
 */
#include "enemies/uniques/blobs.h"

#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/thrown_mini_blob.h"
#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "enemies/uniques/blob_states.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class Entity;
struct SkillRules;

namespace {

void GiveBlobVoice(Enemy& blob) {
    blob.attackAudioID = "BlobAttack";
    blob.attackAnimAudioPlayTime = 0.35f;
    blob.hurtAudioIDs = {"BlobHurt"};
    blob.deadAudioIDs = {"BlobDead"};
}

// The clips squash and stretch "EnemySprite"; the slime is the picture below it, which a throw moves.
void TakeSlimeFigure(Enemy& blob) {
    // If there is no such child, the renderer that the enemy already has is kept.
    if (const auto body = blob.Find<SpriteRenderer>("EnemySprite/SpriteRenderer")) blob.spriteRenderer = body;
}

}  // namespace

void Blob::BlobIdleState::OnEnter() {
    // A hop that is cut short does not end its own movement on exit, so idling has to stop it
    // first.
    parent->movement->EndMovement();
    IdleState::OnEnter();
}

void Blob::BlobAttackState::SetVars() {
    ignoreRotation = ignoreEndMovement = true;
    parent->attack->attackCollisionEventHandlers.Add(this, &BlobAttackState::CheckCollision);
}

void Blob::BlobAttackState::OnEnter() {
    AttackStateRotational::OnEnter();
    // The line is fixed on entry, so the hop does not bend after a moving target. A target 3
    // across and 4 up gives (0.6, 0.8). It is kept in jumpVector so that a collision can turn it
    // round.
    jumpVector = (parent->closestTargetInfo().position - parent->Position()).Normalized();
    parent->movement->dashVector = jumpVector;
    SetStriking(false);
}

void Blob::BlobAttackState::Update() {
    // The first Update of a hop only clears the flag; the clip's time is not read until the
    // second.
    if (std::exchange(hop->firstFrame, false)) return;
    PlayAttackAudio();
    if (!hop->idleAnimPlayed) return Hop();
    // The collision wait runs from the strike and the rest from the landing, so they overlap and
    // the later one decides. Striking 0.3 seconds before landing with a rest of 0.5 leaves 0.7 of
    // the collision's 1 second, so it waits 0.7.
    if (collisionTimer.Done() && attackDelayTimer.Done()) parent->HandleExitTransitions();
}

// Covers a hop that is interrupted in the air, when Hop never reaches the step that switches the
// hit box off.
void Blob::BlobAttackState::OnExit() { SetStriking(false); }

float Blob::BlobAttackState::AttackDelay() const {
    return randomAttackDelay ? parent->Draws().Range(0.0f, 0.5f) : attackDelay;
}

void Blob::BlobAttackState::SetStriking(bool status) const { parent->attack->Object().SetActive(status); }

bool Blob::BlobAttackState::InJumpWindow() const {
    const float clipTime = GetAnimTime(parent->anim);
    return clipTime > beginJumpAnimTime && clipTime < endJumpAnimTime;
}

bool Blob::BlobAttackState::Jump() {
    parent->movement->DashToTarget();
    return !std::exchange(hop->jumpInitiated, true);
}

void Blob::BlobAttackState::Hop() {
    if (GetAnimTime(parent->anim) <= beginJumpAnimTime) return;
    if (InJumpWindow()) {
        // The hit box goes on at take-off only. Switching it on in each frame of the jump would
        // undo CheckCollision, which switches it off after a strike.
        if (Jump()) SetStriking(true);
        return;
    }
    hop->idleAnimPlayed = true;
    parent->movement->EndMovement();
    PlayDirectional(parent->anim, "IdleDown");
    SetStriking(false);
    attackDelayTimer.Begin(AttackDelay());
}

void Blob::BlobAttackState::CheckCollision() {
    // The handler is added in SetVars and not removed on exit, so a collision may arrive while
    // another state is current. The second test admits one collision a hop, as another would
    // restart the timer and lengthen the rest.
    if (!fsm->IsIn(name) || std::exchange(hop->collisionOccurred, true)) return;
    SetStriking(false);
    // Jump keeps dashing for the rest of the window, so turning the vector is enough to send the
    // blob back the way it came.
    parent->movement->dashVector = -jumpVector;
    collisionTimer.Begin(collisionWaitTime);
}

void Blob::BlobDeadState::OnEnter() {
    Burst();
    // Burst must come first, since it clears the flag after a fall. Taking the flag with the
    // exchange means that entering this state again does not split the blob a second time.
    if (!std::exchange(parent->divide, false)) return;
    parent->movement->EndMovement();
    // Difficulties 0 and 1 give two children, 2 and above give three. This overwrites the default
    // on each split.
    blobSpawnCount = CurrentDifficulty() >= 2 ? 3 : 2;
    for (int i = 0; i < blobSpawnCount; ++i) {
        const Vec2 throwVector =
            Geometry::GetCirclePositionVector(blobSpawnCount, i) * parent->Draws().Range(0.5f, 1.35f);
        SpawnBlob(parent->Position(), true, throwVector);
    }
}

void Blob::BlobDeadState::Burst() {
    EmitEffect("BlobEffect", {6, parent->Position()});
    if (parent->auraEmitter) {
        parent->auraEmitter->Stop();
        parent->auraEmitter->Clear();
    }
    // A blob that fell leaves no children. Start took away the loot of a dividing blob because its
    // children were to carry it, so it is given back here, before the base class handles the
    // death.
    if (Contains(fsm->PreviousStateName(), "Fall")) {
        parent->divide = false;
        parent->dropLoot = true;
    }
    EnemyDeadState::OnEnter();
}

Ref<Blob> Blob::BlobDeadState::SpawnBlob(Vec2 spawnLocation, bool spawnAsThrown,
                                         std::optional<Vec2> unNormalizedThrowVector) {
    const Vec2 here = parent->Position();
    Vec2 spot = spawnLocation;
    // Whole blobs set out one unit along their throw, whatever its length: a throw of (0, 1.2)
    // moves the start by (0, 1). Mini ones start from the given spot.
    if (unNormalizedThrowVector && !divideMini) spot += unNormalizedThrowVector->Normalized();
    spot = GetAvailableNearbyLocation(spot, divideMini ? nullptr : &parent->Draws());
    // A zero vector from the search is taken to mean that no place was found, and the child then
    // appears where its parent is.
    const auto child = Spawning::MakeCopy<Blob>(divideMini ? "Enemies/BlobMini" : "Enemies/Blob",
                                                parent->Object().Parent(), spot == Vec2::Zero ? here : spot);
    // The single equals sign is meant: the child takes over its parent's list and, if there is
    // one, is entered in it.
    if ((child->parentFactoryList = parent->parentFactoryList)) child->parentFactoryList->push_back(child);
    EmitEffect("BlobEffect", {4, here});
    child->divide = child->countDeathInStats = child->canAlertOthers = false;
    // Both flags come from the parent's childrenDropLoot, not from its dropLoot, which is false
    // for a dividing blob. A parent told to leave no loot to its children thus passes that down to
    // later generations too.
    child->dropLoot = child->childrenDropLoot = parent->childrenDropLoot;
    child->escapeRadius = parent->escapeRadius;
    child->attackRadius = parent->attackRadius;
    child->alertRadius = parent->alertRadius;
    child->health->SetInvulnerabilityDuration(0.25f, false);
    // When the parent was struck down, the child starts out reeling. Its lastAttack is cleared
    // first, so that the hurt state has no blow to answer.
    if (parent->health->lastAttack) {
        child->health->lastAttack = nullptr;
        child->fsm->ChangeState("Hurt");
    }
    if (unNormalizedThrowVector && spawnAsThrown) ThrowChild(*child, here, *unNormalizedThrowVector);
    return child;
}

void Blob::BlobDeadState::ThrowChild(Blob& child, Vec2 from, Vec2 throwVector) const {
    const auto flight = child.Object().Add<ThrownItem>();
    // The landing spot is measured from the parent, not from where the child appeared. With the
    // parent at (2, 3) and a throw of (0.5, 0), it aims for (2.5, 3).
    flight->targetPosition = from + throwVector;
    flight->useCalculatedValues = false;
    flight->useLineCastPosition = true;
    flight->floorContact = child.floorContact;
    flight->spriteTrans = child.spriteTrans;
    Rng& draws = parent->Draws();
    flight->throwHeight = divideMini ? draws.Range(1.0f, 1.25f) : draws.Range(1.5f, 2.75f);
}

void Blob::Bind(Fields& f) {
    Enemy::Bind(f);
    f("divide", divide)("childrenDropLoot", childrenDropLoot)("isMini", isMini);
}

void Blob::Awake() {
    // Set before the base class wakes, so that Enemy::Awake already sees it.
    disablePreventFallCollider = true;
    Enemy::Awake();
}

void Blob::InitComponents() {
    Enemy::InitComponents();
    spriteTrans = Find("EnemySprite/SpriteRenderer");
    // Comes after the base class has found its components, so that the slime's picture is the
    // renderer that stays.
    TakeSlimeFigure(*this);
    auraEmitter = Find<ParticleSystem>("EnemySprite/SpriteRenderer/AuraEmitter");
}

void Blob::InitAudio() { GiveBlobVoice(*this); }

void Blob::InitFSM() {
    AddReactionStates();
    AddState<BlobIdleState>("Idle").multiAnimIdle = true;
    AddState<BlobAttackState>("Attack");
    AddState<BlobDeadState>("Dead");
}

void Blob::Start() {
    Enemy::Start();
    attack->Object().SetActive(false);
    attackSkillID = isMini ? "NeutralMiniBlobAttack" : "NeutralBlobAttack";
    // A mini blob leaves here, so difficulty neither makes it divide nor costs it its loot, and it
    // gets no change of health.
    if (isMini) {
        animSpeedHandler->Modify({"MiniBlob", 0.5f, 10, VarStatModType::Multiplicative}, true);
        spriteRenderer->GetMaterial().paletteIndex = 0;
        return;
    }
    // A creator's wish to divide stands at any difficulty; without one, a blob divides at every
    // difficulty above 0.
    divide = divide || CurrentDifficulty() > 0;
    if (divide) {
        dropLoot = false;  // Its children carry it.
        spriteRenderer->GetMaterial().paletteIndex = 1;
    } else {
        health->healthStat.AddMod({"NoDivide", 0.5f, 10, VarStatModType::Multiplicative, true});
    }
}

// A blob that rolls after its target, steering better with the difficulty.
class BlobRoller : public Blob {
    // One run winds up, rolls, and ends in a recoil or when no target is found. Update moves
    // between these phases, while FixedUpdate steers and moves. OnTargetHit can come between the
    // two, and the run's flags tell both what is still allowed.
    class BlobRollState : public SkillState {
    public:
        using SkillState::SkillState;

        void SetVars() override {
            usePowerUpEffect = useTargetHurtBox = false;
            parent->attack->entityCollisionEventHandlers.Add(this, &BlobRollState::OnTargetHit);
        }
        void OnEnter() override {
            SkillState::OnEnter();
            // The pull towards the target grows from 4 at a difficulty of 0, through 12 at 0.5, to
            // 20 at 1, and the clamp holds it there beyond that.
            targetAcc = 4 + 16 * Math::Clamp01(currentDiffValue);
            // Blob::Start switched this object off. The roll keeps it on and from here toggles
            // just its collider.
            parent->attack->Object().SetActive(true);
            parent->ArmAttack("NeutralBlobRoll");
            rollVector = targetVector;
            PlayDirectional(parent->anim, "Windup");
            BeginWindup();
            Sounds::PlayAudioWithDistance("BlobCharge", parent->Position());
        }
        void Update() override {
            if (targetTrans) parent->FaceTarget(targetTrans->Position(), 2);
            // After a hit only the recoil is waited out: no dust, no new target and no start of
            // the roll.
            if (run->targetHit) {
                if (hitTimer.Done()) fsm->ChangeState(fsm->defaultStateName);
                return;
            }
            KickUpDust();
            // The flag is touched only once the windup is done, so the clip starts one time and
            // FixedUpdate may move from then on.
            if (windupTimer.Done() && !std::exchange(run->rollStarted, true)) PlayDirectional(parent->anim, "Roll");
            if (retargetTimer.Done()) Retarget();
        }
        void FixedUpdate() override {
            if (!run->rollStarted || run->targetHit || !targetTrans) return;
            SetStriking(true);
            const Vec2 toTarget = (targetTrans->Position() - parent->Position()).Normalized();
            // Adds a pull towards the target and shortens the sum to length 1, so the roll turns
            // without gaining speed. With a step of 0.02 seconds and a target square to the side,
            // a pull of 4 adds 0.08 and turns it about 4.6 degrees; a pull of 20 adds 0.4 and
            // turns it about 22.
            rollVector = (rollVector + toTarget * targetAcc * Time::StepLength()).Normalized();
            Move(rollVector);
            spinAudio.Sustain(parent->Object());
        }
        void OnExit() override {
            SkillState::OnExit();
            SetStriking(false);
            spinAudio.Stop();
        }

    private:
        void SetStriking(bool status) const { parent->attack->collider->SetEnabled(status); }
        void Move(Vec2 vector) const {
            parent->movement->moveVector = vector;
            parent->movement->MoveToMoveVector();
        }
        void KickUpDust() {
            if (dustTimer.Running()) return;
            dustTimer.Begin(0.08f);
            PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(1, Geometry::GetRotationAngle(-rollVector), 5, 2.5f,
                                                                  -1, parent->Position());
        }
        // Also re-arms the hit box, which the next step switches on again.
        void Retarget() {
            retargetTimer.Begin(0.9f);
            // Losing the target ends the roll. The hit box need not be switched off here, as
            // OnExit does that.
            if (!parent->UpdateTargetInfo()) return fsm->ChangeState(fsm->defaultStateName);
            targetTrans = parent->closestTargetInfo().gameObject;
            SetStriking(false);
        }
        void OnTargetHit(Entity* struck) {
            // Destructible things do not stop the roll, and only the first entity that counts sets
            // off the recoil.
            if (run->targetHit || !struck || IsDestructible(*struck)) return;
            run->targetHit = true;
            hitTimer.Begin(1);
            SetStriking(false);
            // The last push of the run, since FixedUpdate does nothing once targetHit is set. A
            // roll along (1, 0) is thrown back by (-2, 0).
            Move(rollVector * -2);
            PlayDirectional(parent->anim, "Recoil");
            spinAudio.Stop();
            Sounds::PlayAudioWithDistance("BlobAttack", parent->Position());
        }

        // It looks for its target again, and kicks up dust, no oftener than this, also from one roll to the next.
        StateTimer retargetTimer{*this, StateTimer::AcrossRuns{}}, dustTimer{*this, StateTimer::AcrossRuns{}};
        StateTimer hitTimer{*this};  // The recoil from a hit.
        Ref<SceneObject> targetTrans;
        Vec2 rollVector;
        float targetAcc = 4;
        SoundLoop spinAudio{"BlobSpin"};
        // What each run of it begins without.
        struct Run {
            bool targetHit = false;
            bool rollStarted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        AddReactionStates();
        AddState<BlobIdleState>("Idle").multiAnimIdle = true;
        AddState<BlobDeadState>("Dead");
        // The roll goes under the name that a plain blob gives its hop, so it stands in the hop's
        // place.
        AddSkill<BlobRollState>("Attack", {.maxRadius = alertRadius, .autoRegister = false});
    }

public:
    // Left empty so that a call to scatter the cooldowns changes nothing for the roller.
    void RandomizeExtraSkillCDs(float, float) override {}
    void Start() override {
        Blob::Start();
        // One modifier serves both the clips and the movement, so that the two quicken together. A
        // difficulty value of 2 gives it an amount of 0.5.
        const NumVarStatMod speedupMod{"DiffSpeedUp", 0.25f * DifficultyValue(), 5, VarStatModType::Multiplicative};
        animSpeedHandler->Modify(speedupMod, true);
        movement->moveSpeedStat.AddMod(speedupMod);
    }
};

// A tall blob that spits a volley of small ones at a marked spot.
class BlobSpitter : public Enemy {
    class BlobSpitState : public SkillState {
    public:
        using SkillState::SkillState;

        void SetVars() override { usePowerUpEffect = useTargetHurtBox = false; }
        void OnEnter() override {
            SkillState::OnEnter();
            PlayDirectional(parent->anim, "Charging");
            parent->movement->EndMovement();
            BeginWindup();
            exitTime = 1.5f * StdExitTime();
            const TargetInfo& target = parent->closestTargetInfo();
            // The mark is set once, on entry, and does not follow the target, which can walk out
            // of it. Without a target the spitter marks its own position.
            targetPosition = target ? target.position : parent->Position();
            castingCircle = CastingCirclePool::Spawn("Spin", targetPosition,
                                                     {.parentObj = parent->Object(),
                                                      .trackParent = false,
                                                      .unitSizeX = 1.5f * scatterRadius,
                                                      .color = CastingCircle::enemyColor});
        }
        // Needs to be called repeatedly: the first call starts the ticks, each ready tick spits
        // one blob, and only when the ticks are done does the base class get to finish the skill.
        void ExecuteSkill() override {
            if (!std::exchange(run->shotStarted, true)) {
                const float difficulty = Math::Clamp01(currentDiffValue);
                // The gap between shots shrinks from 0.15 seconds at a difficulty of 0 to 0.1 at
                // 1.
                shotTimer.BeginTicks(SpitCount(), 0.15f - 0.05f * difficulty);
                PlayDirectional(parent->anim, "Attack");
                HideCircle();
            }
            const StopwatchState tick = shotTimer.Tick();
            if (tick == StopwatchState::Ready) Spit();
            if (tick != StopwatchState::Done) return;
            PlayDirectional(parent->anim, "Charging");
            SkillState::ExecuteSkill();
        }
        void ExitTransition() override { fsm->ChangeState(fsm->defaultStateName); }
        // A guest's copy, a moment behind, spits as it leaves what the host's spitter spat and it has not yet.
        void OnExit() override {
            // Two limits hold here: what is owed, and the full count of a volley. With 3 of 5 spat
            // and 4 owed, only 2 more follow.
            for (int owed = VolleysOwed(); owed > 0 && volleys < SpitCount(); --owed) Spit();
            SkillState::OnExit();
            // The circle is normally gone by the first shot; this covers a windup that was broken
            // off.
            HideCircle();
        }

    private:
        static constexpr float scatterRadius = 0.75f;
        static constexpr Vec2 shootOffset{0.3125f, 1.6875f};

        // The cast drops the fraction: a difficulty of 0.4 gives 5.8 and so 5 blobs, 0.5 gives 6
        // and 1 gives 7.
        int SpitCount() const { return static_cast<int>(5 + 2 * Math::Clamp01(currentDiffValue)); }
        void HideCircle() { CastingCirclePool::Release(castingCircle, parent->Object()); }
        void Spit() {
            CountVolley();
            // The offset leans right, so the two sides are not mirrored: facing right the mouth is
            // 0.5625 from the centre, facing left 0.0625.
            const Vec2 side(parent->isFacingRight ? 0.25f : -0.25f, 0);
            const Vec2 shootPos = parent->Position() + shootOffset + side;
            // It flies from the floor below the mouth, with its sprite at the mouth's height.
            const auto blob =
                MakeOwnHazard<ThrownMiniBlob>(ThrownMiniBlob::Template(), Vec2(shootPos.x, parent->Position().y));
            Arm(blob->attack);
            blob->ForceNewHeights(1.66f, 0);
            // Each shot lands at its own random point, up to 0.75 from the mark.
            blob->ThrowToTargetVector(targetPosition + parent->Draws().InsideUnitCircle() * scatterRadius);
            EmitEffect("BlobEffect", {2, shootPos});
            Sounds::PlayAudioWithDistance("BlobAttack", parent->Position());
        }

        Vec2 targetPosition;
        Ref<CastingCircle> castingCircle;
        StateTimer shotTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool shotStarted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitComponents() override {
        Enemy::InitComponents();
        TakeSlimeFigure(*this);
    }
    void InitAudio() override {
        GiveBlobVoice(*this);
        minPitch = 1.25f;
        maxPitch = 1.5f;
    }
    void InitFSM() override {
        AddReactionStates();
        AddState<IdleState>("Idle");
        AddState<ChaseState>("Chase");
        AddSkill<BlobSpitState>("NeutralBlobSpit", {.maxRadius = 8});
    }
};

REGISTER_ENEMY(Blob);
// No class bears this name: SpawnBlob copies it as a Blob.
REGISTER_ENEMY_KEY(BlobMini);
REGISTER_ENEMY(BlobRoller);
REGISTER_ENEMY(BlobSpitter);
