/*
 * Shifts the hidden caster to a spot near by, throws it upward there and turns its landing into a
 * burst. FixedUpdate does the quick shift and starts the throw; Update shows the caster once it
 * falls; OnLanding, called by parentThrow, queues the burst that Update then sets off. The
 * ultimate's javelins run in a routine on the player, beside this sequence. dropPosition is fixed
 * in OnEnter, and the later steps rely on it staying the same.
 */
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/thunder_javelin.h"
#include "core/collisions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sprite_trail.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"

class FSM;

// The caster vanishes in a bolt, reappears high over a spot a few steps ahead and drops onto it with a clap of
// thunder. Empowered, a second bolt falls there a moment later; the ultimate rains twelve javelins round the spot.
class UseThunderDrop : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseThunderDrop";
    SKILL_LEVELS(Level, clap, blast, javelin);

    UseThunderDrop(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = true;
        jumpBalance = 0.5f;
        // OnEnter overwrites this at each cast with 0 or 5.5.
        jumpRange = 0;
        jumpSpeed = 0;
        jumpTime = 0.25f;
        jumpHeight = 4;
        landingDelay = 0.15f;
        useCalcValues = false;
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        inputVector = GetInputVector(true, true, false);
        // The distance is squared, so 5 stands for a pointer within about 2.24 units of the point
        // it is measured from.
        const bool nearMouse =
            parent->inputDevice && parent->inputDevice->IsMouseAim() && parent->inputDevice->GetSqMouseDist() < 5;
        if (inputVector == Vec2::Zero || nearMouse) {
            // With a range of 0 the caster drops where it stands, but the line cast below is still
            // given a direction. Up stands in for a draw at the exact centre, which has none.
            inputVector = CastDraws().InsideUnitCircle().Normalized();
            if (inputVector == Vec2::Zero) inputVector = Vec2::Up;
            jumpRange = 0;
        } else {
            jumpRange = 5.5f;
        }
        startPosition = parent->Position();
        dropPosition = SpaceQueries::GetSafeLinecastVector(startPosition, inputVector, jumpRange,
                                                           ChaosCollisions::layerAllWallAndObst);
        parent->spriteRenderer->SetSortingLayer("UI");
        // Set by hand, as this method calls BaseOnEnter and not BaseJumpState::OnEnter. A
        // hasLanded still true from the last cast would make Update skip the fall.
        hasLanded = collidersEnabled = false;
        // The handler is named through BaseJumpState, but OnLanding is virtual, so the override in
        // this class is what runs. Removing it first keeps a single registration, and OnExit must
        // name the same pair to take it off.
        parentThrow->onLandingEventHandlers.Remove(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        parentThrow->onLandingEventHandlers.Add(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        landingStopwatch.SetDelay(landingDelay);

        PlayAnim(parent->GSlamAnimStr(), 0.5f);
        moveStopwatch.SetIsRunning(true);
        SetThrowValues();
        lightningField =
            PlayEffect("LightningField", {.emissionRate = 30, .position = dropPosition, .overrides = {.radius = 1.5f}});
        ToggleObjects(false);
        Place<LightningStrike>(startPosition);
        EmitEffect("LightningHitEffect", {10, parent->AttackOrigin()});
    }

    void ToggleObjects(bool status) override {
        BaseJumpState::ToggleObjects(status);
        ShowCaster(status);
    }

    void FixedUpdate() override {
        SkillState::FixedUpdate();
        if (run->moveCompleted) return;
        const float share = std::clamp(moveStopwatch.TimePercentage(), 0.0f, 1.0f);
        // The full 5.5 units take 0.125 seconds, and so does a drop on the spot, so the timing of
        // the throw does not depend on the distance.
        parent->rigidbody2D->MoveTo(Lerp(startPosition, dropPosition, share));
        if (share < 1) return;
        run->moveCompleted = true;
        parent->SetPosition(dropPosition);
        // The caster already stands on the target, so the throw has no ground to cover and serves
        // for the height alone.
        parentThrow->ThrowToTargetVector(dropPosition);
        // The routine is started on the player and OnExit does not stop it, so javelins can go on
        // falling after this state has ended.
        if (isUltimate) parent->StartRoutine(CreateThunderField(dropPosition));
    }

    void Update() override {
        if (!run->moveCompleted) return;
        if (!hasLanded) {
            // The exchange is evaluated only while falling, so the way up does not use up the flag
            // and the caster appears on the first falling frame.
            if (parentThrow->isFalling && !std::exchange(run->dropStarted, true)) {
                ShowCaster(true);
                PlayAnim(parent->GSlamAnimStr(), 0.2f);
                EmitEffect("LightningHitEffect",
                           {10, parent->spriteRenderer->Object().Position(), {}, {}, 0, -jumpHeight});
            }
            return;
        }
        if (run->attackQueued) {
            // The landing is spread over two Updates: the first plays the clip and returns, the
            // next sets off the burst. BaseJumpState::Update is not called until the burst is out.
            if (std::exchange(run->attackFirstFrame, false)) {
                PlayAnim(parent->GSlamAnimStr(), 0.375f);
                return;
            }
            run->attackQueued = false;
            Clap();
            return;
        }
        BaseJumpState::Update();
        // Holds the landing pose: while the delay runs, reaching 0.6 plays the clip from there
        // again.
        if (landingStopwatch.IsRunning() && AnimTime() >= 0.6f) PlayAnim(parent->GSlamAnimStr(), 0.6f);
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        // The burst is left to Update, so it does not go off inside the throw's callback.
        run->attackQueued = true;
        parent->airborneStat.Modify(airborneStatMod, false);
        parent->TogglePreventFallCollider(true);
        // Cleared as it is stopped, so OnExit finds it set only if the state ended before the
        // landing.
        if (lightningField) std::exchange(lightningField, nullptr)->Stop();
    }

    void OnExit() override {
        BaseJumpState::OnExit();
        // Brings the caster back if the state ends before the fall has shown it.
        ShowCaster(true);
        parentThrow->onLandingEventHandlers.Remove(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        if (lightningField) std::exchange(lightningField, nullptr)->Stop();
    }

private:
    void ShowCaster(bool status) const {
        parent->spriteRenderer->SetEnabled(status);
        parent->shadowSprite->SetEnabled(status);
        parent->spriteTrail->Toggle(status && parent->overdriveReady);
    }

    void Clap() {
        ElementalBurst::CreateBurst(LightningBurst::Template(), dropPosition, parent->skillCategory, skillID,
                                    Level::clap, 3, isUltimate);
        ShakeCamera(1);
        Sounds::PlayAudioWithDistance("ThunderClap", dropPosition);
        Place<LightningStrike>(dropPosition);
        if (!IsEmpowered()) return;
        currentThunderBlast = Place<ThunderBlast>(dropPosition);
        currentThunderBlast->SetSkillData(parent->skillCategory, skillID, Level::blast, isUltimate);
        currentThunderBlast->delayTime = 0.75f;
    }

    // Twelve javelins, a sixteenth of a second apart: six two units out between the clock's even hours, then six
    // three units out on them.
    Routine CreateThunderField(Vec2 position) {
        // The routine can outlast the cast, so it keeps its own Ref and tests it on each pass,
        // ending once the player is gone. position is taken by value because a reference could
        // dangle across a co_await.
        const Ref<Player> owner = parent;
        const std::string category = parent->skillCategory;
        // Twelve ticks of 0.0625 make 0.75 seconds. The count also bounds counter: a thirteenth
        // tick would read order[6], past its end.
        const int timerID = BeginTicks(12, 0.0625f);
        std::array<int, 6> order{0, 1, 2, 3, 4, 5};
        int counter = 0;
        // Its own draws, as a cast begun before it ends would seed the cast's afresh.
        Rng draws(CastDraws().Next());
        while (true) {
            const StopwatchState state = TimerService::CheckInterval(timerID, true);
            if (state == StopwatchState::Done || !owner) co_return;
            // The timer is checked once a frame, so a frame brings at most one javelin.
            if (state == StopwatchState::Ready) {
                const bool inner = counter < 6;
                // Counters 0 to 5 take the odd points 1 to 11 of a circle of twelve; counters 6 to
                // 11 take points 0 to 5 of a circle of six, which fall halfway between them.
                const Vec2 direction = inner ? Geometry::GetCirclePositionVector(12, 2 * order[counter] + 1)
                                             : Geometry::GetCirclePositionVector(6, order[counter - 6]);
                // A wall or obstacle pulls the spot in towards the centre.
                const Vec2 spot = SpaceQueries::GetSafeLinecastVector(position, direction, inner ? 2.0f : 3.0f,
                                                                      ChaosCollisions::layerAllWallAndObst);
                currentThunderJavelin = Spawning::MakeCopy<ThunderJavelin>(ThunderJavelin::Template(), nullptr, spot);
                currentThunderJavelin->baseFlightTime = 0.0625f;
                currentThunderJavelin->delayTime = 0.25f;
                currentThunderJavelin->landRadius = 3;
                currentThunderJavelin->useSecondaryBurst = false;
                currentThunderJavelin->playAudio = false;
                // Called after the fields above are set, so that they hold when it runs. The last
                // argument is a random point within one unit of the spot, which varies the
                // javelins.
                currentThunderJavelin->InitJavelin(category, skillID, Level::javelin, true,
                                                   owner->throwScript->throwHeight, 0, spot + draws.InsideUnitCircle());
                ++counter;
            }
            co_await NextFrame();
        }
    }

    Vec2 dropPosition;
    Stopwatch moveStopwatch{0.125f};
    struct Run {
        // attackFirstFrame starts out true because Update uses it up on the first pass after the
        // landing.
        bool moveCompleted = false, dropStarted = false, attackQueued = false, attackFirstFrame = true;
    };
    Fresh<Run> run{*this};
    Ref<ParticleEffect> lightningField;
    Ref<ThunderBlast> currentThunderBlast;
    Ref<ThunderJavelin> currentThunderJavelin;
};

REGISTER_ARCANA(UseThunderDrop);
