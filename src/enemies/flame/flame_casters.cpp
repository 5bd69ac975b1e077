/*
 * Two fire-casting enemies, one built on Mage and one on Summoner, which mostly fill in settings
 * and leave the run of a cast to their base states. InitFSM adds the archetype's states, then ties
 * each skill name to a state class and its rules. In a cast, SetVars supplies the template and
 * timings, and the create, hold and fire hooks dress the projectiles as they pass through. The orb
 * volley is shared by both enemies, each deriving its own count and hold time from it, while the
 * pillar is a standing cast that makes its hazard on entry.
 */
#include "allies/minions/fire_minion.h"
#include "areaeffects/fire/fire_pillar.h"
#include "areaeffects/seekers/flame_seeker.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/skills/skill_levels.h"
#include "core/util/random_vector.h"
#include "enemies/archetypes/mage.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

struct SkillRules;

// A seeker bursts at its second level.
namespace {
// The order carries the meaning: touch is the first level and burst the second, so new names must
// not be put between them.
SKILL_LEVELS(SeekerLevel, touch, burst);
READS_SKILL_LEVELS("FlameSummonerSeeker", SeekerLevel);
}  // namespace

namespace {

// A spread shot of ignition orbs.
class IgnitionShotState : public Mage::BaseSpreadShotState {
public:
    using BaseSpreadShotState::BaseSpreadShotState;

    // The derived states call this first and then set their own fields, so whatever they assign
    // wins over a value given here.
    void SetVars() override {
        projectileTemplate = IgnitionOrb::Template();
        castTime = 0;
    }
    // A failed creation is passed on to the caller and stays silent; the forming sound belongs
    // only to orbs that were really made.
    bool CreateAllProjectiles() override {
        if (!BaseSpreadShotState::CreateAllProjectiles()) return false;
        Sounds::PlayAudioWithDistance("IgnitionOrbForm", parent->Position());
        return true;
    }
    // Held, an orb must not gather speed by itself.
    void ExtraCreateSettings(Projectile& orb) override { static_cast<IgnitionOrb&>(orb).lerpMoveSpeed = false; }
    // The shake and the sound come once for the whole volley, however many orbs leave. The
    // summoner's override calls this and adds its own clip.
    void FireAllProjectiles() override {
        BaseSpreadShotState::FireAllProjectiles();
        ShakeCamera(0.25f);
        Sounds::PlayAudioWithDistance("MageFireballRelease", parent->Position());
    }
};

}  // namespace

// Looses a stream of weaving bolts, raises pillars of fire, and casts a fan of orbs.
class FlameMage : public Mage {
    // A single cast sends five waves. An arc is made disabled, and is enabled with its speed only
    // when it is fired.
    class FlameMageSpreadShotState : public BaseSpreadShotState {
    public:
        using BaseSpreadShotState::BaseSpreadShotState;

        void SetVars() override {
            projectileTemplate = FireArc::Template();
            waveTime = 0.025f;
            waveCount = 5;
            trackTarget = false;
            loopingCastingAnim = true;
            castingAnimName = "CastAlt";
        }
        // Firing leaves holdTime at 0, so each entry sets it again, before the base starts the
        // cast. Without this a second cast would begin with no hold at all.
        void OnEnter() override {
            holdTime = StdWindupTime();
            BaseSpreadShotState::OnEnter();
            Sounds::PlayAudioWithDistance("FireChargeup", parent->Position());
        }
        void ExtraCreateSettings(Projectile& shot) override {
            EmitFireBurst();
            auto& arc = static_cast<FireArc&>(shot);
            // The exchange hands over the old value and stores its opposite, so five arcs in a row
            // get false, true, false, true, false. Entry does not reset the flag, so the next cast
            // would then begin with true.
            arc.positiveApproach = std::exchange(positiveArc, !positiveArc);
            arc.targetVector = targetVector;
            arc.flyTime = 0.75f;
            arc.arcRange = parent->Draws().Range(2.5f, 5.0f);
            arc.FlipSprite(targetVector);
            arc.SetEnabled(false);
        }
        void OnProjectileHold() override {
            BaseSpreadShotState::OnProjectileHold();
            EmitFireBurst();
        }
        void ExtraFireSettings(Projectile& arc) override {
            arc.moveSpeed = projectileSpeed;
            arc.SetEnabled(true);
            Sounds::PlayAudioWithDistance("MageFireballRelease", parent->Position());
            ShakeCamera(0.25f);
            EmitFireBurst();
            holdTime = 0;  // Only the first is held.
        }

    private:
        static constexpr float projectileSpeed = 16;

        void EmitFireBurst() const { EmitGatheringFlames(parent->HurtBoxPosition(), targetVector); }

        bool positiveArc = false;
    };

    // The pillar itself is the warning: it is made on entry with the wind-up as its delay, so it
    // is due as the wind-up ends. Strike is therefore left empty.
    class FlameMageFirePillarState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override {
            castingAnimName = "Raise";
            windupFactor = 2;
            strikePose = 1;
        }
        // The base must enter first, because it works out windupTime, which the pillar takes as
        // its delay. With a factor of 2 that is twice the standard wind-up.
        void OnEnter() override {
            StandingCast::OnEnter();
            exitTime = 2 * StdExitTime();
            CreateFirePillar();
        }
        void ExitTransition() override { fsm->ChangeState("Reposition"); }
        // Being hurt or killed calls the pillar off. Leaving for any other state lets it burn on,
        // since its duration of 2.5 may well outlast the cast.
        void OnExit() override {
            StandingCast::OnExit();
            if (currentFirePillar && (fsm->NextStateName() == "Hurt" || fsm->NextStateName() == "Dead"))
                currentFirePillar->Reset();
        }

    private:
        void CreateFirePillar() {
            // The spot is drawn once, around where the target stands on entry, so a target who
            // keeps moving can leave it behind.
            const Vec2 spot = Randomize(parent->closestTargetInfo().position, 1, 0.5f, 1, parent->Draws());
            currentFirePillar = MakeOwnHazard<FirePillar>(FirePillar::Template(), spot);
            Arm(currentFirePillar->attack);
            currentFirePillar->delay = windupTime;
            currentFirePillar->duration = 2.5f;
        }

        Ref<FirePillar> currentFirePillar;
    };

    class FlameMageIgnitionOrbState : public IgnitionShotState {
    public:
        using IgnitionShotState::IgnitionShotState;

        void SetVars() override {
            IgnitionShotState::SetVars();
            projectileCount = 5;
            totalPositionCount = 24;
            holdTime = StdWindupTime();
            castingAnimName = "PBAoE";
        }
    };

    // The name given to AddCasterStates is the one the arc skill is added under, so the two
    // strings must change together. The arcs take the default rules. The orbs need a target at
    // least 2 away, while the pillar sets no lower limit.
    void InitFSM() override {
        AddCasterStates("FlameMageFireArc").attackCD = 3.25f;
        AddSkill<FlameMageSpreadShotState>("FlameMageFireArc");
        AddSkill<FlameMageFirePillarState>("FlameMageFirePillar",
                                           {.difficulty = 1, .priority = 5, .maxRadius = attackRadius, .cooldown = 6});
        AddSkill<FlameMageIgnitionOrbState>(
            "FlameMageIgnitionOrb",
            {.difficulty = 2, .priority = 6, .minRadius = 2, .maxRadius = attackRadius, .cooldown = 7});
    }
};

// Casts single orbs, and calls a fire minion, a wisp and a brazier idol.
class FlameSummoner : public Summoner {
    // The same orb volley cut down to one orb in one position, held for half a second.
    class FlameSummonerAttackState : public IgnitionShotState {
    public:
        using IgnitionShotState::IgnitionShotState;

        void SetVars() override {
            IgnitionShotState::SetVars();
            loopingCastingAnim = true;
            holdTime = 0.5f;
            totalPositionCount = 1;
            spawnRange = 1.25f;
            castingAnimName = "Charging";
        }
        // The charging clip loops for as long as the orb is held, so the release has to start the
        // casting clip itself.
        void FireAllProjectiles() override {
            IgnitionShotState::FireAllProjectiles();
            PlayDirectional(parent->anim, "Cast");
        }
    };

    void InitFSM() override {
        AddSummonerStates("FlameSummonerAttack");
        AddSkill<FlameSummonerAttackState>("FlameSummonerAttack");
        AddElementSummons("Flame", FireMinion::Template(), FlameSeeker::Template());
    }
};

REGISTER_ENEMY(FlameMage);
REGISTER_ENEMY(FlameSummoner);
