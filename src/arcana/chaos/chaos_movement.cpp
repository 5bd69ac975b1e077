// The chaos arcana that move their caster or open a way: the drop, the lunge and the void shift.

#include "arcana/bases/projectile_states.h"
#include "areaeffects/chaos/chaos_clones.h"
#include "areaeffects/chaos/void_shift.h"
#include "attacks/projectiles/chaos/chaos_lunge.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/routine.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sprite_trail.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"

// Runs three player states that copy chaos objects from templates, fill in their fields and let
// them act, two of them also moving the caster step by step in FixedUpdate. Each OnEnter settles
// the aim and flags first, because the spawning methods read them from members instead of taking
// them all as arguments. A copy that cannot be made is skipped and the cast goes on without it.
// The drop and the lunge keep their progress in a Run struct, while the void shift holds its
// portals in an array beyond the cast, so that the next cast can set them off.
class FSM;

// The caster vanishes into chaos and crosses to a spot ahead while a double of it drops there, slamming chaos down
// and falling into a pillar; the caster then reappears on the spot, slamming. The ultimate calls four more doubles
// round the spot, which loose chaos waves at it before they drop.
class UseChaosDrop : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseChaosDrop";
    SKILL_LEVELS(Level, drop, wave, pillar, lastPillar);

    UseChaosDrop(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = isProjectileSkill = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0, 0.2f, 0.35f, 0.6f, 0.8f, 1);
    }

    // Left empty so that no call through it can change empoweredStat, which the constructor sets
    // to true; the other states here do the same.
    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // The skill executes on entry, with no wait for an animation time. Aim, range, landing spot
    // and doubles then follow in that order, since each is worked out from the one before.
    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        ToggleObjects(false);
        inputVector = GetInputVector(true, true, false);
        jumpRange = 5;
        // With mouse aim, a squared distance under 5, about 2.2 units, counts as aiming at the
        // caster itself.
        const bool nearMouse =
            parent->inputDevice && parent->inputDevice->IsMouseAim() && parent->inputDevice->GetSqMouseDist() < 5;
        if (inputVector == Vec2::Zero || nearMouse) {
            // The range is 0 here, but a direction is still needed: the double attacks along it
            // and the ultimate's ring is turned from it. A zero vector would put all four extra
            // doubles on dropPos, hence the fall back to Up.
            inputVector = CastDraws().InsideUnitCircle().Normalized();
            if (inputVector == Vec2::Zero) inputVector = Vec2::Up;
            jumpRange = 0;
        }
        startPosition = parent->Position();
        dropPos = SpaceQueries::GetSafeLinecastVector(startPosition, inputVector, jumpRange,
                                                      ChaosCollisions::layerAllWallAndObst);
        CreateDropClone(startPosition, dropPos, inputVector, true, false);
        if (isUltimate) {
            for (int k = 0; k < 4; k++) {
                // Quarter turns of the aim. With dropPos (0, 0) and aim (1, 0), k = 0 gives ultVec
                // (1.75, 0): the double appears at (3.5, 0), lands on (1.75, 0) and attacks along
                // (-1.75, 0), back toward the centre.
                ultVec = Geometry::GetRotatedCircleVector(4, k, inputVector) * 1.75f;
                ultPos = dropPos + ultVec * 2;
                // CheckCircle is true where there is room, so a double whose starting spot
                // overlaps a wall is the one forced to drop.
                ultDrop = !SpaceQueries::CheckCircle(ultPos, 0.25f, ChaosCollisions::layerAllWall);
                CreateDropClone(ultPos, dropPos + ultVec, -ultVec, ultDrop, true);
            }
        }
        moveStopwatch.SetIsRunning(true);
        Sounds::PlayAt("ChaosBeamStart", startPosition);
        ShakeCamera(0.3f);
    }

    // Carries the hidden caster to dropPos in an eighth of a second, then starts the 0.7 second
    // wait that Update watches. With both, the caster is out of sight for about 0.825 seconds.
    void FixedUpdate() override {
        SkillState::FixedUpdate();
        if (run->moveCompleted) return;
        moveLerpValue = moveStopwatch.TimePercentage();
        parent->rigidbody2D->MoveTo(Lerp(startPosition, dropPos, std::clamp(moveLerpValue, 0.0f, 1.0f)));
        if (moveLerpValue < 1) return;
        run->moveCompleted = true;
        parent->SetPosition(dropPos);
        // Cleared only on landing. Together with moveCompleted it tells Update that the wait is on
        // and the slam has not been played.
        run->delayCompleted = false;
        landTimer.Begin(0.7f);
    }

    // Does nothing during the crossing or the wait. When landTimer runs out it plays the slam and
    // shows the caster once, then asks to leave on that update and on each later one until the
    // state ends.
    void Update() override {
        if (!run->moveCompleted) return;
        if (!run->delayCompleted) {
            if (landTimer.Running()) return;
            run->delayCompleted = true;
            PlayAnim(parent->GSlamAnimStr(), animExecTime);
            ToggleVisuals(true);
        }
        ExitToSkillOrRunOrIdle();
    }

    void ToggleObjects(bool status) override {
        BaseJumpState::ToggleObjects(status);
        ToggleVisuals(status);
    }

    // Kept apart from ToggleObjects so that Update can show the caster again without touching
    // whatever else BaseJumpState switched off. The trail comes back only if overdrive is ready.
    void ToggleVisuals(bool status) const {
        parent->spriteRenderer->SetEnabled(status);
        parent->shadowSprite->SetEnabled(status);
        if (parent->spriteTrail) parent->spriteTrail->Toggle(status && parent->overdriveReady);
    }

    // A double that lands on `end`: the caster's own, in its colours, or one of the ultimate's.
    void CreateDropClone(Vec2 start, Vec2 end, Vec2 vector, bool isDrop, bool isClone) {
        currentChaosDropClone = MakeCopy<ChaosDropClone>(ChaosDropClone::Template(), start);
        if (!currentChaosDropClone) return;
        currentChaosDropClone->Initialize(parent, skillID, vector, FacingDirection::Down);
        currentChaosDropClone->atkVector = vector;
        currentChaosDropClone->isUltimate = isUltimate;
        currentChaosDropClone->dropPos = end;
        // True for the caster's own double, and for an ultimate double only when its starting spot
        // is blocked.
        currentChaosDropClone->forceDrop = isDrop;
        if (!isClone) currentChaosDropClone->outfitIndex = parent->outfitColorIndex;
    }

private:
    float moveLerpValue = 0;
    Stopwatch moveStopwatch{0.125f};
    StateTimer landTimer{*this};  // How long the caster stays hidden where it lands.
    struct Run {
        bool moveCompleted = false, delayCompleted = true;
    };
    // No method here puts these flags back, so a new cast relies on Fresh to start them from their
    // defaults.
    Fresh<Run> run{*this};
    Vec2 dropPos, ultPos, ultVec;
    bool ultDrop = false;
    Ref<ChaosDropClone> currentChaosDropClone;
};

REGISTER_ARCANA(UseChaosDrop);

// A short dash of chaos that carries a blade, leaving a lingering chaos in everything it touches. It holds two
// charges and may cut itself short for the second. The ultimate spends both and calls four doubles to lunge as well.
class UseChaosLunge : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseChaosLunge";
    SKILL_LEVELS(Level, lunge, chaos, doubleLunge, doubleChaos, lastChaos);

    // dashMod carries skillID as its key, and OnExit removes it by that same key; the two must
    // stay alike or the shortened dash would outlast the skill.
    UseChaosLunge(std::string id, FSM* fsm, Player* player)
        : SkillState(std::move(id), fsm, player), dashMod(skillID, 0.125f, 10, VarStatModType::OverrideWithMods) {
        hasSignatureVariant = allowSelfTransition = isMovementSkill = isMeleeSkill = true;
        empoweredStat.Initialize(true);
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.3f, 0.2f, 0.3f, 0.45f, 0.6f, 0.7f);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void OnEnter() override {
        // An ultimate may not be cut short by a second lunge, so this is set anew for each cast
        // and not once in the constructor.
        allowSelfTransition = !isUltimate;
        SkillState::OnEnter();
        if (isUltimate) {
            StartCooldownTimer(99, true);
            CreateCloneArmy();
        }
        PlayAnim(parent->SlideAnimStr(), 0);
        parent->movement->dashVector = inputVector;
        // The duration stat and the running timer both get 0.125 seconds, so that the dash under
        // way and its stated length agree. Change the two together.
        parent->movement->dashDurationStat.AddMod(dashMod);
        parent->movement->dashTimer = 0.125f;
        parent->ToggleEnemyFloorCollisions(false);
        holdOffset = Vec3(inputVector * 0.75f, 0);
        CreateChaosLunge();
        ShakeCamera(0.25f);
    }

    // The blade is copied without a position; FixedUpdate puts it in front of the caster on each
    // step of the dash.
    void CreateChaosLunge() {
        currentChaosLunge = MakeCopy<ChaosLunge>(ChaosLunge::Template());
        if (!currentChaosLunge) return;
        currentChaosLunge->parentObject = &parent->Object();
        currentChaosLunge->parentEntity = parent;
        currentChaosLunge->SetVars(parent->skillCategory, skillID, Level::lunge, isUltimate, inputVector);
    }

    // Four doubles round the caster, each lunging three times: two behind it that lunge with the aim and cut across
    // it, and two beside it that lunge in a crossing zigzag.
    void CreateCloneArmy() {
        // Must be set before the first call of place, which measures from it.
        currentPos = parent->Position();
        const Vec2 aim = inputVector, back = -inputVector;
        // Turns the vector by steps/of of a full circle: 1 of 6 is 60 degrees, 1 of 16 is 22.5 and
        // 1 of 8 is 45. The arguments are in the opposite order to GetRotatedCircleVector's.
        const auto turned = [](int steps, int of, Vec2 vector) {
            return Geometry::GetRotatedCircleVector(of, steps, vector);
        };
        const auto place = [this](Vec2 direction, float range) {
            return SpaceQueries::GetSafeLinecastVector(currentPos, direction, range,
                                                       ChaosCollisions::layerAllWallAndObst);
        };
        const Vec2 side = Geometry::GetPerpendicular(aim, true);
        // These two start 2 units away, 60 degrees to either side of straight back, or nearer if a
        // wall is in the way. They lunge with the aim, return 22.5 degrees off straight back, and
        // lunge with the aim again.
        CreateLungeClone(place(turned(-1, 6, back), 2), {aim, turned(1, 16, back), aim});
        CreateLungeClone(place(turned(1, 6, back), 2), {aim, turned(-1, 16, back), aim});
        // These two start 2.5 units to the sides. The first and third lunges go 45 degrees to
        // opposite sides of the aim with a straight retreat between, and the two doubles mirror
        // each other so that their paths cross.
        CreateLungeClone(place(side, 2.5f), {turned(-1, 8, aim), back, turned(1, 8, aim)});
        CreateLungeClone(place(-side, 2.5f), {turned(1, 8, aim), back, turned(-1, 8, aim)});
        Sounds::PlayAt("Teleport", currentPos);
    }

    void CreateLungeClone(Vec2 position, std::vector<Vec2> directions) {
        ultimateClone = MakeCopy<ChaosLungeClone>(ChaosLungeClone::Template(), position);
        if (!ultimateClone) return;
        ultimateClone->Initialize(parent, skillID, inputVector, parent->facingDirection);
        ultimateClone->dashVecArray = std::move(directions);
    }

    // Steps the dash until DashToTarget reports its end, holding the blade 0.75 units ahead of the
    // attack origin meanwhile. The ending runs once, guarded by dashCompleted.
    void FixedUpdate() override {
        SkillState::FixedUpdate();
        if (run->dashCompleted) return;
        const bool over = parent->movement->DashToTarget();
        if (currentChaosLunge && !over) currentChaosLunge->SetPosition(parent->AttackOrigin() + holdOffset.XY());
        if (!over) return;
        run->dashCompleted = true;
        parent->movement->EndMovement();
        PlayAnim(parent->ForehandAnimStr(), animExecTime);
        parent->movement->moveVector = inputVector;
        // Caster and blade both go on along the aim at 8, so the blade does not jump away from the
        // hand when it stops being placed by hand.
        parent->movement->MoveToMoveVector(8);
        if (currentChaosLunge && currentChaosLunge->rigidbody2D)
            currentChaosLunge->rigidbody2D->SetVelocity(inputVector * 8);
    }

    // Requests to execute are ignored while the dash runs, so the skill cannot execute before the
    // blade has been let go.
    void ExecuteSkill() override {
        if (run->dashCompleted) SkillState::ExecuteSkill();
    }

    // Undoes what OnEnter changed on the player. It has to be done here and not at the end of the
    // dash, because the state can be left mid-dash for the second charge.
    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        parent->movement->dashDurationStat.RemoveMod(skillID);
    }

private:
    NumVarStatMod dashMod;
    struct Run {
        bool dashCompleted = false;
    };
    Fresh<Run> run{*this};
    Ref<ChaosLunge> currentChaosLunge;
    Vec3 holdOffset;
    Ref<ChaosLungeClone> ultimateClone;
    Vec2 currentPos;
};

REGISTER_ARCANA(UseChaosLunge);

// Throws the exit of a pair of void portals ahead while the entrance rides on the caster; two seconds later, or at
// the next cast, they open and every foe in the entrance is sent to the exit. The ultimate throws six pairs
// all round, the last raising a pillar of chaos.
class UseVoidShift : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseVoidShift";
    static constexpr int vsIndexMax = 6;
    static constexpr float vsDelayIncrement = 0.125f, openTime = 2;
    SKILL_LEVELS(Level, portal, exit);

    UseVoidShift(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = disableStartCooldown = true;
        isProjectileSkill = false;
        empoweredStat.Initialize(true);
        SetAnimTimes(0.25f, 0.2f, 0.3f, 0.5f, 0.55f, 1);
        // Added once, when the state is built, so it also reaches portals that are still out after
        // the cast that threw them has ended.
        parent->onSurvivalRoomEnterHandlers.Add(this, &UseVoidShift::CleanUpVS);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return useDetonate ? parent->PBAoEAnimStr() : parent->BackhandAnimStr(); }

    // The first portal of the last cast that is still there.
    Ref<VoidShift> ActiveVS() const {
        for (int i = 0; i < vsIndexCount; i++)
            if (vsArray[i]) return vsArray[i];
        return nullptr;
    }
    // True while a portal waits and has not been told to open. It also leaves that portal in
    // currentVoidShift as a side effect.
    bool DetonateAvailable() {
        currentVoidShift = ActiveVS();
        return currentVoidShift && !currentVoidShift->detonateQueued;
    }

    // useDetonate is settled before the base entry because OnEnterAnimStr picks its animation by
    // it. An ultimate never detonates instead of throwing: it sets off the old portals at once and
    // then throws its own, which will take over the array.
    void OnEnter() override {
        if (isUltimate) {
            vsIndexCount = vsIndexMax;
            useDetonate = false;
            DetonateVS();
        } else {
            vsIndexCount = 1;
            useDetonate = DetonateAvailable();
        }
        ProjectileAttackState::OnEnter();
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        // A recast only opens what is out. It starts no second HandleCooldown, since the one from
        // the throwing cast is watching the same portals.
        if (useDetonate) {
            EndCastBar();
            DetonateVS();
            return;
        }
        attackPosition = parent->AttackOrigin();
        StartCastBar(TimerService::Begin(openTime), false);
        EmitEffect("ChaosLightningBurst", {3, attackPosition + inputVector * 0.5f});
        Sounds::PlayAt("ChaosLightningCrackle", attackPosition);
        CreateVoidShift();
        StartRoutine(HandleCooldown());
    }

    void CreateVoidShift() {
        currentPosition = parent->Position();
        attackPosition = parent->AttackOrigin();
        for (int k = 0; k < vsIndexCount; k++) {
            currentVoidShift = MakeCopy<VoidShift>(VoidShift::Template(), currentPosition);
            if (!currentVoidShift) continue;
            if (currentVoidShift->attack)
                currentVoidShift->attack->SetAttackInfo(parent->skillCategory, skillID, Level::portal, isUltimate);
            currentVoidShift->isMain = true;
            // Each pair opens an eighth of a second after the one before: 2, 2.125 and so on up to
            // 2.625 seconds for the sixth.
            currentVoidShift->openTime = openTime + vsDelayIncrement * static_cast<float>(k);
            // Six pairs are spread over fifths of a circle, 72 degrees apart, so the sixth has
            // gone full circle and flies along the aim like the first. For a single pair, max
            // keeps the divisor at 1.
            throwVector = Geometry::GetRotatedCircleVector(std::max(vsIndexCount - 1, 1), k, inputVector);
            currentVoidShift->targetPosition = SpaceQueries::GetLinecastVector(
                currentPosition, currentPosition + throwVector * 7, ChaosCollisions::layerAllWallAndObst);
            currentVoidShift->throwStartPos = Vec3(attackPosition + throwVector * 0.5f, 0);
            // For an ordinary cast the only pair is also the last, so it gets the flag too.
            currentVoidShift->spawnChaosPillar = k == vsIndexCount - 1;
            currentVoidShift->CreateExitVS();
            if (k == 0) {
                currentVoidShift->followTrans = &parent->Object();
            } else if (vsArray[k - 1] && vsArray[k - 1]->exitVS) {
                // Chains the pairs: this entrance rides on the exit of the pair before it, hidden.
                // As each opens a little later than the last, a foe sent to one exit stands in the
                // next entrance when that opens.
                currentVoidShift->followTrans = &vsArray[k - 1]->exitVS->Object();
                if (currentVoidShift->anim) currentVoidShift->anim->Play("Hidden", 0);
            }
            vsArray[k] = currentVoidShift;
        }
    }

    // Slot 0 opens now and the rest follow at 0.125 second steps, the sixth after 0.625. Slot 0
    // stays in the array, so that its detonateQueued flag turns away a second call and ends the
    // wait in HandleCooldown.
    void DetonateVS() {
        if (!vsArray[0] || vsArray[0]->detonateQueued) return;
        vsArray[0]->Detonate();
        // Runs to vsIndexMax and not vsIndexCount: an ordinary cast has already set the count to 1
        // when it sets off the six portals of an earlier ultimate.
        for (int i = 1; i < vsIndexMax; i++) {
            if (vsArray[i]) vsArray[i]->OpenStopwatchID(TimerService::Begin(vsDelayIncrement * static_cast<float>(i)));
            vsArray[i] = nullptr;
        }
    }

    // The cooldown starts only once nothing is left to set off.
    Routine HandleCooldown() {
        while (DetonateAvailable()) co_await NextFrame();
        StartCooldownTimer(-1, true);
    }

    // Despite the name it removes nothing: entrances and exits are all moved to the given
    // position.
    void CleanUpVS(Vec3 position) {
        for (int i = 0; i < vsIndexCount; i++) {
            if (!vsArray[i]) continue;
            vsArray[i]->SetPosition(position.XY());
            if (vsArray[i]->exitVS) vsArray[i]->exitVS->SetPosition(position.XY());
        }
    }

private:
    std::array<Ref<VoidShift>, vsIndexMax> vsArray;
    Ref<VoidShift> currentVoidShift;
    int vsIndexCount = 1;
    bool useDetonate = false;
    Vec2 currentPosition, attackPosition, throwVector;
};

REGISTER_ARCANA(UseVoidShift);
