// The air arcana that keep the caster striking for a short, steered stretch while it advances.

#include "areaeffects/air/tumble_fist.h"
#include "attacks/attack_tools.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/air/wind_slash.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/light.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

// Runs timed melee casts as player states. Each cast fixes its direction and strike count as it
// begins. ExecuteSkill is then called again and again: flags in a per-cast Run make the one-time
// steps happen once, and a timer paces the rest. The base ExecuteSkill is reached after the last
// attack is out. Speed modifiers go onto the player's shared moveSpeedStat during the cast, and
// OnExit takes them off, so one added here must be removed there. The last state reuses the second
// one's whole flow with its own templates and modifier.
class FSM;
class Template;

// A fist of wind held before the caster that strikes again and again while the stick turns it, little by little,
// and ends in a lunge and a gust punch. The ultimate holds four more fists round it that sweep in onto its line.
class SummonTumbleFistState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonTumbleFist";
    SKILL_LEVELS(Level, tumble, gust, empoweredGust, ultimateGust);
    static constexpr float hitInterval = 0.075f, holdRange = 1.5f, ultHoldRange = 2;
    static constexpr int ultCount = 4;

    SummonTumbleFistState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = true;
        SetAnimTimes(0.45f, 0.6f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->BackhandAnimStr(); }

    // The base runs first because IsEmpowered is asked straight after it. A cast reads hitCount
    // once, in OnEnter, so a change made during a cast does not alter the strikes of that cast.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        hitCount = IsEmpowered() ? 12 : 8;
    }

    // The null test comes first because no fist exists until the windup has made one. Both the
    // windup and the steering take their end from this answer.
    bool TumbleFistActive() const { return currentTumbleFist && !currentTumbleFist->attackCompleted; }

    void OnEnter() override {
        // An ultimate doubles the strikes: 8 become 16, and an empowered 12 become 24. The number
        // must be set before the first ExecuteSkill, which hands it to the fists and sizes the
        // timer by it.
        calcCount = isUltimate ? hitCount * 2 : hitCount;
        animStartTime = isUltimate ? animHoldTime : 0.45f;
        SkillState::OnEnter();
        parent->ToggleEnemyFloorCollisions(false);
        targetVector = inputVector;
        parent->movement->moveSpeedStat.AddMod(atkMoveMod);
        Surge(targetVector);
    }

    // Goes through three phases over many calls: the windup, the lunge, then the gust punch. The
    // lunge returns at once, so the wait for animExecTime starts with a later call. Once
    // gustFistCreated is set, further calls do nothing, and the base ExecuteSkill runs once per
    // cast.
    void ExecuteSkill() override {
        if (HandleWindup()) return;
        if (!std::exchange(run->gustFistStarted, true)) {
            EndAllAttacks();
            PlayAnim(parent->ForehandAnimStr(), 0.15f);
            // atkMoveMod is still on the stat at this point. OnExit removes both.
            parent->movement->moveSpeedStat.AddMod(finalAtkMoveMod);
            Surge(targetVector);
            return;
        }
        if (run->gustFistCreated || AnimTime() < animExecTime) return;
        run->gustFistCreated = true;
        parent->movement->EndMovement();
        CreateGustFist(parent->AttackOrigin(), targetVector);
        SkillState::ExecuteSkill();
    }

    // Steers first and places afterwards, so the fists follow this step's direction and the
    // caster's present position. Once the main fist has finished, nothing is moved any more.
    void FixedUpdate() override {
        if (!TumbleFistActive()) return;
        UpdateTargetVector();
        atkPosition = parent->AttackOrigin();
        currentTumbleFist->SetPosition(atkPosition + targetVector * holdRange);
        if (!isUltimate) return;
        // At share 0 the extra fists stand spread out at range 2, and at share 1 they lie on the
        // aim line at 1.5. Halfway, the range is 2 + (1.5 - 2) * 0.5 = 1.75, and the fist that
        // began at 72 degrees points at 36.
        const float ultLerpVal = Math::Clamp01(tumbleTimer.Share());
        const float calcHoldRange = ultHoldRange + (holdRange - ultHoldRange) * ultLerpVal;
        for (int k = 0; k < ultCount; ++k) {
            const Ref<TumbleFist>& fist = ultFists[static_cast<size_t>(k)];
            if (!fist) continue;
            // Steps of 72 degrees, with the main fist at 0, space five fists evenly round the
            // caster. None starts at 180 degrees, so the blend towards targetVector never passes
            // through zero length and can be normalized.
            const Vec2 side = targetVector.Rotated(72.0f * static_cast<float>(k + 1));
            const Vec2 d = Lerp(side, targetVector, ultLerpVal).Normalized();
            fist->SetPosition(atkPosition + d * calcHoldRange);
        }
    }

    // Also has to serve a cast that ends early. A dash out of the windup comes here with the fists
    // still striking and finalAtkMoveMod never added, so everything is undone whatever phase was
    // reached.
    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        parent->movement->moveSpeedStat.RemoveMod(atkMoveMod);
        parent->movement->moveSpeedStat.RemoveMod(finalAtkMoveMod);
        EndCastBar();
        if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt("ShakeAnalog");
        EndAllAttacks();
    }

private:
    // True while the fists are still at work, or when a dash has cut the cast short.
    bool HandleWindup() {
        if (!std::exchange(run->tumbleFistCreated, true)) {
            atkPosition = parent->AttackOrigin();
            // The loop runs for a plain cast too, so that references from an earlier ultimate are
            // cleared.
            for (int k = 0; k < ultCount; ++k) {
                Ref<TumbleFist>& fist = ultFists[static_cast<size_t>(k)];
                fist = nullptr;
                if (!isUltimate) continue;
                fist = CreateTumbleFist(atkPosition +
                                        targetVector.Rotated(72.0f * static_cast<float>(k + 1)) * ultHoldRange);
                if (fist->light) fist->light->SetEnabled(false);
            }
            currentTumbleFist = CreateTumbleFist(atkPosition + targetVector * holdRange);
            ShakeCamera(0.25f);
            if (parent->overheadPrompt) parent->overheadPrompt->PlayShakeAnalog(2);
            // The time covers the gaps between strikes, one fewer than the strikes: 8 strikes take
            // 7 * 0.075 = 0.525 seconds. It drives the cast bar and the sweep of the extra fists,
            // while the windup itself ends when the main fist reports completion.
            tumbleTimer.Begin(hitInterval * static_cast<float>(calcCount - 1));
            StartCastBar(tumbleTimer.Id(), false);
        }
        // After the lunge has begun, the backhand must not be played over it and the dash check no
        // longer applies.
        if (run->gustFistStarted) return false;
        PlayAnim(parent->BackhandAnimStr(), animHoldTime);
        // Returning true makes ExecuteSkill stop there, so a dash skips both the lunge and the
        // gust.
        if (CancelToDash()) return true;
        return TumbleFistActive();
    }

    // The fist turns after the stick, a little each step.
    void UpdateTargetVector() {
        // With no input the fist keeps its last direction; a zero aim gives nothing to turn
        // towards.
        const Vec2 aim = GetInputVector(false, true, false);
        if (aim == Vec2::Zero) return;
        // The aim is weighted by the step time, so the turn is gradual. With a step of 0.02
        // seconds, a full push at right angles adds 0.1 and turns the fist by about 6 degrees.
        targetVector = (targetVector + aim * 5 * Time::Delta()).Normalized();
        parent->FaceTarget(parent->Position() + targetVector, 4);
    }

    // Each fist carries its own count and interval and strikes by itself; the state just moves it
    // and may stop it early. calcCount must already be set for this cast.
    Ref<TumbleFist> CreateTumbleFist(Vec2 position) const {
        const auto fist = Place<TumbleFist>(position);
        fist->attack->SetAttackInfo(parent->skillCategory, skillID, Level::tumble, isUltimate);
        fist->hitCount = calcCount;
        fist->hitInterval = hitInterval;
        return fist;
    }

    // The blow lands one unit ahead of the given position, as vector has unit length, and knocks
    // foes along the steered direction. The scale is multiplied, so the template's own proportions
    // are kept.
    void CreateGustFist(Vec2 position, Vec2 vector) const {
        const Ref<SceneObject> gust = MakeCopy(Attack::CircleTemplate(), position + vector);
        const auto attack = gust->Get<Attack>();
        attack->SetAttackInfo(parent->skillCategory, skillID,
                              ByCast(Level::gust, Level::empoweredGust, Level::ultimateGust), isUltimate);
        attack->knockbackOverwriteVector = vector;
        gust->SetLocalScale(gust->LocalScale() * 3);
        gust->Destroy(0.125f);
        EmitEffect("WindBurstEffect", {6, position + vector});
        EmitEffect("AirVortex", {1, position + vector});
        Sounds::PlayAt("WindBlastSharp", position + vector);
    }

    // Called at the lunge and again on exit. Fists that have completed are skipped, so the second
    // call does not stop them twice. The extra fists are checked one by one, as they may outlast
    // the main one.
    void EndAllAttacks() {
        if (TumbleFistActive()) currentTumbleFist->StopAttack();
        if (!isUltimate) return;
        for (const Ref<TumbleFist>& fist : ultFists) {
            if (fist && !fist->attackCompleted) fist->StopAttack();
        }
    }

    NumVarStatMod atkMoveMod{staticID, 10, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod finalAtkMoveMod{staticID, 16, 10, VarStatModType::OverrideWithMods};
    Ref<TumbleFist> currentTumbleFist;
    std::array<Ref<TumbleFist>, ultCount> ultFists;
    int hitCount = 8, calcCount = 8;
    StateTimer tumbleTimer{*this};  // How long the fists go on striking.
    struct Run {
        bool tumbleFistCreated = false, gustFistStarted = false, gustFistCreated = false;
    };
    // Nothing in this class sets the flags back to false; a new cast relies on Fresh for a new
    // Run.
    Fresh<Run> run{*this};
    Vec2 targetVector, atkPosition;
};

REGISTER_ARCANA(SummonTumbleFistState);

// A flurry of cuts of wind in three directions by turns while the caster advances, and a blade of wind to end it. The
// ultimate looses blades for every cut and two fast ones in a V at the end.
class UseSlicingBarrage : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseSlicingBarrage";
    SKILL_LEVELS(Level, cut, blade, ultimateBlade, ultimateFinal);
    static constexpr std::string_view mediumAnimStr = "MedSlashAdvancing", largeAnimStr = "LargeSlashAdvancing";
    static constexpr std::string_view audioID = "WindArrowEnd";
    static constexpr float atkInterval = 0.0625f;

    UseSlicingBarrage(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.2f, 0.2f, 0.35f, 0.6f, 0.8f, 1);
    }

    void OnEnter() override {
        SkillState::OnEnter();
        // Kept for the whole flurry, so the cuts share one animation size even if the empowerment
        // is gone before the last of them.
        wasEmpowered = IsEmpowered();
        parent->movement->EndMovement();
    }

    // The first call sets up the flurry and goes straight on to ask the timer. One attack is made
    // per Ready, and the base ExecuteSkill waits for Done.
    void ExecuteSkill() override {
        if (!std::exchange(run->atkStarted, true)) {
            atkCounter = 0;
            atkMaxCount = ByCast(7, 10, 13);
            cutTimer.BeginTicks(atkMaxCount, atkInterval);
            // The 0.6 sets the spread: for an input of (1, 0) the outer directions are (1, 0.6)
            // and (1, -0.6) normalized, about 31 degrees to either side.
            perpendVec = inputVector.Perpendicular() * 0.6f;
            atkVecArr = {(inputVector + perpendVec).Normalized(), inputVector, (inputVector - perpendVec).Normalized()};
            parent->movement->moveVector = inputVector;
        }
        switch (cutTimer.Tick()) {
            case StopwatchState::Ready: return Tick();
            case StopwatchState::Done: return SkillState::ExecuteSkill();
            case StopwatchState::Running: return;
        }
    }

    void OnExit() override {
        parent->movement->moveSpeedStat.RemoveMod(speedMod);
        SkillState::OnExit();
    }

protected:
    // What it makes; a twin of it makes its own.
    virtual const Template* SlashTemplate() const { return WindSlashProjectile::Template(); }
    virtual const Template* CutTemplate() const { return SlicingBarrage::Template(); }

    NumVarStatMod speedMod{staticID, 8, 5, VarStatModType::OverrideWithMods};

private:
    // The counter is raised first, so it runs from 1 and the last tick is the finisher. A plain
    // cast of 7 makes six cuts and one blade; an ultimate of 13 looses twelve single blades and
    // then two.
    void Tick() {
        isFinalAtk = ++atkCounter >= atkMaxCount;
        if (!isFinalAtk) {
            if (atkCounter > 1) PlayAnim(parent->NextHandAnimStr(), animExecTime);
            // Counter 1 gives index 1, so the flurry opens straight ahead, then goes to index 2,
            // then 0, and round again.
            const Vec2 direction = atkVecArr[static_cast<size_t>(atkCounter % 3)];
            if (isUltimate) {
                speedMod->modValue = 4;
                CreateWindSlash(direction, false);
            } else {
                speedMod->modValue = 8;
                CreateSlicingBarrage(parent->AttackOrigin(), direction);
            }
        } else {
            ShakeCamera(0.25f);
            PlayAnim(parent->PBAoEAnimStr(), animExecTime);
            if (isUltimate) {
                speedMod->modValue = 30;
                // The order matters. The call with true uses perpendVec as it is, and the call
                // with false negates it first, which puts the blades on opposite sides. Swapped,
                // both would use the negated vector and fly on the same side.
                CreateWindSlash(inputVector, true);
                CreateWindSlash(inputVector, false);
            } else {
                speedMod->modValue = 14;
                CreateWindSlash(inputVector, false);
            }
        }
        // Taken off and put back because modValue has just changed; this also keeps repeated ticks
        // from stacking the modifier.
        parent->movement->moveSpeedStat.RemoveMod(speedMod);
        parent->movement->moveSpeedStat.AddMod(speedMod);
        Surge(inputVector);
    }

    // offsetSide counts just for the ultimate's finisher. A plain or empowered cast keeps the
    // speed and times of the template.
    void CreateWindSlash(Vec2 direction, bool offsetSide) {
        const auto slash = Projectile::CreateProjectile(parent, SlashTemplate(), parent->AttackOrigin(),
                                                        Geometry::GetRotationQuaternion(direction));
        slash->moveVector = direction;
        int atkLevel = Level::blade;
        if (isUltimate) {
            slash->lifeTime = 0.5f;
            if (isFinalAtk) {
                slash->moveSpeed = 50;
                slash->flyTime = 0.2f;
                atkLevel = Level::ultimateFinal;
                slash->isPointedAtMoveVector = true;
                if (!offsetSide) perpendVec = -perpendVec;
                // perpendVec has length 0.6, so the blade starts 0.27 units aside. The next line
                // adds 0.42 of sideways motion, which opens each arm of the V by about 23 degrees.
                slash->SetPosition(slash->Position() + perpendVec * 0.45f);
                slash->moveVector = (inputVector + perpendVec * 0.7f).Normalized();
                // The blade was created facing straight ahead, so its rotation has to be renewed
                // for the slanted path.
                slash->Object().SetRotation(Geometry::GetRotationQuaternion(slash->moveVector));
            } else {
                slash->moveSpeed = 30;
                slash->flyTime = 0.24f;
                atkLevel = Level::ultimateBlade;
            }
        }
        slash->attackBox->SetAttackInfo(parent->skillCategory, skillID, atkLevel, isUltimate);
        // Foes are pushed along the cast's direction, even by a blade that flies at a slant.
        slash->attackBox->knockbackOverwriteVector = inputVector;
        slash->alwaysWinCollision = true;
        slash->Aim(slash->moveVector);
        PlayAtPitch(audioID, parent->Position(), 0.75f, 0.85f);
    }

    void CreateSlicingBarrage(Vec2 position, Vec2 direction) const {
        const auto cut = MakeCopy<SlicingBarrage>(CutTemplate(), position + direction * 0.25f,
                                                  Geometry::GetRotationQuaternion(direction));
        Arm(cut->attack.Get(), Level::cut, isUltimate);
        const int turn = atkCounter % 3;
        // Mirrors the cut to match its side: turn 2 is flipped, turn 0 is not, and the straight
        // cut of turn 1 flips when the caster faces left.
        if (turn == 2 || (turn == 1 && !parent->isFacingRight)) cut->Object().SetLocalScale(negScale);
        if (cut->anim) {
            cut->anim->SetSpeed(0.75f);
            cut->anim->Play(wasEmpowered ? largeAnimStr : mediumAnimStr, 0);
        }
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitDirBurst(4, Geometry::GetRotationAngle(direction), 4, -1, 0.3f, position);
    }

    static constexpr Vec3 negScale{-1, 1, 1};

    std::array<Vec2, 3> atkVecArr;
    Vec2 perpendVec;
    StateTimer cutTimer{*this};
    int atkCounter = 0, atkMaxCount = 7;
    bool wasEmpowered = false, isFinalAtk = false;
    struct Run {
        bool atkStarted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseSlicingBarrage);

// The shear flurry of the external set: its cuts and blades have a look of their own, and its cooldown is its own.
class ExternalOptionalSigWind_Test1 : public UseSlicingBarrage {
public:
    static constexpr std::string_view staticID = "ExternalOptionalSigWind_Test1";

    ExternalOptionalSigWind_Test1(std::string id, FSM* fsm, Player* player)
        : UseSlicingBarrage(std::move(id), fsm, player) {
        isExternal = true;
        // The base has already built speedMod with its own staticID. Here the name means this
        // class's id, so the modifier is replaced by one that carries it, with the same numbers.
        speedMod = NumVarStatMod{staticID, 8, 5, VarStatModType::OverrideWithMods};
    }

protected:
    const Template* SlashTemplate() const override { return WindSlashProjectile_Test::Template(); }
    // The base copies this template as a SlicingBarrage and uses its attack and anim, so a
    // replacement has to provide that type.
    const Template* CutTemplate() const override { return SlicingBarrage_Test::Template(); }
};

REGISTER_ARCANA(ExternalOptionalSigWind_Test1);
