/*
 * Builds a quick enemy whose movement skills share one flight: a delay, a hidden straight move, a
 * landing and an exit. Update handles the delay and the exit while FixedUpdate moves the body, and
 * the two are joined by flags that start afresh with each run. The drop and the strike derive from
 * that flight and override where it goes and what happens at either end. The star and the bombs
 * are ordinary casts, but a star that hits a player switches the state machine to the drop by
 * name. Attacks and shots call back into the states that made them, so those handlers are removed
 * before the state lets go of them.
 */
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/shock_bomb.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/util/shared.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "enemies/thunder/thunder_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"

struct SkillRules;

// Its three stabs strike at the row's three levels, the first being the dart's own.
namespace {
SKILL_LEVELS(TeleStrikeLevel, first, second, third);
READS_SKILL_LEVELS("ThunderRogueTeleStrike", TeleStrikeLevel);
}  // namespace

// A rogue who moves as lightning does: it flashes from spot to spot unseen, throws a star of lightning and, if it
// strikes, is on its victim in a bolt; it darts through its foe and stabs it from three sides, and lays shock bombs
// either side of it.
class ThunderRogue : public Rogue {
public:
    void InitComponents() override {
        Rogue::InitComponents();
        targetLine = Find<TargetLine>("TargetLine");
    }

    // Can be empty if no such child is found; the star state tests it before each use.
    Ref<TargetLine> targetLine;

private:
    // A short flight in a straight line, unseen and untouchable, after a moment's crackle.
    class ThunderRogueLightningMoveState : public State<ThunderRogue, StealthState> {
    public:
        ThunderRogueLightningMoveState(std::string stateName, FSM* parentFSM, ThunderRogue* owner,
                                       const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            requireLineOfSight = false;
            castingAnimName = "Stealth";
            disablePowerUpEffect = true;
            // The sprite, shadow, hurt box and floor collider go off together for the flight, so
            // each way out of the state has to reach EndStealth to bring them back.
            disableParentSprite = disableHurtBox = disableFloorCollider = disableShadowSprite = true;
            parentSprite = owner->spriteRenderer;
            parentShadowSprite = owner->shadowSprite;
            stealthEnterTime = 0;
        }

        // delayTime is read here, so a derived state that wants another delay must set it before
        // calling this.
        void OnEnter() override {
            StealthState::OnEnter();
            parent->movement->EndMovement();
            delayTimer.Begin(delayTime);
            ShakeCamera(0.16f);
        }
        // The first pass after the delay picks the path and starts the move, then returns. Later
        // passes only wait: exitTimer is not started until the landing, so moveCompleted is tested
        // first.
        void Update() override {
            if (!flight->delayCompleted) {
                if (delayTimer.Running()) return;
                flight->delayCompleted = true;
                DeactivatePowerUpEffect();
                BeginStealth();
                startPos = parent->Position();
                // The end point is chosen at take-off and not on entry, so the flight goes to
                // where the target is after the delay. The linecast against walls and obstacles
                // has the last word on it, so the flight can stop short of the target.
                endPos =
                    SpaceQueries::GetLinecastVector(startPos, TargetPosition(), ChaosCollisions::layerAllWallAndObst);
                moveTimer.Begin(moveTime);
                OnMoveStart(startPos, endPos);
                CountVolley();
                return;
            }
            if (flight->moveCompleted && exitTimer.Done()) ExitTransition();
        }
        // Moves the body by the share of moveTime that has passed: going from x = 0 to x = 4, a
        // share of 0.5 puts it at 2. A timer that is no longer running counts as 1, which snaps
        // the body to endPos and lands it. The strike relies on this, stopping the timer and
        // changing endPos to land early.
        void FixedUpdate() override {
            if (!flight->delayCompleted || flight->moveCompleted) return;
            const float moveLerpVal = moveTimer.Running() ? moveTimer.Share() : 1;
            parent->SetPosition(Lerp(startPos, endPos, Math::Clamp01(moveLerpVal)));
            if (moveLerpVal < 1) return;
            // Set before the landing steps so that later fixed updates return at the top and the
            // landing happens once.
            flight->moveCompleted = true;
            EndStealth();
            ToggleStealthEffects(false);
            // The clip name is read only now, so a hit during the flight can still replace it.
            PlayDirectional(parent->anim.Get(), flight->endAnimName, 1);
            OnMoveEnd(startPos, endPos);
            exitTimer.Begin(StdExitTime());
        }
        // Stealth holds unless the current state's name contains Hurt or Dead. It is a substring
        // search, so a new state with either word in its name would break stealth as well. The
        // argument is ignored.
        bool StealthCheck(bool = true) const override {
            const std::string& current = fsm->CurrentStateName();
            return current.find("Hurt") == std::string::npos && current.find("Dead") == std::string::npos;
        }
        // After a normal landing stealth has already ended; this second call covers a flight that
        // was cut short before it landed.
        void OnExit() override {
            StealthState::OnExit();
            EndStealth();
        }

    protected:
        // Without a target the rogue's own position is returned, which makes a flight of no
        // length; the rest of the sequence still runs.
        virtual Vec2 TargetPosition() {
            const TargetInfo& target = parent->closestTargetInfo();
            return target ? target.position : parent->Position();
        }
        virtual void OnMoveStart(Vec2 /*start*/, Vec2 /*end*/) {}
        virtual void OnMoveEnd(Vec2 /*start*/, Vec2 /*end*/) {}

        // Renewed for each run, so a clip name set by an earlier hit goes back to the default.
        struct Flight {
            bool delayCompleted = false, moveCompleted = false;
            std::string endAnimName = "Crouch";  // The clip that it lands in.
        };
        Fresh<Flight> flight{*this};
        StateTimer delayTimer{*this}, moveTimer{*this};
        Vec2 startPos, endPos;
        // Defaults for the plain flight. They are not renewed between runs, so a state that
        // changes them sets them again on each entry.
        float delayTime = 0.125f, moveTime = 0.125f;
    };

    // It is upon its foe in a bolt, and bursts where it lands.
    class ThunderRogueThunderDropState : public ThunderRogueLightningMoveState {
    public:
        using ThunderRogueLightningMoveState::ThunderRogueLightningMoveState;

    protected:
        // Called after the delay, it refreshes the target within maxActivationRadius, which
        // InitFSM sets to 20 for this state.
        Vec2 TargetPosition() override {
            const TargetInfo& target = parent->UpdateTargetInfo(maxActivationRadius);
            return target ? target.position : parent->Position();
        }
        void OnMoveStart(Vec2 start, Vec2 /*end*/) override {
            MakeOwnHazard(LightningStrike::Template(), start);
            EmitEffect("LightningHitEffect", {10, start});
        }
        // Everything here happens at the end point the linecast allowed, which may lie short of
        // the victim if something stood in the way.
        void OnMoveEnd(Vec2 /*start*/, Vec2 end) override {
            ElementalBurst::CreateBurst(LightningBurst::Template(), end, parent->skillCategory, skillID, 1, 2.5f,
                                        false);
            MakeOwnHazard(LightningStrike::Template(), end);
            EmitEffect("LightningHitEffect", {10, end});
            Sounds::PlayAt("ThunderClap", end);
            ShakeCamera(0.2f);
        }
    };

    // It darts along a flickering line; whoever it meets it stabs three times from three sides.
    class ThunderRogueTeleStrikeState : public ThunderRogueLightningMoveState {
    public:
        using ThunderRogueLightningMoveState::ThunderRogueLightningMoveState;

        // The whole wind-up is spent as the flight's delay, so delayTime is set before the base
        // entry starts its timer. The warning line lasts just as long and vanishes as the dart
        // leaves. It is drawn after the base entry, since TargetPosition depends on targetVector.
        void OnEnter() override {
            delayTime = StdWindupTime();
            moveTime = 0.05f;
            ThunderRogueLightningMoveState::OnEnter();
            currentPosition = parent->HurtBoxPosition();
            WarnLightning(*this, currentPosition, TargetPosition() + Vec2(0, 1), delayTime);
            EmitEffect("LightningHitEffect", {10, currentPosition});
            Sounds::PlayAt("BallLightningLoop", currentPosition);
        }
        // Before a hit this is the ordinary flight. Once targetHit is set the base Update is
        // skipped, so the state cannot exit between stabs. The Done case clears the flag and
        // starts the exit timer, which hands control back to the base for the exit.
        void Update() override {
            if (!stab->targetHit) return ThunderRogueLightningMoveState::Update();
            switch (atkTimer.Tick()) {
                case StopwatchState::Ready:
                    // A victim that has vanished or died gets no further stabs.
                    if (!hitEntity || hitEntity->fsm->CurrentStateName() == "Dead") {
                        atkTimer.Stop();
                    } else {
                        // The counter picks both direction and level: 0, 1 and 2 give the first
                        // side, the other side and the far side, at levels 1, 2 and 3. atkCount
                        // must therefore not exceed the size of atkVecArr.
                        Stab(hitEntity->Position(), atkVecArr[stab->atkCounter], stab->atkCounter + 1);
                        ++stab->atkCounter;
                    }
                    break;
                case StopwatchState::Running: break;
                case StopwatchState::Done:
                    stab->targetHit = false;
                    exitTimer.Begin(StdExitTime());
                    // The circle lingers for a quarter of a second so the last stab can play out.
                    // Dropping the reference at once means RemoveCircle on exit leaves it to that
                    // delay.
                    if (currentATK) currentATK->Object().Destroy(0.25f);
                    currentATK = nullptr;
                    break;
            }
        }
        // The base moves the body first, then the circle is brought to the new position. This
        // stops at the landing, because from then on Stab places the circle.
        void FixedUpdate() override {
            ThunderRogueLightningMoveState::FixedUpdate();
            if (currentATK && flight->delayCompleted && !flight->moveCompleted)
                currentATK->Object().SetPosition(parent->Position());
        }
        // Matters when the state is cut short; after a full set of stabs the reference is already
        // empty.
        void OnExit() override {
            ThunderRogueLightningMoveState::OnExit();
            RemoveCircle();
        }

    protected:
        // Aims past the foe along the line of attack and not at it: with a maxActivationRadius of
        // 5.5 the dart is 6.5 units long, before walls shorten it.
        Vec2 TargetPosition() override { return parent->Position() + targetVector * (maxActivationRadius + 1); }
        // The circle may fail to spawn, in which case the dart still flies but cannot hit; later
        // uses of currentATK test for that.
        void OnMoveStart(Vec2 start, Vec2 /*end*/) override {
            if ((currentATK = MakeOwnHazard<Attack>(Attack::CircleTemplate(), parent->Position()))) {
                Arm(currentATK.Get());
                currentATK->knockbackOverwriteVector = targetVector;
                currentATK->Object().SetLocalScale(currentATK->Object().LocalScale() * 1.25f);
                currentATK->entityCollisionEventHandlers.Add(this, &ThunderRogueTeleStrikeState::OnTargetHit);
            }
            Sounds::PlayAt("TeleStrike", start);
        }
        // The handler comes off before the stabs begin, as the same circle is used for them and
        // their hits must not count as a new dart hit. The circle stays inactive until Stab places
        // it.
        void OnMoveEnd(Vec2 start, Vec2 end) override {
            EmitTrail("LightningLine", start + Vec2(0, 1), end + Vec2(0, 1));
            if (currentATK) {
                currentATK->entityCollisionEventHandlers.Remove(this, &ThunderRogueTeleStrikeState::OnTargetHit);
                currentATK->Object().SetActive(false);
            }
            if (!stab->targetHit) {
                parent->movement->moveVector = targetVector;
                parent->movement->MoveToMoveVector(0);
            }
            ShakeCamera(0.15f);
        }

    private:
        struct StabRun {
            bool targetHit = false;
            int atkCounter = 0;
        };
        static constexpr float atkInterval = 0.15f;
        static constexpr int atkCount = 3;

        // Takes the first entity met and ignores the rest; destructible objects do not stop the
        // dart. Stopping moveTimer makes the next fixed update land at the new endPos, one unit
        // short of the victim: with an aim of (1, 0) and a victim at (5, 0), that is (4, 0).
        void OnTargetHit(Entity* entity) {
            if (stab->targetHit || !entity || IsDestructible(*entity)) return;
            stab->targetHit = true;
            moveTimer.Stop();
            hitEntity = entity;
            endPos = entity->Position() - targetVector;
            flight->endAnimName = Format("Stab{}", parent->facingDirection);
            // The stabs come 0.15 apart, so the third falls about 0.45 seconds after the hit.
            atkTimer.BeginTicks(atkCount, atkInterval, atkInterval);
            stab->atkCounter = 0;
            // A coin toss decides which side comes first. Stab stands the rogue at the victim's
            // spot minus the vector, so for an aim of (1, 0) and a victim at (5, 0) it appears at
            // (5, 1) and (5, -1) in either order, then behind at (6, 0).
            const Vec2 side = Geometry::GetPerpendicular(targetVector, parent->Draws().Value() < 0.5f);
            atkVecArr = {side, -side, -targetVector};
        }
        // Does nothing if the victim is more than 5 units away, so the rogue does not leap after
        // one that was carried off. The caller still advances its counter, so that stab is lost
        // and not postponed.
        void Stab(Vec2 spot, Vec2 vector, int level) {
            if (!currentATK || (spot - parent->Position()).Length() > 5) return;
            currentATK->Object().SetPosition(spot);
            currentATK->Object().SetActive(true);
            Arm(currentATK.Get(), level);
            currentATK->knockbackOverwriteVector = vector;
            // One circle serves all three stabs, so it is switched off and on to start the attack
            // anew on a victim who may still be standing inside it.
            currentATK->SetEnabled(false);
            currentATK->SetEnabled(true);
            // Drawn before the rogue is moved, because it starts from the hurt box's old position.
            EmitTrail("LightningLine", parent->HurtBoxPosition(), spot - vector + Vec2(0, 1));
            Sounds::PlayAt("TeleStrike", spot);
            // The linecast keeps the rogue from being put beyond something that blocks the way
            // from the victim to that side.
            parent->SetPosition(SpaceQueries::GetLinecastVector(spot, spot - vector, ChaosCollisions::layerAll));
            parent->FaceTarget(spot + vector, 4);
            PlayDirectional(parent->anim.Get(), "Stab", parent->facingDirection, 1);
        }
        // Can be called at any point of the run, since an empty reference returns at once. The
        // handler is removed before the object is destroyed.
        void RemoveCircle() {
            if (!currentATK) return;
            currentATK->entityCollisionEventHandlers.Remove(this, &ThunderRogueTeleStrikeState::OnTargetHit);
            currentATK->Object().Destroy();
            currentATK = nullptr;
        }

        Fresh<StabRun> stab{*this};
        Ref<Attack> currentATK;
        // Not cleared between runs, but it is read only while targetHit is set, and OnTargetHit
        // writes it at the same time.
        Ref<Entity> hitEntity;
        Vec2 currentPosition;
        std::array<Vec2, 3> atkVecArr;
        StateTimer atkTimer{*this};
    };

    // A star of lightning flies down its aim line; if it strikes a player the rogue is on them in a bolt.
    class ThunderRogueTeleStabState : public State<ThunderRogue, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Charging", 0);
            BeginWindup(StdWindupTime());
            exitTime = 0.25f;
            currentLightningField = PlayLightningField(parent->hurtBoxTransform, 0.25f, 20);
            if (const auto& line = parent->targetLine) {
                line->aimVector = targetVector;
                // Matches the star's reach: a speed of 28 over 0.5 seconds covers 14 units. Change
                // it along with lsMoveSpeed or lsFlyTime, or the line will show a false range.
                line->maxRange = 14;
                // tlColor has an alpha of 0, so the line takes its red, green and blue and gets
                // its own alpha of 0.75.
                if (line->line) line->line->SetColor(Color{tlColor.r, tlColor.g, tlColor.b, 0.75f});
                line->IsVisible(true);
            }
            *thrown = false;
        }
        // Ties the lightning field to the power-up effect, so whatever ends the one ends the
        // other. OnExit stops the field once more, for runs that never came through here.
        void DeactivatePowerUpEffect(bool skipBreakEffect = false) override {
            SkillState::DeactivatePowerUpEffect(skipBreakEffect);
            StopLightningField(currentLightningField, parent->hurtBoxTransform);
        }
        // The first call throws and sets the flag in one step; later calls wait until the star's
        // flight time is over before running the base. Staying in the state that long is what lets
        // a hit still lead to the drop.
        void ExecuteSkill() override {
            if (!std::exchange(*thrown, true)) Throw();
            if (delayTimer.Done()) SkillState::ExecuteSkill();
        }
        // A star still owed is thrown on the way out. ForgetShuriken comes last, so it also
        // unhooks that late star, whose hit then does damage but does not start the drop.
        void OnExit() override {
            if (!*thrown && VolleysOwed() > 0) Throw();
            SkillState::OnExit();
            StopLightningField(currentLightningField, parent->hurtBoxTransform);
            if (parent->targetLine) parent->targetLine->IsVisible(false);
            ForgetShuriken();
        }

    private:
        void Throw() {
            DeactivatePowerUpEffect();
            PlayDirectional(parent->anim.Get(), "Attack", 1);
            if (parent->targetLine) parent->targetLine->IsVisible(false);
            ShakeCamera(0.2f);
            const Vec2 at = parent->HurtBoxPosition();
            Sounds::PlayAudioWithDistance("RogueAttack", at);
            Sounds::PlayAudioWithDistance("TeleStrike", at);
            EmitEffect("LightningHitEffect", {3, at});
            if ((currentShuriken = MakeOwnShot(Shuriken::LightningTemplate(), at, targetVector))) {
                currentShuriken->Object().SetRotation({});
                currentShuriken->moveVector = targetVector;
                currentShuriken->moveSpeed = lsMoveSpeed;
                currentShuriken->flyTime = lsFlyTime;
                currentShuriken->Show();
                // Removing first keeps the handler from being registered twice on a shot that
                // already has it, which would call OnTargetHit twice for one hit.
                currentShuriken->attackBox->entityCollisionEventHandlers.Remove(
                    this, &ThunderRogueTeleStabState::OnTargetHit);
                currentShuriken->attackBox->entityCollisionEventHandlers.Add(this,
                                                                             &ThunderRogueTeleStabState::OnTargetHit);
            }
            // Runs as long as the star flies, and starts even if no star could be made, so the
            // skill still comes to its end.
            delayTimer.Begin(lsFlyTime);
            CountVolley();
        }
        // The cast yields null for a null entity and for anyone but a player, and both are
        // ignored. The star is let go before the state changes, so a second hit cannot ask for the
        // drop again. The name must match the one registered in InitFSM.
        void OnTargetHit(Entity* entity) {
            if (!dynamic_cast<Player*>(entity)) return;
            ForgetShuriken();
            fsm->ChangeState("ThunderRogueThunderDrop");
        }
        // Only unhooks the handler and drops the reference; the star itself is not destroyed and
        // flies on.
        void ForgetShuriken() {
            if (currentShuriken && currentShuriken->attackBox)
                currentShuriken->attackBox->entityCollisionEventHandlers.Remove(
                    this, &ThunderRogueTeleStabState::OnTargetHit);
            currentShuriken = nullptr;
        }

        static constexpr Color tlColor{0.8f, 0, 0, 0};
        static constexpr float lsMoveSpeed = 28, lsFlyTime = 0.5f;
        Fresh<bool> thrown{*this};
        StateTimer delayTimer{*this};
        Ref<Projectile> currentShuriken;
        Ref<ParticleEffect> currentLightningField;
    };

    // It crouches and lays two shock bombs, one either side of its foe.
    class ThunderRogueShockBombState : public State<ThunderRogue, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->anim->Play("Crouch");
            parent->movement->EndMovement();
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            ShakeCamera(0.2f);
            MakeOwnHazard(LightningStrike::Template(), parent->Position() + targetVector * 0.5f);
            const TargetInfo& target = parent->closestTargetInfo();
            // With no target the bombs go around a point three units ahead along the aim.
            const Vec2 targetPosition = target ? target.position : parent->Position() + targetVector * 3;
            // The bombs lie across the line of aim: for an aim of (1, 0) and a foe at (4, 0) they
            // land at (4, 1) and (4, -1), one unit to each side.
            const Vec2 perpendVec = Geometry::GetPerpendicular(targetVector, true);
            // One bomb of the pair carries the sound, so it is not played twice at once.
            Bomb(targetPosition + perpendVec, true);
            Bomb(targetPosition - perpendVec, false);
            CountVolley();
        }

    private:
        // The lightning strike appears whether or not a bomb could be made.
        void Bomb(Vec2 spot, bool audio) {
            MakeOwnHazard(LightningStrike::Template(), spot);
            if (const auto bomb = MakeOwnHazard<ShockBomb>(ShockBomb::Template(), spot))
                bomb->Init(parent->skillCategory, skillID, audio, 0.625f, 0);
        }
    };

    void InitFSM() override {
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<SurroundState>("Surround");
        attackSkillID = "ThunderRogueAttack";
        AddState<AttackStateRotational>("Attack");
        AddReactionStates();
        AddPitDash(0).castingAnimName = "Dash";
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
        AddSkill<ThunderRogueTeleStabState>("ThunderRogueTeleStab",
                                            {.priority = 5, .minRadius = 2, .maxRadius = 8.5f, .cooldown = 7.5f});
        // Given no priority or cooldown here, as the star state enters it by name. Its radius of
        // 20 exceeds the star's 14 units of flight, so a player hit at full range is still found
        // after the short delay.
        AddSkill<ThunderRogueThunderDropState>("ThunderRogueThunderDrop").maxActivationRadius = 20;
        AddSkill<ThunderRogueTeleStrikeState>("ThunderRogueTeleStrike",
                                              {.difficulty = 1, .priority = 10, .maxRadius = 5.5f, .cooldown = 7.5f});
        AddSkill<ThunderRogueShockBombState>("ThunderRogueShockBomb",
                                             {.difficulty = 2, .priority = 10, .maxRadius = 7, .cooldown = 8});
    }
};

REGISTER_ENEMY(ThunderRogue);
