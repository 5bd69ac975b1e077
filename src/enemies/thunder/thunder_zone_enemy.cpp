/*
 * Gives a zone enemy its own attack and hurt states, and two bursts of effects that are reached by
 * name. The attack plays its charge on entry, then drops a bomb and a lightning strike when
 * executed, counting each drop in its run. On leaving, that count is weighed against the owner's:
 * a copy that follows a host makes up or takes back the difference, while one that does not follow
 * records its count for others to compare with.
 */
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/shock_bomb.h"
#include "attacks/hazards.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/fields.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

// An idol of brass and copper that carries a storm in its bowl: it drills the charge into the floor beneath it, where
// a bomb of sparks spreads and bursts, and it clangs and sheds sparks when struck.
class ThunderZoneEnemy : public ZoneEnemy {
public:
    void Bind(Fields& f) override {
        ZoneEnemy::Bind(f);
        // Nothing in this class calls these two methods directly. They are reached by the strings
        // given here, which have to stay as they are even if a method is renamed.
        f.Method("EmitSpark", this, &ThunderZoneEnemy::EmitSpark);
        f.Method("EmitDestroyEffects", this, &ThunderZoneEnemy::EmitDestroyEffects);
    }

    void EmitSpark() {
        const Vec2 at = Position();
        EmitEffect("LightningHitEffect", {2, at, ParticleEffectOverrides::StartSpeed1});
        EmitEffect("MetalSparkEmitter", {3, at, ParticleEffectOverrides::StartSpeed5});
        Sounds::PlayAudioWithDistance("MetalClang", at, nullptr, Sounds::standardMaxDistance, 0.18f,
                                      Random::Looks().Range(2.0f, 2.2f));
    }
    void EmitDestroyEffects() {
        const Vec2 at = Position() + Vec2(0, 1);
        EmitEffect("MetalSparkEmitter", {6, at, ParticleEffectOverrides::StartSpeed5});
        EmitEffect("MetalDebrisEmitter", {6, at});
        EmitEffect("MetalDebrisEmitter", {3, at, ParticleEffectOverrides::StartSpeed1});
        Sounds::PlayAt("MetalBreak", at);
    }

private:
    class ThunderZoneAttackState : public State<ThunderZoneEnemy, ZoneAttackState> {
    public:
        ThunderZoneAttackState(std::string stateName, FSM* parentFSM, ThunderZoneEnemy* owner)
            : State(std::move(stateName), parentFSM, owner) {
            freezeAnimOnWindup = false;
        }

        void OnEnter() override {
            ZoneAttackState::OnEnter();
            // The ledger starts afresh before this run can drop anything, and is told whether this
            // copy follows a host.
            made.Restart(fsm->FollowsHost());
            parent->anim->Play("Charge", 0);
            Sounds::PlayAudioWithDistance("DrillShort", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                          Random::Looks().Range(2.0f, 3.0f));
            // The debris is mere decoration: if the pool yields none, the attack goes on without
            // it.
            if (const auto debris = PoolManager::GetPoolItem<RockDebrisEmitter>())
                debris->EmitSingle(RockDebrisType::Dark,
                                   {6, parent->Position(), RockDebrisEmitter::SmallCircleExplosionOverride});
        }
        void ExecuteAttack() override {
            ZoneAttackState::ExecuteAttack();
            parent->anim->Play("Attack", 0);
            DropBomb();
            ShakeCamera(0.25f);
        }
        // A guest's copy drops the bomb that the host's idol dropped and it had not yet, and takes back one that the
        // host's never dropped.
        void OnExit() override {
            // The number owed is read once, before the loop, because DropBomb raises run->bombs as
            // it goes. With 1 owed and no bombs yet, one is dropped and the count becomes 1, and
            // the next line asks again with that new count.
            for (int owed = parent->VolleysOwed(run->bombs); owed > 0; --owed) DropBomb();
            // A negative answer means this copy dropped too many. At -1 the sign is turned and one
            // volley is taken back through the ledger.
            if (parent->VolleysOwed(run->bombs) < 0) made.TakeBack(-parent->VolleysOwed(run->bombs), parent);
            // Only a copy that follows no host writes this number; a follower would overwrite the
            // count it is measured against.
            if (!fsm->FollowsHost()) parent->volleysOnLeaving = run->bombs;
        }

    private:
        void DropBomb() {
            const Vec2 at = parent->Position();
            // Passing the ledger lets the bomb be taken back later. The strike below is made
            // without it, so TakeBack has no record of the strike.
            if (const auto bomb = MakeHazard<ShockBomb>(ShockBomb::Template(), nullptr, at, {}, &made)) {
                bomb->Init(parent->skillCategory, "ThunderZoneAttack", true, 2, 3);
                bomb->useCastingCircle = true;
            }
            Spawning::MakeCopy<LightningStrike>(LightningStrike::Template(), nullptr, at);
            // Closes the volley even when no bomb could be made, so that the ledger and run->bombs
            // advance together, one for each drop.
            made.EndVolley();
            ++run->bombs;
        }

        HazardLedger made;
        // What each run of it begins without.
        struct Run {
            int bombs = 0;
        };
        Fresh<Run> run{*this};
    };

    class ThunderZoneHurtState : public State<ThunderZoneEnemy, ZoneHurtState> {
    public:
        using State::State;

        void OnEnter() override {
            ZoneHurtState::OnEnter();
            const Vec2 at = parent->Position() + Vec2(0, 1);
            EmitEffect("MetalDebrisEmitter", {2, at});
            EmitEffect("MetalSparkEmitter", {6, at, ParticleEffectOverrides::StartSpeed5});
            Sounds::PlayAt("MetalHit", at);
            Sounds::PlayAudioWithDistance("Squeak0", at, nullptr, Sounds::standardMaxDistance, -1,
                                          Random::Looks().Range(0.5f, 0.6f));
        }
    };

    void InitFSM() override {
        ZoneEnemy::InitFSM();
        AddState<ThunderZoneAttackState>("Attack");
        AddState<EnemyFallState>("Fall");
        // Hurt is replaced rather than added, so the base class's InitFSM has to run first.
        fsm->ReplaceState<ThunderZoneHurtState>("Hurt", this);
    }
};

REGISTER_ENEMY(ThunderZoneEnemy);
