// The earth arcana that shoot: a fan of rock drills, and a boulder raised behind the caster and hurled.

#include "arcana/arcana.h"
#include "attacks/projectiles/earth/earth_drill.h"
#include "fx/elements/earth_effects.h"

// Drives a drill of rock straight ahead, then two more to either side on each of three beats, seven in a fan. Each
// spins up from standstill and grinds what it meets; empowered, each ends in a burst of earth.
class UseDrillFan : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseDrillFan";
    SKILL_LEVELS(Level, drill, burst);

    UseDrillFan(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.2f, 0.6f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        useEmp = IsEmpowered();
        atkStarted = atkEnded = false;
        atkCounter = 0;
    }

    void ExecuteSkill() override {
        if (!std::exchange(atkStarted, true)) {
            atkStopwatchID = BeginTicks(3, 0.03f, 0.03f);
            CreateDrillProjectile(parent->AttackOrigin(), inputVector);
            CameraController::ShakeCamera(0.1f);
        }
        if (atkEnded) ProjectileAttackState::ExecuteSkill();
    }

    void FixedUpdate() override {
        ProjectileAttackState::FixedUpdate();
        if (!atkStarted || atkEnded) return;
        const StopwatchState state = VodezUzavaduzu::CheckInterval(atkStopwatchID);
        if (state == StopwatchState::Done) {
            atkEnded = true;
        } else if (state == StopwatchState::Ready) {
            ++atkCounter;
            const Vec2 origin = parent->AttackOrigin();
            CreateDrillProjectile(origin, Globals::GetRotatedCircleVector(atkSpread, atkCounter, inputVector));
            CreateDrillProjectile(origin, Globals::GetRotatedCircleVector(atkSpread, -atkCounter, inputVector));
            CameraController::ShakeCamera(0.1f);
        }
    }

    static constexpr int atkSpread = 28;  // Slots of the circle that the fan's steps are taken from.

private:
    void CreateDrillProjectile(Vec2 position, Vec2 direction) {
        currentDP = Create<EarthDrillProjectile>(position, direction);
        currentDP->speedTime = 0.2f;
        currentDP->atkCount = 10;
        currentDP->isEmpowered = useEmp;
        FireProjectile(currentDP, direction, true, 28, 0.75f);
        EmitEffect("RockBurstDirectionalEffect", {2, position, {}, Globals::GetRotationVector(-direction)});
    }

    Ref<EarthDrillProjectile> currentDP;
    int atkStopwatchID = noTimer, atkCounter = 0;
    bool atkStarted = false, atkEnded = false, useEmp = false;
};

REGISTER_ARCANA(UseDrillFan);
