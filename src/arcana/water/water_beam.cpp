/*
 * Holds a jet of water on the player's aim, or in the ultimate a fan of five that closes onto it.
 * OnEnter picks the delay between shots, StartAttack opens the beams once the base lets it,
 * UpdateBeamVector aims them again and OnExit stops them. The fan's beams are kept in run and
 * their directions in ultVecArray; StartAttack fills both, and UpdateBeamVector then bends those
 * stored directions step by step.
 */
#include "arcana/bases/projectile_states.h"
#include "areaeffects/beams/beam.h"
#include "areaeffects/beams/element_beams.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"  // IWYU pragma: keep (REGISTER_ARCANA declares the levels)
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// A jet of water held on the aim, a hit for each charge; thicker when empowered. The ultimate opens a fan of five
// jets that fold in on the aim, the side ones washing foes toward the middle.
class UseAquaBeam : public Player::UseBaseBeam {
public:
    static constexpr std::string_view staticID = "UseAquaBeam";

    UseAquaBeam(std::string id, FSM* fsm, Player* player) : UseBaseBeam(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        beamTemplate = AquaBeam::Template();
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        beamThickness = IsEmpowered() ? 1.5f : 1;
    }

    void OnEnter() override {
        UseBaseBeam::OnEnter();
        shotDelay = isUltimate ? ultShotDelay : 0.125f;
    }

    bool StartAttack() override {
        // Once the volley has started, a further call ends here, so no second set of beams is
        // opened.
        if (volley->attackStarted) return true;
        if (!BaseStartAttack()) return false;
        currentPosition = parent->AttackOrigin();
        ShakeCamera(0.25f);
        if (!isUltimate) {
            CreateBeam(currentPosition, targetVector, cooldownRef->chargeCount);
            return true;
        }
        for (int i = 0; i < ultBeamCount; ++i) {
            // Slots 0 to 4 become -2 to 2, so slot 2 is the middle jet, on the aim, and the others
            // start 36 and 72 degrees to either side.
            const int ultIndex = i - ultHalfCount;
            ultVecArray[i] = Geometry::GetRotatedCircleVector(fanSteps, ultIndex, targetVector);
            run->ultBeamArray[i] = CreateBeam(currentPosition, ultVecArray[i] * 1.25f, ultShotCount);
            run->ultBeamArray[i]->setKnockbackOverwrite = ultIndex == 0;
        }
        ultStopwatch.SetIsRunning(true);
        shotTimer.BeginTicks(ultShotCount, ultShotDelay);
        return true;
    }

    void UpdateBeamVector() override {
        if (!isUltimate) return UseBaseBeam::UpdateBeamVector();
        currentPosition = parent->AttackOrigin();
        run->ultLerpValue = Math::Clamp01(ultStopwatch.TimePercentage());
        for (int i = 0; i < ultBeamCount; ++i) {
            const Ref<Beam>& beam = run->ultBeamArray[i];
            if (!beam) continue;
            const int ultIndex = i - ultHalfCount;
            // The blend starts from the last result, not from the first fan, so it compounds: two
            // calls at 0.1 leave 0.9 * 0.9 = 0.81 of the gap.
            ultVecArray[i] = Lerp(ultVecArray[i], targetVector, run->ultLerpValue);
            // The starting points keep their fan round the aim; it is the directions that fold in.
            PointBeam(beam, currentPosition + Geometry::GetRotatedCircleVector(fanSteps, ultIndex, targetVector),
                      ultVecArray[i]);
            // The side jets push toward the middle one.
            const Vec2 inward = ultIndex < 0 ? ultVecArray[i].Perpendicular() : -ultVecArray[i].Perpendicular();
            // At a blend of 0 a side jet pushes straight inward, at 1 along the aim.
            beam->attack->knockbackOverwriteVector =
                ultIndex == 0 ? targetVector : Lerp(inward, targetVector, run->ultLerpValue);
        }
        currentBeam = nullptr;
    }

    void OnExit() override {
        UseBaseBeam::OnExit();
        if (currentBeam) currentBeam->StopBeam();
        // Slots without a beam, as after a plain cast, are passed over.
        for (const Ref<Beam>& beam : run->ultBeamArray) {
            if (beam) beam->StopBeam();
        }
    }

private:
    static constexpr int ultShotCount = 15, ultBeamCount = 5, ultHalfCount = 2;
    static constexpr int fanSteps = 10;  // Of a circle: 36 degrees apart.
    static constexpr float ultShotDelay = 0.08f;

    std::array<Vec2, ultBeamCount> ultVecArray;
    Stopwatch ultStopwatch{4};
    struct Run {
        std::array<Ref<Beam>, ultBeamCount> ultBeamArray;
        float ultLerpValue = 0;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseAquaBeam);
