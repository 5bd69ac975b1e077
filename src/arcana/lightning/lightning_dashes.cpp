/*
 * Turns a dash into an attack, in two ways that share one frame: the base dash state is entered
 * first, and the lightning follows only if cooldownReady is set. One state hands the starting
 * position to a routine that marks the ground, waits and drops a strike there, without looking at
 * the caster again. The other launches its projectiles at once and keeps a reference to one, so
 * that OnExit can call StopLerp on it. Empowerment is read in SetEmpowered for the first and on
 * entry for the second.
 */
#include "arcana/bases/dash_states.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/lightning/shock_line.h"
#include "attacks/projectiles/projectile.h"
#include "core/game_numbers.h"
#include "core/skills/skill_levels.h"
#include "core/util/particle_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// Charges the ground where the dash began, and a quarter of a second later a bolt falls on it, wherever the caster has
// gone meanwhile. Empowered, a wider field and a wider, harder bolt.
class ThunderDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "ThunderDash";
    SKILL_LEVELS(Level, bolt, empoweredBolt);

    ThunderDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(2, 0);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        BaseDashState::SetEmpowered(givenStatus, givenMod);
        // Both radii and the level are set in either case, so losing empowerment brings back the
        // plain values. Those are the same as the field defaults below, and the two places should
        // be kept in step.
        const bool empowered = IsEmpowered();
        burstRadius = empowered ? 3.25f : 2.5f;
        lfOverride.radius = empowered ? 3 : 2.25f;
        SetSkillLevel(empowered ? Level::empoweredBolt : Level::bolt);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        // The position is taken now, as the dash starts. A dash without a ready charge still moves
        // the caster but calls no bolt.
        if (cooldownReady) StartRoutine(CallDownBolt(parent->Position()));
    }

private:
    // The spot is passed by value because the routine is suspended partway: a reference to the
    // caller's temporary would no longer be valid after the wait.
    Routine CallDownBolt(Vec2 spot) {
        EmitEffect("LightningField", {10, spot, lfOverride});
        const Ref<AudioSource> hum = Sounds::PlayAudioWithDistance("BallLightningLoop", spot);
        co_await GameNumbers::waitForQuarter;
        // The hum is a loop and would not end by itself, so the routine keeps hold of its source
        // across the wait. The source may be gone by then, hence the check.
        if (hum) hum->Stop();
        const auto strike = Place<LightningStrike>(spot);
        SetAttackInfo(strike->attack);
        strike->spawnLightningBurst = true;
        // This is read after the wait, while the radius of the field was read before it.
        strike->lightningBurstScale = burstRadius;
    }

    float burstRadius = 2.5f;
    // Only the radius changes with empowerment; the particle lifetime stays at 0.75.
    ParticleSystemOverride lfOverride{.radius = 2.25f, .startLifetime = 0.75f};
};

REGISTER_ARCANA(ThunderDash);

// Slides a bar of lightning ahead along the dash, which stops where the dash ends. Empowered, a second, faster and
// wider bar goes on by itself.
class LightningDashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "LightningDash";
    SKILL_LEVELS(Level, slide, standing);

    LightningDashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        SpawnShockLine(false);
        if (IsEmpowered()) SpawnShockLine(true);
    }

    void OnExit() override {
        BaseDashState::OnExit();
        if (cooldownReady && currentShockLine) currentShockLine->StopLerp();
        // The reference is dropped whether or not a bar was stopped, so nothing of this dash
        // carries over into the next.
        currentShockLine = nullptr;
    }

private:
    void SpawnShockLine(bool empowered) {
        currentShockLine = Projectile::CreateProjectile<ShockLine>(parent, ShockLine::Template(),
                                                                   parent->AttackOrigin(), AimRotation());
        // The bar carries two levels: slide is armed on its attack box from the start, and
        // standing is handed over separately as its final level.
        Arm(currentShockLine->attackBox, Level::slide);
        currentShockLine->finalAtkLevel = Level::standing;
        currentShockLine->moveVector = inputVector;
        currentShockLine->flyTime = 1;
        currentShockLine->expandTime = 0.75f;
        currentShockLine->startWidth = 0.5f;
        // Speed and final width are all that set the two bars apart. Both open from a width of
        // 0.5, the plain one to 2.5 and the empowered one to 3.
        currentShockLine->moveSpeed = empowered ? 64 : 32;
        currentShockLine->endWidth = empowered ? 3 : 2.5f;
    }

    Ref<ShockLine> currentShockLine;  // The latest, which the end of the dash stops.
};

REGISTER_ARCANA(LightningDashState);
