/*
 * Sets up a summoner's state machine: the shared summoner states, one attack of its own, and the
 * things it can call up for its element. The attack plays a charging clip through the windup, then
 * looses three shots at once along the target line and counts them as a single volley. That count
 * lets the exit tell whether a volley is still owed.
 */
#include "allies/minions/lightning_minion.h"
#include "areaeffects/seekers/thunder_seeker.h"
#include "attacks/projectiles/lightning/thunder_fan.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// The seeker touches at its first level, and the bolt that it calls down strikes at its second.
namespace {
SKILL_LEVELS(SeekerLevel, touch, strike);
READS_SKILL_LEVELS("ThunderSummonerSeeker", SeekerLevel);
}  // namespace

// A summoner of the storm: it flings three crawling bolts of lightning in a fan, and calls up a sprite of lightning,
// a hunting spark and a brass idol of the storm.
class ThunderSummoner : public Summoner {
    class ThunderSummonerAttackState : public State<ThunderSummoner, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            PlayDirSimple(parent->anim, "Charging");
            BeginWindup(StdWindupTime());
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayDirSimple(parent->anim, "Cast");
            Loose();
        }
        void OnExit() override {
            // A volley still owed goes out before the base class leaves the state. Loose counts
            // it, and this is a single test rather than a loop, so leaving adds one fan at the
            // most.
            if (VolleysOwed() > 0) Loose();
            SkillState::OnExit();
        }

    private:
        void Loose() {
            const Vec2 spawnPosition = parent->HurtBoxPosition();
            for (const int slot : {-1, 0, 1})
                Fan(spawnPosition, Geometry::GetRotatedCircleVector(24, slot, targetVector));
            EmitEffect("LightningStart",
                       {1, spawnPosition + targetVector, {}, Geometry::GetRotationVector(targetVector)});
            Sounds::PlayAt("BallLightningEnd", spawnPosition, 1.25f);
            CountVolley();
        }
        void Fan(Vec2 from, Vec2 direction) {
            // The shot starts half of its direction ahead of the hurt box: for a direction of (1,
            // 0), 0.5 to the right. If none is made, the other slots still fly and the volley is
            // still counted.
            const auto bolt = MakeOwnShot(ThunderFanProjectile::Template(), from + direction * 0.5f, direction);
            if (!bolt) return;
            bolt->moveVector = direction;
            bolt->attackBox->knockbackOverwriteVector = direction;
            bolt->Object().SetLocalScale(bolt->Object().LocalScale() * 1.25f);
            bolt->projectileCollisionModifier = 3;
            // Shown last, once course, knockback and size are set.
            bolt->Show();
        }
    };

    void InitFSM() override {
        AddSummonerStates("ThunderSummonerAttack");
        // This must be the same name that AddSummonerStates was given above, so change the two
        // together.
        AddSkill<ThunderSummonerAttackState>("ThunderSummonerAttack");
        AddElementSummons("Thunder", LightningMinion::Template(), ThunderSeeker::Template());
    }
};

REGISTER_ENEMY(ThunderSummoner);
