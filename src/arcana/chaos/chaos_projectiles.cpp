// The chaos arcana that throw or fire chaos from the caster: the held ball, the beam orbs, the erasers, the flung
// swords, the mortal coil and the cluster.

#include "arcana/bases/projectile_states.h"
#include "areaeffects/chaos/chaos_beam.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/chaos/mortal_coil.h"
#include "attacks/projectiles/chaos/chaos_ball.h"
#include "attacks/projectiles/chaos/chaos_eraser.h"
#include "attacks/projectiles/chaos/chaos_sword.h"
#include "attacks/thrown/chaos_cluster.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/emitters.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/hud/world_bars.h"

// Runs six player states that send chaos out from the caster, sharing a helper that shoves the
// caster backward. Most choose ordinary or ultimate numbers from isUltimate, copy or place their
// objects, fill in the fields and leave the objects to do the striking. The held ball and the coil
// need the state to go on watching them: the ball is charged and released through the base class's
// hooks, the coil is polled in Update until it is done. The swords are followed by a routine
// instead, which goes on after the cast.
class BoolVarStatMod;
class FSM;
class Projectile;

namespace {
// The caster is pushed back against the aim.
void Recoil(Player& player, Vec2 aim, float speed) {
    // moveVector has to be set first, as MoveToMoveVector is given only the speed. It is left
    // pointing backward afterwards.
    player.movement->moveVector = -aim;
    player.movement->MoveToMoveVector(speed);
}
}  // namespace

// A ball of chaos held in front of the caster that gathers orbiting balls while the button is held, from five to
// twenty, and then sprays needles until it is let go or goes by itself. A full ball leaves a pillar of chaos where it
// ends. The ultimate looses a full ball at once and a small one a moment later.
class UseChaosBall : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "UseChaosBall";
    static constexpr int maxSubProjCount = 20;
    SKILL_LEVELS(Level, ball, orbiter, pillar, needle);

    UseChaosBall(std::string id, FSM* fsm, Player* player) : ProjectileChargeAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        projectileTemplate = ChaosBall::Template();
        recenterOnRelease = false;
        chargeTime = 0.1f;
        // Five charges of three balls take the starting five to 5 + 5 * 3 = 20, which is
        // maxSubProjCount. Change these numbers together, or a full charge will no longer mean a
        // full ball.
        maxCharge = 5;
        minCharge = 0;
        lowerChargeTimeOnEmpower = false;
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->PBAoEAnimStr(); }
    Vec2 HoldPosition() const override { return parent->AttackOrigin() + inputVector * 1.15f; }

    // For an ordinary cast ultFired starts true, as if the first ball were already gone, so
    // ExecuteSkill goes straight to the normal release. It is set before the base entry because
    // CreateHoldProjectile reads it; fullyCharged is set after, so that the base entry cannot
    // overwrite it.
    void OnEnter() override {
        useCastBar = ultFired = !isUltimate;
        ProjectileChargeAttackState::OnEnter();
        if (isUltimate) fullyCharged = true;
    }

    Ref<Projectile> CreateHoldProjectile() override {
        ProjectileChargeAttackState::CreateHoldProjectile();
        currentChaosBall = currentProjectile.As<ChaosBall>();
        if (!currentChaosBall) return currentProjectile;
        // Only the first ball of an ultimate starts full; its second ball, like an ordinary one,
        // starts with five.
        currentChaosBall->subProjCount = isUltimate && !ultFired ? maxSubProjCount : 5;
        currentChaosBall->orbitRadius = 1.75f;
        currentChaosBall->orbitSpeed = 2.5f;
        // The ball strikes nothing while it is held; FireMainProj turns the colliders on.
        currentChaosBall->EnableColliders(false);
        currentChaosBall->mainScale = 1;
        return currentProjectile;
    }

    // The count goes 5, 8, 11, 14, 17, 20 and then stops growing.
    void AddProjectileCharge() override {
        if (currentChaosBall && currentChaosBall->subProjCount < maxSubProjCount) currentChaosBall->AddSubProjectile(3);
    }

    // Once an ordinary ball is full, this waits half a second, swaps the cast bar for a new one of
    // 0.75 seconds, and at its end forces the release: at most 1.25 seconds from full charge.
    // Needles fly through both stretches. An ultimate skips the timing.
    void PlayChargeEffects() override {
        if (fullyCharged && !isUltimate) {
            if (!run->delayCompleted) {
                // A stopwatch is not running both before it starts and after it ends, so the flags
                // in Run tell the two apart; exchange makes sure that it is started only once.
                if (!std::exchange(run->delayStarted, true)) delayStopwatch.SetIsRunning(true);
                if (!delayStopwatch.IsRunning()) {
                    run->delayCompleted = true;
                    if (parent->hud->castBar) parent->hud->castBar->ForceQuitCasting();
                }
            }
            if (run->delayCompleted) {
                if (!std::exchange(run->chargedStarted, true)) {
                    chargedStopwatch.SetIsRunning(true);
                    StartCastBar(chargedStopwatch.ID(), false);
                }
                // Acts as if the button had been let go, so the base class's normal release path
                // does the rest.
                if (!chargedStopwatch.IsRunning()) cast->holdReleased = true;
            }
        }
        if (fullyCharged) {
            Rng& rng = CastDraws();
            // One needle for each third of the circle. The twelve directions are 30 degrees apart,
            // and the random step is added to 0, 4 or 8, which keeps the three from bunching on
            // one side.
            for (int third = 0; third < 3; third++)
                FireSubProj(Geometry::GetCirclePositionVector(12, third * 4 + rng.Range(0, 4)));
        }
        // Holds the sound to one every 0.2 seconds, however often this is called.
        if (!audioStopwatch.IsRunning()) {
            audioStopwatch.SetIsRunning(true);
            Sounds::PlayAt("ChaosWarp", parent->AttackOrigin());
        }
    }

    // Kept in subCB so that currentChaosBall goes on pointing at the held ball. A needle starts
    // 0.75 units from the centre of that ball and, at speed 20 for half a second, can cover about
    // 10 units.
    void FireSubProj(Vec2 vector) {
        subCB = CreateProjectile(ChaosBall::Template(), {}, {}, nullptr, false).As<ChaosBall>();
        if (!subCB) return;
        subCB->attackBox->SetAttackInfo(parent->skillCategory, skillID, Level::needle, isUltimate);
        subCB->isMain = false;
        subCB->flyTime = 0.5f;
        subCB->moveVector = vector;
        subCB->SetPosition(HoldPosition() + vector * 0.75f);
        subCB->pointTowardMoveVector = true;
        subCB->moveSpeed = 20;
        subCB->attackBox->knockbackOverwriteVector = vector;
        if (subCB->anim) subCB->anim->Play("Needle", 0);
        subCB->isNeedle = true;
    }

    // An ultimate passes through here twice. The first call fires the full ball, puts a small one
    // in its place and starts a quarter second timer, without reaching the base ExecuteSkill;
    // later calls wait for the timer and then release the small ball as an ordinary cast does.
    void ExecuteSkill() override {
        if (ultFired) {
            if (ultTimer.Running()) return;
            // The held ball is remembered across the base call and put back, so FireMainProj sets
            // up the ball that was in hand whatever the base call does to the member.
            const Ref<ChaosBall> held = currentChaosBall;
            ProjectileChargeAttackState::ExecuteSkill();
            currentChaosBall = held;
            FireMainProj(false);
            PlayAnim(parent->BackhandAnimStr(), animExecTime);
            return;
        }
        // Must come before CreateHoldProjectile, which would otherwise make a second full ball.
        ultFired = true;
        PlayAnim(parent->ForehandAnimStr(), animExecTime);
        FireMainProj(true);
        CreateHoldProjectile();
        ultTimer.Begin(0.25f);
    }

    // Readies the held ball for flight, and launches it itself only when isPrimary is set; the
    // other path has already been through the base ExecuteSkill. The recoil and the sound come
    // even if the ball is gone.
    void FireMainProj(bool isPrimary) {
        if (currentChaosBall) {
            currentChaosBall->moveSpeed = 20;
            // A fuller ball gets a longer limit: 1 second with twenty balls, 0.25 with five.
            currentChaosBall->maxHomingDelay = static_cast<float>(currentChaosBall->subProjCount) * 0.05f;
            currentChaosBall->EnableColliders(true);
            currentChaosBall->SetSubProjOrbitVars(16, 1);
            // Both balls of an ultimate leave a pillar, even the small one; an ordinary ball must
            // have reached twenty.
            currentChaosBall->spawnChaosPillar = isUltimate || currentChaosBall->subProjCount >= maxSubProjCount;
            if (isPrimary) FireProjectile(currentChaosBall, inputVector, true, 0, 0, fireAudioID);
        }
        Recoil(*parent, inputVector, 10);
        Sounds::PlayAt("ChaosFormLong", parent->Position());
    }

    // skillExecuted is tested and not ultFired, which is already true for an ordinary cast, so an
    // ordinary ball whose hold is broken off is cleared as well.
    void OnExit() override {
        // The unfired second ball of an ultimate goes too.
        if (!cast->skillExecuted && currentChaosBall) currentChaosBall->ResetProjectile();
        ProjectileChargeAttackState::OnExit();
    }

private:
    Ref<ChaosBall> currentChaosBall, subCB;
    StateTimer ultTimer{*this};
    bool ultFired = false;
    Stopwatch audioStopwatch{0.2f}, delayStopwatch{0.5f}, chargedStopwatch{0.75f};
    struct Run {
        bool delayStarted = false, delayCompleted = false, chargedStarted = false;  // Once fully charged.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseChaosBall);

// Opens a rift in front of the caster that fires a ray of chaos a moment later. The ultimate spends both charges,
// and six more rifts open in a V behind the caster, their rays wavering about the aim.
class UseChaosBeam : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseChaosBeam";
    SKILL_LEVELS(Level, beam, lastTicks);

    UseChaosBeam(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.7f, 0.8f, 1);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void OnEnter() override {
        SkillState::OnEnter();
        Recoil(*parent, inputVector, 10);
        spawnPosition = parent->AttackOrigin();
        CreateChaosBeamOrb(spawnPosition, inputVector, true);
        if (!isUltimate) return;
        StartCooldownTimer(99, true);
        perpendVec = Geometry::GetPerpendicular(inputVector, true);
        // The arms lean back from the perpendicular by about 20 degrees. With aim (1, 0) and
        // perpendVec (0, 1), leftVector is about (-0.53, -1.40), so the three rifts on that side
        // lie 1.5, 3 and 4.5 units out, the last near (-1.58, -4.21).
        leftVector = (perpendVec + inputVector * 0.375f).Normalized() * -1.5f;
        rightVector = (inputVector * 0.375f - perpendVec).Normalized() * -1.5f;
        for (int i = 1; i <= 3; i++) {
            CreateChaosBeamOrb(spawnPosition + leftVector * static_cast<float>(i), inputVector, false);
            CreateChaosBeamOrb(spawnPosition + rightVector * static_cast<float>(i), inputVector, false);
        }
    }

    void CreateChaosBeamOrb(Vec2 position, Vec2 vector, bool ignoreAcc) {
        // CheckCircle is true where there is room. A rift that would open inside an upper wall is
        // left out, the middle one included, and the others still open.
        if (!SpaceQueries::CheckCircle(position, 0.125f, ChaosCollisions::layerUpperWall)) return;
        currentChaosBeamOrb = Place<ChaosBeamOrb>(position);
        if (!currentChaosBeamOrb) return;
        currentChaosBeamOrb->hideTargetLine = true;
        currentChaosBeamOrb->targetTime = 0.3125f;
        currentChaosBeamOrb->SetSkillInfo(parent->skillCategory, skillID, Level::beam, isUltimate);
        // An ordinary cast makes a single rift, which follows the aim exactly; ignoreAcc matters
        // only below, where it marks the middle rift of an ultimate.
        if (!isUltimate) {
            currentChaosBeamOrb->maxHitCount = 6;
            currentChaosBeamOrb->attackDuration = 0.5f;
            currentChaosBeamOrb->hitInterval = 0.08f;
            currentChaosBeamOrb->targetVector = vector;
            return;
        }
        Rng& rng = CastDraws();
        // Shared by all seven ultimate rifts. Duration and maxHitCount are set apart from it: the
        // middle rift's 2 seconds hold 32 intervals, against a maxHitCount of 21.
        currentChaosBeamOrb->hitInterval = 0.0625f;
        if (ignoreAcc) {
            currentChaosBeamOrb->maxHitCount = 21;
            currentChaosBeamOrb->attackDuration = 2;
            currentChaosBeamOrb->beamWidth = 2.5f;
            currentChaosBeamOrb->targetVector = vector;
            return;
        }
        currentChaosBeamOrb->maxHitCount = 11;
        // Drawn anew for each side rift, so the six do not end together or share one width.
        currentChaosBeamOrb->attackDuration = rng.Range(1.5f, 2.5f);
        currentChaosBeamOrb->beamWidth = rng.Range(1.0f, 1.5f);
        const float s = rng.Range(0.0625f, 0.125f) * (rng.Value() < 0.5f ? -1.0f : 1.0f);
        // A small push in a random direction, then back to unit length. With a push of at most
        // 0.125 the ray strays no more than about 7 degrees from the aim.
        currentChaosBeamOrb->targetVector = (vector + rng.Direction() * s).Normalized();
    }

private:
    Ref<ChaosBeamOrb> currentChaosBeamOrb;
    Vec2 spawnPosition, perpendVec, leftVector, rightVector;
};

REGISTER_ARCANA(UseChaosBeam);

// Fires a rift of chaos that erases the first foe it meets and runs on through the line behind it; bosses and the
// like are held and struck instead. The ultimate fires seven side by side.
class UseChaosEraser : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseChaosEraser";
    SKILL_LEVELS(Level, rift, erase);

    UseChaosEraser(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return parent->BackhandAnimStr(); }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        Recoil(*parent, inputVector, 20);
        spawnPos = parent->AttackOrigin() + inputVector * 0.5f;
        CreateChaosEraser(spawnPos);
        if (!isUltimate) return;
        // Spacing between neighbours. Three on each side of the middle rift put the outer ones
        // 3.75 units off, 7.5 from end to end, and all seven fly parallel to the aim.
        perpendVec = Geometry::GetPerpendicular(inputVector, true) * 1.25f;
        for (int i = 1; i <= 3; i++) {
            CreateChaosEraser(spawnPos + perpendVec * static_cast<float>(i));
            CreateChaosEraser(spawnPos - perpendVec * static_cast<float>(i));
        }
    }

    void CreateChaosEraser(Vec2 position) {
        // A rift that could not be made is dropped without stopping the rest of the row.
        const auto rift = CreateProjectile(ChaosEraser::Template(), position);
        if (rift) FireProjectile(rift, inputVector, true);
    }

private:
    Vec2 spawnPos, perpendVec;
};

REGISTER_ARCANA(UseChaosEraser);

// Flings a fan of three chaos swords that stick into what they strike and burst into swords from the floor. Holding
// the button while the prompt shows sets the stuck ones off at once, one after another. The ultimate flings seven.
class UseChaosSwordSummon : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseChaosSwordSummon";
    // Must hold the largest fan, 2 * 3 + 1 swords, because ExecuteSkill indexes the array without
    // a bounds check.
    static constexpr int MaxSwords = 7;
    static constexpr float waitForFlyTime = 0.375f;
    SKILL_LEVELS(Level, sword, strike, strikeAgain, ultimateStrike);

    UseChaosSwordSummon(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        spawnPosition = parent->AttackOrigin();
        // Swords on each side of the middle one, not the total: 1 gives three swords and 3 gives
        // seven.
        spawnCount = isUltimate ? 3 : 1;
        ChaosBurst::Spawn(spawnPosition, isUltimate ? 4 : 2);
        Sounds::PlayAt("ChaosWarble", spawnPosition, 1.1f);
        Sounds::PlayAt("QuickSwing", spawnPosition);
        ShakeCamera(0.2f);
        // Empties the slots left from the last cast. After an ultimate, an ordinary cast fills
        // only the first three, and the other four must not still point at old swords.
        swordArr = {};
        // Steps of a 32nd of a circle, 11.25 degrees: an ordinary fan reaches that far to each
        // side and an ultimate 33.75. Adding spawnCount shifts p from -3..3 to the indices 0..6.
        for (int p = -spawnCount; p <= spawnCount; p++)
            swordArr[p + spawnCount] =
                CreateChaosSword(spawnPosition, Geometry::GetRotatedCircleVector(32, p, inputVector));
        // The array is passed by value, so the routine keeps its own swords when a new cast
        // refills swordArr.
        StartRoutine(HandleDetonation(swordArr, skillSlot));
    }

    Ref<ChaosSwordProjectile> CreateChaosSword(Vec2 position, Vec2 vector) {
        // Each sword starts one unit out along its own direction, already turned to face it.
        currentChaosSwordProjectile = CreateProjectile(ChaosSwordProjectile::Template(), position + vector,
                                                       Geometry::GetRotationQuaternion(vector))
                                          .As<ChaosSwordProjectile>();
        if (!currentChaosSwordProjectile) return nullptr;
        currentChaosSwordProjectile->isUltimate = isUltimate;
        if (currentChaosSwordProjectile->attackBox->atkInfo)
            AttackInfo::SetHurtTargets(*currentChaosSwordProjectile->attackBox->atkInfo->targetNames);
        FireProjectile(currentChaosSwordProjectile, vector, true);
        return currentChaosSwordProjectile;
    }

    // Outlives the cast: offers to set off the swords that stuck, for a moment.
    Routine HandleDetonation(std::array<Ref<ChaosSwordProjectile>, MaxSwords> swords, int slot) {
        // Gives the swords time to reach something. If none has stuck by now, no prompt is shown
        // and this cast cannot be set off by hand.
        co_await Seconds(waitForFlyTime);
        const auto stuck = [&](const Ref<ChaosSwordProjectile>& sword) { return sword && sword->targetHit; };
        if (std::ranges::none_of(swords, stuck)) co_return;
        const std::string slotName = "Slot" + std::to_string(slot);
        const int promptID = TimerService::Begin(1.75f);
        const Ref<OverheadPrompt> prompt = parent->overheadPrompt;
        if (prompt) prompt->DisplayPrompt(slotName, true);
        bool detonate = false;
        while (!TimerService::Check(promptID)) {
            // Tested before the first wait, so a button still held down from the cast sets the
            // swords off as soon as the prompt would appear.
            if (IsButtonHeld()) {
                detonate = true;
                // Ends the 1.75 second timer early, since nothing will check it again.
                TimerService::Stop(promptID);
                break;
            }
            co_await NextFrame();
        }
        if (prompt) prompt->HidePrompt();
        if (!detonate) co_return;
        for (int i = 0; i < MaxSwords; i++) {
            const Ref<ChaosSwordProjectile> sword = std::exchange(swords[i], nullptr);
            // Tested again for each sword, because one may have stuck or vanished while the prompt
            // was up.
            if (!stuck(sword)) continue;
            // The delay goes by place in the fan, not by the number stuck: if only swords 0 and 2
            // hold, they go off at 0 and 0.25 seconds. A full fan of seven takes 0.75.
            sword->flyTime = static_cast<float>(i) * 0.125f;
            sword->RefreshFlightTime(false);
        }
    }

private:
    std::array<Ref<ChaosSwordProjectile>, MaxSwords> swordArr;
    Ref<ChaosSwordProjectile> currentChaosSwordProjectile;
    Vec2 spawnPosition;
    int spawnCount = 1;
};

REGISTER_ARCANA(UseChaosSwordSummon);

// Throws a tether of chaos along the aim to the first wall and pulls back whatever its coil catches. The ultimate
// throws three, farther, and raises a storm of chaos round the caster as the first comes home.
class UseMortalCoil : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseMortalCoil";
    static constexpr int MaxCoils = 3;
    SKILL_LEVELS(Level, line, coil, storm, stormLast);

    UseMortalCoil(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // Executes at once and only then reads the aim, which InitMortalCoil needs. Collisions with
    // foes and floor stay off until OnExit turns them back on.
    void OnEnter() override {
        BaseOnEnter();
        ExecuteSkill();
        inputVector = GetInputVector(true, true, true);
        parent->ToggleEnemyFloorCollisions(false);
        InitMortalCoil();
    }

    void InitMortalCoil() {
        currentPosition = parent->AttackOrigin();
        mcIndexCount = isUltimate ? 3 : 1;
        for (int i = 0; i < mcIndexCount; i++) {
            currentMortalCoil = Spawning::MakeCopy<MortalCoil>(MortalCoil::Template(), parent->attackOriginTrans.Get(),
                                                               currentPosition);
            if (!currentMortalCoil) continue;
            // The three coils go 15 degrees to one side, straight along the aim, and 15 degrees to
            // the other. An ordinary cast has the one straight coil.
            const Vec2 vector = isUltimate ? Geometry::GetRotatedCircleVector(24, i - 1, inputVector) : inputVector;
            currentMortalCoil->Initialize(currentPosition.x, currentPosition.y, 0, vector.x, vector.y,
                                          parent->skillCategory, skillID, isUltimate, parent->attackOriginTrans.Get(),
                                          isUltimate ? 14.0f : 8.0f);
            currentMortalCoil->delayStopwatchTime = 0.125f;
            mcArray[i] = currentMortalCoil;
        }
    }

    // The first coil still there leads: Update takes its timing from this one alone, and from the
    // next in the array should it vanish.
    Ref<MortalCoil> GetActiveMC() const {
        for (int i = 0; i < mcIndexCount; i++)
            if (mcArray[i]) return mcArray[i];
        return nullptr;
    }

    // Follows the lead coil through throw and return, and leaves once it is complete and both of
    // its stopwatches have stopped. With no coil at all it leaves at once, so a failed copy cannot
    // trap the caster here.
    void Update() override {
        const Ref<MortalCoil> coil = GetActiveMC();
        if (!coil) {
            ExitToSkillOrRunOrIdle();
            return;
        }
        if (!coil->attackStarted) PlayAnim(parent->ForehandAnimStr(), animStartTime);
        // exchange runs only when the coil's flag is set, so each animation is started once. The
        // second guard also keeps the storm from being raised on every update.
        if (coil->attackStarted && !std::exchange(run->atkAnimPlayed, true))
            PlayAnim(parent->ForehandAnimStr(), animExecTime);
        if (coil->attackComplete && !std::exchange(run->retAnimPlayed, true)) {
            PlayAnim(parent->BackhandAnimStr(), animExecTime);
            if (isUltimate) CreateChaosStorm();
        }
        // Comes before the checks for the end, so a dash can break off the skill at any stage;
        // OnExit then destroys the coils.
        if (CancelToDash()) return;
        if (!coil->attackComplete || coil->delayStopwatch.IsRunning() || coil->returnStopwatch.IsRunning()) return;
        ExitToSkillOrRunOrIdle();
    }

    // Placed where the caster's attack origin is at that moment. OnExit does not touch it, so it
    // is not cut off along with the coils.
    void CreateChaosStorm() {
        currentChaosCircle = Place<ChaosCircle>(parent->AttackOrigin());
        if (!currentChaosCircle) return;
        currentChaosCircle->attack->SetAttackInfo(parent->skillCategory, skillID, Level::storm, isUltimate);
        currentChaosCircle->finalAttackLevel = Level::stormLast;
        currentChaosCircle->attackDuration = 1.5f;
        currentChaosCircle->hitInterval = 0.1f;
        currentChaosCircle->maxHitCount = 11;
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        // Goes through the whole array whatever the count, and empties each slot before destroying
        // its coil, so the next cast starts with no leftovers for GetActiveMC to find.
        for (Ref<MortalCoil>& coil : mcArray)
            if (const Ref<MortalCoil> held = std::exchange(coil, nullptr)) held->Object().Destroy();
    }

private:
    int mcIndexCount = 1;
    std::array<Ref<MortalCoil>, MaxCoils> mcArray;
    Ref<MortalCoil> currentMortalCoil;
    Ref<ChaosCircle> currentChaosCircle;
    Vec2 currentPosition;
    struct Run {
        bool atkAnimPlayed = false, retAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseMortalCoil);

// Lobs a knot of chaos that slams down and scatters a ring of small knots, each raising a pillar of chaos. The
// ultimate's slams three times over.
class UseChaosCluster : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseChaosCluster";
    SKILL_LEVELS(Level, pillar, lastStrike);

    UseChaosCluster(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0, 0.2f, 0.25f, 0.45f, 0.75f, 1);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // The knot starts a quarter unit ahead of the caster and is thrown at a point 7 units along
    // the aim; that point is not tested against walls here.
    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        spawnPosition = parent->Position();
        currentChaosCluster = MakeCopy<ChaosCluster>(ChaosCluster::Template(), spawnPosition + inputVector * 0.25f, {},
                                                     parent->playerObjTrans.Get());
        if (!currentChaosCluster) return;
        currentChaosCluster->SetSkillInfo(parent->skillCategory, skillID, Level::pillar, isUltimate);
        currentChaosCluster->ThrowToTargetVector(spawnPosition + inputVector * 7);
        // Set only for an ultimate; an ordinary knot keeps the count its template came with.
        if (isUltimate) currentChaosCluster->cascadeCount = 3;
    }

private:
    Vec2 spawnPosition;
    Ref<ChaosCluster> currentChaosCluster;
};

REGISTER_ARCANA(UseChaosCluster);
