// The fire arcana that throw a shot, or a volley of them, and are done.

#include "attacks/projectiles/fire/fire_shots.h"

#include "arcana/bases/projectile_states.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/fire/flame_returner.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// A ball that forms in the hand and bursts where it ends. The ultimate throws two more, each aimed afresh.
class ShootFireball : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "ShootFireball";
    SKILL_LEVELS(Level, plain, ultimateFirst, ultimateLast);

    ShootFireball(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        // The base call comes first, because the mod follows what IsEmpowered() says afterwards
        // rather than givenStatus itself.
        skillData->ModifyMod(StatData::kbMultiStr, kbMod, IsEmpowered());
    }

    void OnEnter() override {
        SkillState::OnEnter();
        // The ball is held unarmed through the wind-up; ReleaseFireball then moves it to the
        // attack origin, fires it and arms it.
        CreateFireball(parent->rightHandTransform->Position());
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        ShakeCamera(0.25f);
        ReleaseFireball();
        ultFinished = !isUltimate;
        if (isUltimate) ultTimer.BeginTicks(ultCount, ultInterval, ultInterval);
    }

    // The ultimate puts off its end here. Two Ready ticks throw a ball each; Done just sets
    // ultFinished, so it is the call after that which reaches the base ConcludeSkill. A dash can
    // cut the string short between throws.
    void ConcludeSkill() override {
        if (ultFinished) return SkillState::ConcludeSkill();
        if (CancelToDash()) return;
        const StopwatchState state = ultTimer.Tick();
        ultFinished = state == StopwatchState::Done;
        if (state != StopwatchState::Ready) return;
        // Raised before the ball is made, as CreateFireball picks the level by it: the three balls
        // see counts of 0, 1 and 2, and the one with 2 gets ultimateLast. The new aim is also
        // taken first, so that the ball is made and fired along it.
        ++run->ultCounter;
        ReAim();
        PlayAnim(parent->NextHandAnimStr(), animExecTime);
        CreateFireball(parent->AttackOrigin());
        ReleaseFireball();
    }

    void OnExit() override {
        SkillState::OnExit();
        // Before the release the ball is still in the hand and goes with the state; once fired it
        // is left to fly.
        if (!cast->skillExecuted && currentFireball) currentFireball->BaseResetOnly();
    }

private:
    static constexpr int ultCount = 2;
    static constexpr float ultInterval = 0.2f;

    void CreateFireball(Vec2 position) {
        currentLevel = !isUltimate                   ? Level::plain
                       : run->ultCounter == ultCount ? Level::ultimateLast
                                                     : Level::ultimateFirst;
        currentFireball = Create<Fireball>(position, inputVector);
        currentFireball->SetArmed(false);
        currentFireball->isEmpowered = IsEmpowered();
    }

    void ReleaseFireball() {
        if (!currentFireball) return;
        currentFireball->SetPosition(parent->AttackOrigin());
        FireProjectile(currentFireball, inputVector);
        currentFireball->SetArmed(true);
        currentFireball->autoEmitSmoke = true;
        EmitMuzzleBurst(3, parent->AttackOrigin(), inputVector);
    }

    NumVarStatMod kbMod{staticID, 0.25f, 10, VarStatModType::Multiplicative};
    Ref<Fireball> currentFireball;
    StateTimer ultTimer{*this};
    struct Run {
        int ultCounter = 0;  // The ultimate's fireballs after the first.
    };
    Fresh<Run> run{*this};
    // ExecuteSkill sets this on each cast, so it needs no place in Run.
    bool ultFinished = false;
};

REGISTER_ARCANA(ShootFireball);

// A shell that leaves a field of flak.
class UseFlakField : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseFlakField";
    SKILL_LEVELS(Level, shell, lastBlast, lastBlastEmpowered);

    UseFlakField(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const Vec2 origin = parent->AttackOrigin();
        CreateProj(origin, inputVector);
        EmitMuzzleBurst(3, origin, inputVector);
        EmitEffect("SmokeEmitter", {4, origin + inputVector});
        Sounds::PlayAt("FireballCast", origin);
        ShakeCamera(0.25f);
    }

private:
    void CreateProj(Vec2 position, Vec2 direction) {
        // The shell starts half a unit ahead of the given position. It has to be told of the
        // empowered cast before it is fired, since the state keeps no reference to it afterwards.
        const auto shell = Create<FlakFieldProjectile>(position + direction * 0.5f, direction);
        shell->isEmpowered = IsEmpowered();
        FireProjectile(shell, direction);
    }
};

REGISTER_ARCANA(UseFlakField);

// A crescent of fire, or a pair when empowered. The ultimate is six volleys, each a wider fan.
class UseFlameSlash : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseFlameSlash";
    SKILL_LEVELS(Level, plain, ultimate);

    UseFlameSlash(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.25f, 0.2f, 0.3f, 0.6f, 0.75f, 1);
        InitChargeSkillSettings(2, 0.125f);
    }

    std::string OnEnterAnimStr() override { return IsEmpowered() ? parent->PBAoEAnimStr() : parent->NextHandAnimStr(); }

    void OnEnter() override {
        SetSkillLevel(isUltimate ? Level::ultimate : Level::plain);
        // The ultimate uses up every charge that is left. Both this and the level are set before
        // the base OnEnter runs, so that it finds them in place.
        if (isUltimate) cooldownRef->chargeCount = 0;
        SkillState::OnEnter();
    }

    void ExecuteSkill() override {
        if (isUltimate) return KeepUpVolleys();
        SkillState::ExecuteSkill();
        IsEmpowered() ? SlashTwice() : CreateFlameSlash(SpawnPosition(), inputVector, !parent->forehandAnimPlayed);
    }

private:
    Vec2 SpawnPosition() const { return parent->AttackOrigin() + inputVector * 0.5f; }

    // The base ExecuteSkill is held back until the timer is done, so the state keeps coming here.
    // Six ticks at 0.1 give volleys 0 to 5, each with the hand animation set back to animExecTime.
    void KeepUpVolleys() {
        if (!std::exchange(run->ultStarted, true)) ultTimer.BeginTicks(6, 0.1f);
        const StopwatchState state = ultTimer.Tick();
        if (state == StopwatchState::Done) {
            SkillState::ExecuteSkill();
            PlayAnim(parent->PBAoEAnimStr(), animExecTime);
        } else if (state == StopwatchState::Ready) {
            Volley(run->ultCounter++);
            PlayAnim(parent->NextHandAnimStr(), animExecTime);
        }
    }

    void Volley(int number) {
        // Volley 0 is the pair. After that volley n has 2n + 1 slashes, each a 24th of a circle or
        // 15 degrees from the next: volley 1 has three across 30 degrees, and volley 5 has eleven
        // across 150. That makes 37 slashes in all.
        if (number == 0) return SlashTwice();
        for (int step = -number; step <= number; ++step)
            CreateFlameSlash(SpawnPosition(), Geometry::GetRotatedCircleVector(24, step, inputVector), false);
    }

    void SlashTwice() {
        // The two start one unit apart, and one is flipped so that they mirror each other.
        const Vec2 side = inputVector.Perpendicular() * 0.5f;
        CreateFlameSlash(SpawnPosition() + side, inputVector, true);
        CreateFlameSlash(SpawnPosition() - side, inputVector, false);
    }

    void CreateFlameSlash(Vec2 position, Vec2 direction, bool flip) {
        ShakeCamera(0.4f);
        const auto slash = Create<FlameSlash>(position, inputVector);
        slash->flyTime = IsEmpowered() ? 0.45f : 0.35f;
        if (flip) slash->Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
        FireProjectile(slash, direction);
    }

    StateTimer ultTimer{*this};
    struct Run {
        bool ultStarted = false;
        int ultCounter = 0;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlameSlash);

// A string of flames that loop out to alternate sides and come home. The ultimate throws them in threes.
class UseFlameReturner : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseFlameReturner";
    SKILL_LEVELS(Level, out, back);

    UseFlameReturner(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.15f, 0.2f, 0.25f, 0.5f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->PBAoEAnimStr() : parent->ForehandAnimStr(); }

    void ExecuteSkill() override {
        if (!std::exchange(run->shotStarted, true)) {
            // Six flames at 0.0625 take about 0.375, and the seven of an empowered cast about
            // 0.44.
            shotTimer.BeginTicks(MaxCount(), 0.0625f);
            ShakeCamera(0.25f);
        }
        // The animation is set back whenever it reaches 0.45, so that it does not run past the
        // throwing part while flames are still to come.
        if (AnimTime() >= 0.45f) PlayAnim(OnEnterAnimStr(), isUltimate ? 0.4f : 0.3f);
        const StopwatchState state = shotTimer.Tick();
        if (state == StopwatchState::Done) SkillState::ExecuteSkill();
        if (state == StopwatchState::Ready) Throw(run->shotCounter++);
    }

private:
    int MaxCount() const { return IsEmpowered() ? 7 : 6; }

    void Throw(int index) {
        // Even flames go to one side and odd ones to the other. For the ultimate, two more start
        // 1.25 to the left and right with opposite arcs, so a cast throws 18 flames, or 21 when
        // empowered.
        const bool side = index % 2 == 0;
        const Vec2 origin = parent->AttackOrigin(), perpendVec = inputVector.Perpendicular() * 1.25f;
        if (isUltimate) {
            CreateFlameReturner(index, origin + perpendVec, side);
            CreateFlameReturner(index, origin - perpendVec, !side);
        }
        CreateFlameReturner(index, origin + inputVector, side);
    }

    // Each later flame flies farther and wider.
    void CreateFlameReturner(int index, Vec2 position, bool side) {
        // Runs from 0 for the first flame to 1 for the last. In a plain cast the flame with index
        // 2 has 2 / 5 = 0.4, hence a moveBias of 1.6, a flyTime of 0.675 and 1.1 times the speed.
        // The ultimate gives all its flames the full 1. MaxCount() has to stay above 1, or this
        // divides by zero.
        const float spread = isUltimate ? 1 : static_cast<float>(index) / static_cast<float>(MaxCount() - 1);
        const auto flame = Create<FlameReturner>(position);
        flame->parentTrans = parent->attackOriginTrans;
        flame->isEmpowered = IsEmpowered();
        flame->moveBias = 2 - spread;
        flame->positiveArc = side;
        flame->flyTime = 0.625f + 0.125f * spread;
        flame->moveSpeed *= 1 + 0.25f * spread;
        FireProjectile(flame, inputVector);
        EmitMuzzleBurst(3, position, inputVector);
    }

    StateTimer shotTimer{*this};
    struct Run {
        bool shotStarted = false;
        int shotCounter = 0;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlameReturner);
