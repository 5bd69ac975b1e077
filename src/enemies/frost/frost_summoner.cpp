/*
 * Charges a ball of water in front of a summoner and looses it when the wind-up ends, leaving the
 * summons to its archetype. One reference holds the ball from entry to release: the wind-up keeps
 * it alive, Loose sends it off and empties the reference, and exit deals with a ball that is still
 * held. InitFSM ties the attack to its ID and hands over the templates for the summons.
 */
#include "allies/minions/water_minion.h"
#include "areaeffects/seekers/ice_seeker.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/water_ball.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// A seeker bursts at its second level, and its wave rings out at its third.
namespace {
SKILL_LEVELS(SeekerLevel, touch, burst, wave);
READS_SKILL_LEVELS("FrostSummonerSeeker", SeekerLevel);
}  // namespace

// Looses charged balls of water, and calls water minions, ice seekers and a frost zone enemy to its side.
class FrostSummoner : public Summoner {
    class FrostSummonerAttackState : public State<FrostSummoner, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            PlayDirSimple(parent->anim, "Charging");
            windupTime = 1.5f * StdWindupTime();
            BeginWindup();
            const Vec2 spot = parent->HurtBoxPosition() + targetVector;
            // Made directly as a projectile, so its attack info and its record with KeepMade are
            // set by hand below. It shares the summoner's parent object and so is not carried
            // along when the summoner moves.
            currentWaterBallProjectile = Projectile::CreateProjectile<WaterBallProjectile>(
                parent, WaterBallProjectile::Template(), spot, Geometry::GetRotationQuaternion(targetVector),
                parent->Object().Parent());
            if (currentWaterBallProjectile) {
                currentWaterBallProjectile->attackBox->SetAttackInfo(parent->skillCategory, skillID);
                currentWaterBallProjectile->maxCharge = 5;
                currentWaterBallProjectile->currentCharge = 3;
                KeepMade(currentWaterBallProjectile->Object());
            }
            Sounds::PlayAt("AquaVortex", parent->Position());
        }
        void WindupUpdate() override {
            if (currentWaterBallProjectile) currentWaterBallProjectile->RefreshFlightTime();
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayDirSimple(parent->anim, "Cast");
            Loose();
        }
        void OnExit() override {
            // A ball still owed is loosed before the base exit; otherwise the one left in the
            // reference is taken back.
            if (currentWaterBallProjectile && VolleysOwed() > 0) Loose();
            SkillState::OnExit();
            if (currentWaterBallProjectile) TakeBackHazard(currentWaterBallProjectile->Object(), parent);
            currentWaterBallProjectile = nullptr;
        }

    private:
        void Loose() {
            if (!currentWaterBallProjectile) return;
            // Read afresh at release, while the ball's place and rotation date from the entry, so
            // it flies along the aim of this moment.
            currentWaterBallProjectile->attackBox->knockbackOverwriteVector = targetVector;
            currentWaterBallProjectile->moveVector = targetVector;
            // Set before the refresh, so that the renewed flight uses 0.4 and not the earlier
            // time.
            currentWaterBallProjectile->flyTime = 0.4f;
            currentWaterBallProjectile->RefreshFlightTime();
            // Raised only once direction and time are in place.
            currentWaterBallProjectile->released = true;
            currentWaterBallProjectile = nullptr;
            Sounds::PlayAt("AquaBeamStart", parent->Position());
            ShakeCamera(0.25f);
            CountVolley();
        }

        Ref<WaterBallProjectile> currentWaterBallProjectile;
    };

    void InitFSM() override {
        // The same ID has to be given to AddSkill below, or the attack named here would have no
        // state.
        AddSummonerStates("FrostSummonerAttack");
        AddSkill<FrostSummonerAttackState>("FrostSummonerAttack");
        AddElementSummons("Frost", WaterMinion::Template(), IceSeeker::Template());
    }
};

REGISTER_ENEMY(FrostSummoner);
