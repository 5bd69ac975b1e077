/*
 * Places one or two heads, keeps the caster in the cast while they draw foes in, then leaves them
 * to go on by themselves. ExecuteSkill is written to be called again and again, and reaches the
 * base version only when the wait is over. OnExit reads cast->skillExecuted to tell a finished
 * cast, whose heads stay, from one cut short.
 */
#include "areaeffects/fire/dragon_breath.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/skills/skill_levels.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Calls up a dragon's head before the caster that draws foes in and then breathes fire on them. Empowered, two heads
// side by side. Cut short in the first half second, the heads vanish without breathing.
class UseDragonBreath : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseDragonBreath";
    SKILL_LEVELS(Level, vacuum, blast);

    UseDragonBreath(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.1f, 0.5f, 0.65f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        cancelStopwatch.SetIsRunning(true);
    }

    void ExecuteSkill() override {
        // The exchange lets only the first call of a cast make heads and start blastStopwatch.
        if (!std::exchange(run->blastCreated, true)) Breathe();
        // The wait before a dash counts from OnEnter, not from the heads' appearance. A dash taken
        // before the base call below leaves the cast unfinished, so OnExit withdraws the heads.
        if (!cancelStopwatch.IsRunning() && CancelToDash(true)) return;
        if (blastStopwatch.IsRunning()) return PlayAnim(OnEnterAnimStr(), animExecTime);
        SkillState::ExecuteSkill();
        ShakeCamera(0.25f);
    }

    void OnExit() override {
        SkillState::OnExit();
        if (cast->skillExecuted) return;
        for (Ref<DragonBreath>* breath : {&run->dbLeft, &run->dbRight}) {
            // In a plain cast dbRight is null, hence the first test. A head that has queued its
            // blast is left alone and only the reference to it is dropped.
            if (*breath && !(*breath)->blastQueued) (*breath)->Reset();
            *breath = nullptr;
        }
    }

private:
    void Breathe() {
        blastStopwatch.SetIsRunning(true);
        const Vec2 atkPosition = parent->AttackOrigin() + inputVector * 1.375f;
        if (IsEmpowered()) {
            // With the aim at (1, 0), the heads stand 1.375 ahead and 1.25 to either side, so 2.5
            // apart.
            const Vec2 perpendVec = inputVector.Perpendicular() * 1.25f;
            run->dbLeft = CreateDragonBreath(atkPosition + perpendVec);
            run->dbRight = CreateDragonBreath(atkPosition - perpendVec);
        } else {
            run->dbLeft = CreateDragonBreath(atkPosition);
        }
        ShakeCamera(0.2f);
    }

    Ref<DragonBreath> CreateDragonBreath(Vec2 position) const {
        const auto breath = Place<DragonBreath>(position, AimRotation());
        Arm(breath->attack, Level::vacuum);
        breath->attack->knockbackOverwriteVector = inputVector;
        breath->attackVector = Vec3(inputVector, 0);
        breath->facingDirection = parent->facingDirection;
        return breath;
    }

    Stopwatch blastStopwatch{0.5f}, cancelStopwatch{0.2f};
    struct Run {
        Ref<DragonBreath> dbLeft, dbRight;
        bool blastCreated = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseDragonBreath);
