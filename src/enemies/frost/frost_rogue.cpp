/*
 * Builds a rogue whose three skills each prepare during a wind-up and commit when it ends. The
 * dagger is made on entry, carried in the hand and let go by Throw, while the line owned by the
 * enemy shows its path. The two dashes share a base that holds the dash back through a crouch and
 * then calls Leave, where each drops its own hazard. All three check on exit whether a volley is
 * still owed, so one cut short can still deliver it.
 */
#include "areaeffects/ice/ice_bomb.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/enemy_spawn.h"
#include "enemies/objects/ice_objects.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// Never hides: it throws a dagger of ice down a fading red line, springs back leaving a copy of itself in ice, and
// dashes in dropping a bomb of ice behind it.
class FrostRogue : public Rogue {
public:
    void InitComponents() override {
        Rogue::InitComponents();
        // Stays empty if nothing of that name is found, which is why the line is tested before
        // each use.
        targetLine = Find<TargetLine>("TargetLine");
    }

    Ref<TargetLine> targetLine;

private:
    void ShowLine(bool status) {
        if (targetLine) targetLine->IsVisible(status);
    }

    class FrostRogueThrowDaggerState : public State<FrostRogue, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            PlayDirSimple(parent->anim, "Charging");
            windupTime = 1.5f * StdWindupTime();
            BeginWindup();
            // The aim is fixed here and the line below gets the same vector, so the dagger flies
            // where the line showed even if the target has moved since.
            throwVector = targetVector;
            const Vec2 hand = Hand();
            // Vec2::Up is only a starting direction; Throw aims it anew.
            if ((currentIceDagger = MakeOwnShot(IceDaggerProjectile::Template(), hand, Vec2::Up))) {
                // With its attack box off the dagger cannot hit anyone while still in the hand.
                // Throw turns it on again.
                currentIceDagger->attackBox->Object().SetActive(false);
                // Held pointing backwards: a rogue facing right holds it to the left.
                currentIceDagger->Object().SetLocalRotation(
                    Geometry::GetRotationQuaternion(parent->isFacingRight ? Vec2::Left : Vec2::Right));
                currentIceDagger->Show();
            }
            if (TargetLine* line = parent->targetLine.Get()) {
                line->aimVector = targetVector;
                line->maxRange = 15;
                if (line->line) line->line->SetColor(Color{lineColor.r, lineColor.g, lineColor.b, 0.75f});
            }
            parent->ShowLine(true);
        }
        void WindupUpdate() override {
            if (currentIceDagger) {
                currentIceDagger->Object().SetPosition(Hand());
                // Renewed on each update, or a long wind-up could use up the flight time before
                // the throw.
                currentIceDagger->RefreshFlightTime();
            }
            // The alpha falls from 0.75 as the wind-up passes: at a share of 0.5 it is 0.75 * 0.5
            // = 0.375, and at 1 the line is gone.
            if (parent->targetLine && parent->targetLine->line)
                parent->targetLine->line->SetColor(
                    Color{lineColor.r, lineColor.g, lineColor.b, 0.75f * (1 - windupTimer.Share())});
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            PlayDirectional(parent->anim, "Attack", 0.9f);
            parent->ShowLine(false);
            Throw();
        }
        void OnExit() override {
            // Left before the throw with a volley still owed, the dagger is thrown now. Throw
            // empties the reference, so the take-back below meets only a dagger that never flew.
            if (currentIceDagger && VolleysOwed() > 0) Throw();
            SkillState::OnExit();
            // Needed here as well as in ExecuteSkill, because leaving during the wind-up skips
            // that one.
            parent->ShowLine(false);
            if (currentIceDagger) TakeBackHazard(currentIceDagger->Object(), parent);
            currentIceDagger = nullptr;
        }

    private:
        // Falls back to the hurt box when the enemy has no left hand transform.
        Vec2 Hand() const {
            return parent->leftHandTrans ? parent->leftHandTrans->Position() : parent->HurtBoxPosition();
        }
        void Throw() {
            if (!currentIceDagger) return;
            // The flight starts from the hurt box and not from the hand that held the dagger.
            currentIceDagger->Object().SetPosition(parent->HurtBoxPosition());
            currentIceDagger->attackBox->Object().SetActive(true);
            currentIceDagger->pointTowardMoveVector = false;
            currentIceDagger->Aim(throwVector);
            // From here the dagger is on its own: with the reference empty, OnExit can neither
            // throw it twice nor take it back.
            currentIceDagger = nullptr;
            Sounds::PlayAt("StandardThrow", parent->Position());
            Sounds::PlayAt("IceDaggerBasic", parent->Position());
            // Reached only with a dagger in hand, so a throw that had none is not counted.
            CountVolley();
        }

        Ref<Projectile> currentIceDagger;
        Vec2 throwVector;
        // The alpha of 0 is never shown, as both places that colour the line bring their own.
        Color lineColor{0.8f, 0, 0, 0};
    };

    // A dash that waits out its wind-up crouched, then sets off.
    class FrostDash : public State<FrostRogue, DashState> {
    public:
        using State::State;

        void OnEnter() override {
            DashState::OnEnter();
            // Comes after the base entry, so that movement still under way then does not carry the
            // rogue through its crouch.
            parent->movement->EndMovement();
            BeginWindup(0.5f * StdWindupTime());
        }
        void Update() override {
            // Until the wind-up is complete the base gets no update, here or in FixedUpdate, so
            // the dash neither moves nor runs out during the crouch.
            if (progress->windupComplete) return DashState::Update();
            PlayCastingAnim();
            if (windupTimer.Running()) return;
            // Marked before setting off, so that OnExit does not call Leave a second time.
            progress->windupComplete = true;
            SetOff();
        }
        void FixedUpdate() override {
            if (progress->windupComplete) DashState::FixedUpdate();
        }
        void OnExit() override {
            // Left while still crouching, but with a volley owed: the hazard is dropped all the
            // same, without the dash effects that SetOff would play.
            if (!progress->windupComplete && VolleysOwed() > 0) Leave();
            DashState::OnExit();
        }

    protected:
        // Called once as the dash sets off, or from OnExit in its place. Overrides must therefore
        // not count on the dash having begun.
        virtual void Leave() {}

    private:
        void SetOff() {
            // Leave goes first, while the rogue still stands where it crouched. Both dashes below
            // turn playDashEffects off, so their effects are played here instead, after the
            // crouch.
            Leave();
            dash.PlayEffects(dashVector);
            CountVolley();
        }
    };

    class FrostRogueIceDecoyState : public FrostDash {
    public:
        using FrostDash::FrostDash;

        void SetVars() override {
            playDashEffects = trackTarget = false;
            dashAway = true;
            castingAnimName = "Crouch";
            dashSpeed = 40;
        }

    private:
        void Leave() override {
            PlayDirSimple(parent->anim, "BackDash");
            Sounds::PlayAt("IceDash", parent->Position());
            Sounds::PlayAt("IceSolidify", parent->Position());
            const auto decoy = MakeOwnHazard<IceDecoy>(IceDecoy::Template());
            // Without a decoy the sounds and the back dash still play; only the burst of ice is
            // lost.
            if (!decoy) return;
            decoy->parentGroup = &Roster::enemies;
            Arm(decoy->attack.Get());
            decoy->duration = 1.5f;
            decoy->facingDirection = parent->facingDirection;
            decoy->isFacingRight = parent->isFacingRight;
            // Copied once, so the decoy gets the sprite of this moment and this code does not pass
            // it later frames.
            if (decoy->spriteRenderer && parent->spriteRenderer) {
                decoy->spriteRenderer->sprite = parent->spriteRenderer->sprite;
                decoy->spriteRenderer->flipX = parent->spriteRenderer->flipX;
            }
            EmitEffect("IcicleBreakEffect", {100, parent->Position()});
        }
    };

    class FrostRogueIceBombState : public FrostDash {
    public:
        using FrostDash::FrostDash;

        void SetVars() override {
            playDashEffects = trackTarget = false;
            // Unlike the decoy's dash, this one leaves dashAway and dashSpeed as the base has
            // them.
            castingAnimName = "Crouch";
        }

    private:
        void Leave() override {
            if (const auto bomb = MakeOwnHazard<IceBomb>(IceBomb::Template())) {
                Arm(bomb->attackBox.Get());
                bomb->attackAllies = true;
                // A higher difficulty shortens the fuse: 0 or below gives 1, 0.5 gives 0.875, and
                // 1 or more gives 0.75.
                bomb->fuseDuration = currentDiffValue < 0 ? 1 : 1 - 0.25f * Math::Clamp01(currentDiffValue);
            }
            Sounds::PlayAt("IceDash", parent->Position());
            PlayDirSimple(parent->anim, "Dash");
        }
    };

    void InitFSM() override {
        attackSkillID = "FrostRogueAttack";
        // Unlike other rogues it has no "Frozen": ice does not hold it.
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<SurroundState>("Surround");
        AddState<AttackStateRotational>("Attack");
        AddState<EnemyHurtState>("Hurt");
        AddState<EnemyDeadState>("Dead");
        AddState<EnemyFallState>("Fall");
        AddPitDash(0);
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
        // The ranges overlap: at a distance of 3 all three skills are in reach, at 1 the dagger is
        // too close to its target, and at 6 only the dagger reaches.
        AddSkill<FrostRogueThrowDaggerState>("FrostRogueThrowDagger",
                                             {.priority = 5, .minRadius = 2, .maxRadius = 8.5f, .cooldown = 7});
        AddSkill<FrostRogueIceDecoyState>("FrostRogueIceDecoy",
                                          {.difficulty = 1, .priority = 7, .maxRadius = 4, .cooldown = 7});
        AddSkill<FrostRogueIceBombState>("FrostRogueIceBomb",
                                         {.difficulty = 2, .priority = 6, .maxRadius = 3.25f, .cooldown = 8});
    }
};

REGISTER_ENEMY(FrostRogue);
