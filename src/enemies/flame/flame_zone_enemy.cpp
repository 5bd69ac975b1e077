/*
 * A walking brazier whose attack is a series of stamps, each throwing one fireball to a random
 * spot. The attack state counts its stamps, and on leaving uses that count to bring a guest's copy
 * level with the host's enemy, by throwing more or by taking some back. The spots come from the
 * enemy's own draws, so the number and order of draws in a stamp must stay the same on both sides.
 * The hurt and dead states add metal, smoke and sound to those of ZoneEnemy.
 */
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/thrown/thrown_fire.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"

// A walking brazier, which scatters fireballs all round it.
class FlameZoneEnemy : public ZoneEnemy {
    // Debris and smoke come from the body, half a unit above the position at the feet.
    static constexpr Vec2 bodyOffset{0, 0.5f};

    class FlameZoneAttackState : public ZoneAttackState {
    public:
        using ZoneAttackState::ZoneAttackState;

        // The ledger must be started afresh before the first stamp, so that it holds only this
        // attack's fireballs. It is told whether this enemy follows a host, as only a copy has to
        // take any back.
        void OnEnter() override {
            ZoneAttackState::OnEnter();
            made.Restart(fsm->FollowsHost());
            PlayFireBurst();
            chargeAudio = Sounds::PlayAudioWithDistance(chargeSound, parent->Position(), nullptr,
                                                        Sounds::standardMaxDistance, 0.2f);
        }
        // Runs again and again until the attack is over. The first call starts the ticks and cuts
        // the charging sound; each ready tick stamps, and when the ticks are done the base
        // finishes the attack.
        void ExecuteAttack() override {
            if (!std::exchange(run->started, true)) {
                stampTimer.BeginTicks(atkCount, atkInterval);
                StopAudio();
            }
            const StopwatchState tick = stampTimer.Tick();
            if (tick == StopwatchState::Done) return ZoneAttackState::ExecuteAttack();
            if (tick == StopwatchState::Ready) return Stamp();
            const float clipTime = GetAnimTime(parent->anim);
            // Below the strike pose the clip is restarted every frame, which holds it at its
            // beginning. A stamp puts it at 0.5, and from there it plays out to its end before it
            // is held again.
            if (clipTime < strikePose || clipTime >= 1) PlayDirectional(parent->anim, "Attack");
        }
        // A guest's copy, a moment behind, throws as it leaves what the host's enemy threw and it has not yet, to the
        // same spots, drawn in the same order; ahead, it takes back what the host's never threw, struck first.
        void OnExit() override {
            StopAudio();
            int& stamps = run->stamps;
            // If the host's enemy threw 5 and this copy 3, two are owed and two more stamps
            // follow. stamps is a reference, so it grows with each one, and atkCount caps the
            // total.
            for (int owed = parent->VolleysOwed(stamps); owed > 0 && stamps < atkCount; --owed) Stamp();
            // A copy that is one ahead gets -1 here and asks for one volley back. The count falls
            // by what TakeBack returns.
            if (parent->VolleysOwed(stamps) < 0) stamps -= made.TakeBack(-parent->VolleysOwed(stamps), parent);
            // Only the enemy that follows no host records its count, as the figure for the copies
            // to match.
            if (!fsm->FollowsHost()) parent->volleysOnLeaving = stamps;
        }

    private:
        static constexpr float strikePose = 0.5f;
        static constexpr std::string_view chargeSound = "VacuumExplosionForm";

        // The source is pooled, and may be playing another sound by now.
        void StopAudio() {
            // The handle is emptied as it is read, so the second call, on leaving after a full
            // attack, does nothing.
            const Ref<AudioSource> source = std::exchange(chargeAudio, nullptr);
            const SoundClip* sound = SoundManager::FindClip(chargeSound);
            if (source && sound && source->Clip() == sound->audioClip) source->Stop();
        }
        void PlayFireBurst() const { EmitFireBurst(3, parent->HurtBoxPosition()); }
        // The count rises first, so it includes the ball about to be thrown. The angle is drawn
        // before the distance, in statements of their own, which fixes their order; a draw added
        // here must be made on host and copy alike. The distance is at least 1, so no ball is
        // aimed at the brazier's own feet.
        void Stamp() {
            ++run->stamps;
            PlayDirectional(parent->anim, "Attack", strikePose);
            Rng& draws = parent->Draws();
            const Vec2 direction = Vec2::FromAngle(draws.Range(0.0f, 360.0f));
            CreateThrownFireball(direction * draws.Range(1.0f, parent->attackRadius));
            PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(20, 0.1f, 4, -1, parent->Position());
        }
        void CreateThrownFireball(Vec2 offset) {
            const Vec2 start = parent->Position();
            // Passing the ledger enters the fireball in it, and EndVolley closes the entry, so one
            // stamp is one volley and the two counts can be compared.
            const auto fireball = MakeHazard<ThrownFireball>(ThrownFireball::Template(), nullptr, start, {}, &made);
            made.EndVolley();
            // A wall or obstacle in the way shortens the throw, so the ball does not come down
            // beyond it.
            fireball->targetPosition =
                SpaceQueries::GetLinecastVector(start, start + offset, ChaosCollisions::layerAllWallAndObst);
            // The sign gives the turn: -1 for a throw to the right, 1 for one to the left or
            // straight up or down.
            fireball->Initialize(parent->skillCategory, "FlameZoneAttack", 1, {0, 0, offset.x > 0 ? -1.0f : 1.0f});
            fireball->spriteStartPosition = parent->atkTrans->LocalPosition();
            fireball->baseFlightTime = 0.625f;
            fireball->atkRadius = 1.5f;
            fireball->atkDuration = 0.125f;
            fireball->throwHeight = 5;
            PlayFireBurst();
            EmitEffect("SmokeEmitter", {4, start});
        }

        // Harder means more balls, faster: 3 at an interval of 0.5 for difficulty 0, and 5 at 0.35
        // for difficulty 1 or more. The cast cuts off the fraction, so 0.4 gives 3.8 and thus
        // still 3. Both are fixed when the state is built and do not follow a later change.
        const int atkCount = static_cast<int>(3 + 2 * Math::Clamp01(parent->DifficultyValue()));
        const float atkInterval = 0.5f - 0.15f * Math::Clamp01(parent->DifficultyValue());
        struct Run {
            bool started = false;
            int stamps = 0;
        };
        StateTimer stampTimer{*this};
        Fresh<Run> run{*this};
        HazardLedger made;  // On a copy, to take back.
        Ref<AudioSource> chargeAudio;
    };

    class FlameZoneHurtState : public ZoneHurtState {
    public:
        using ZoneHurtState::ZoneHurtState;

        void OnEnter() override {
            ZoneHurtState::OnEnter();
            EmitEffect("MetalDebrisEmitter", {2, parent->Position() + bodyOffset});
        }
        // The base is not called, so these two sounds replace its own, whereas the death sound
        // below is added to the base's.
        void PlayHurtAudio() override {
            PlayAtPitch("Squeak0", parent->Position(), 0.5f, 0.6f);
            Sounds::PlayAt("MetalHit", parent->Position());
        }
    };

    class FlameZoneDeadState : public ZoneDeadState {
    public:
        using ZoneDeadState::ZoneDeadState;

        void OnEnter() override {
            ZoneDeadState::OnEnter();
            const Vec2 body = parent->Position() + bodyOffset;
            EmitEffect("SmokeEmitter", {12, body});
            EmitEffect("MetalDebrisEmitter", {10, body});
            EmitFireBurst(3, body);
        }
        void PlayDeadAudio() override {
            ZoneDeadState::PlayDeadAudio();
            Sounds::PlayAt("MetalBreak", parent->Position());
        }
    };

    // The base sets up its machine first, and the brazier's own versions are added after it.
    void InitFSM() override {
        ZoneEnemy::InitFSM();
        AddState<FlameZoneAttackState>("Attack");
        AddState<EnemyFallState>("Fall");
        AddState<FlameZoneHurtState>("Hurt");
        AddState<FlameZoneDeadState>("Dead");
    }

    void PlayFootstep() { PlayAtPitch("MetalFootstep", Position(), 1.5f, 2); }

public:
    // Makes the footstep callable by name from outside the code, so the string must stay the same
    // even if the method is renamed. The base call keeps the inherited fields bound.
    void Bind(Fields& f) override {
        ZoneEnemy::Bind(f);
        f.Method("PlayFootstep", this, &FlameZoneEnemy::PlayFootstep);
    }
};

REGISTER_ENEMY(FlameZoneEnemy);
