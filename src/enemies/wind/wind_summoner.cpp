/*
 * Sets up a summoner whose own attack is a single small twister, while AddElementSummons is handed
 * the templates for its helpers. The attack state only fills in settings and hooks, and leaves the
 * casting sequence to MageSpreadShotState.
 */
#include "allies/minions/wind_minion.h"
#include "areaeffects/seekers/wind_seeker.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/mage.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"

class FSM;
struct SkillRules;

namespace {
SKILL_LEVELS(SeekerLevel, touch, burst);
READS_SKILL_LEVELS("WindSummonerSeeker", SeekerLevel);
}  // namespace

// Sends small twisters running at its target, and calls a wind minion, a wind seeker and a wind zone enemy to its side.
class WindSummoner : public Summoner {
    // One small twister, gathered at arm's length, held a moment and let run.
    class WindSummonerAttackState : public MageSpreadShotState {
    public:
        using MageSpreadShotState::MageSpreadShotState;

        void SetVars() override {
            projectileTemplate = Twister::Template();
            loopingCastingAnim = true;
            projectileCount = 1;
            castTime = 0;
            holdTime = 0.5f;
            totalPositionCount = 1;
            castingAnimName = "Charging";
            spawnRange = 1.25f;
        }
        void ExtraCreateSettings(Projectile& shot) override {
            // This multiplies the scale the shot already has, so it must run once per shot: a
            // second run would leave 0.5625 of the size.
            shot.Object().SetLocalScale(shot.Object().LocalScale() * 0.75f);
        }
        void ExtraFireSettings(Projectile& shot) override {
            shot.moveSpeed = 5;
            shot.flyTime = 1.5f;
            // The flight time is refreshed after flyTime changes so that the new 1.5 counts. At
            // speed 5 the twister covers about 7.5 units.
            shot.RefreshFlightTime();
            EmitEffect("WindBurstEffect", {5, shot.Position()});
        }
        void FireAllProjectiles() override {
            // The base lets the twister go first, and Cast then takes over from the looping
            // Charging animation.
            MageSpreadShotState::FireAllProjectiles();
            PlayDirSimple(parent->anim, "Cast");
            ShakeCamera(0.25f);
        }
    };

    void InitFSM() override {
        // This name has to match the one that the attack skill is added under below.
        AddSummonerStates("WindSummonerAttack");
        AddSkill<WindSummonerAttackState>("WindSummonerAttack");
        AddElementSummons("Wind", WindMinion::Template(), WindSeeker::Template());
    }
};

REGISTER_ENEMY(WindSummoner);
