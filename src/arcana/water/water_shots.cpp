// The water arcana that shoot balls, bubbles and prisons of water.

#include "arcana/bases/projectile_states.h"
#include "attacks/projectiles/water/aqua_prison.h"
#include "attacks/projectiles/water/bubble_projectile.h"
#include "attacks/projectiles/water/water_ball.h"
#include "attacks/projectiles/water/water_bounce.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Four water casts that differ in when the projectile is made. The held ball is created first,
// gathers charges in the hand and is marked released when the skill executes; the other three
// create theirs at the moment of firing, adjust it and then pass it to FireProjectile. inputVector
// is the aim they share: it gives the direction and, for the bouncing ball and the barrage, a
// starting point pushed half its length ahead of the caster. The base states are called first in
// most overrides, and the code after them relies on what they have set.
class Projectile;

// A ball of water that grows in the hand while the button is held, and grinds what it strikes once for each charge.
// The ultimate's is full at once, larger, and ends in three splashes.
class UseWaterBall : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "UseWaterBall";
    SKILL_LEVELS(Level, ball, ultimate, splash, ultimateSplash);

    UseWaterBall(std::string id, FSM* fsm, Player* player) : ProjectileChargeAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0.25f, 0.8f, 0.9f, 1);
        projectileTemplate = WaterBallProjectile::Template();
        holdRange = 1;
        maxCharge = 10;
        chargeTime = 0.2f;
        chargeAudioID = "AquaVortex";
        fireAudioID = "AquaBeamStart";
        recenterOnRelease = true;
        updateRotation = false;
    }

    void OnEnter() override {
        // An ultimate begins its animation at the execute point and so skips the windup. Start
        // time and level are set before the base OnEnter, so that it runs with this cast's values,
        // and both are assigned either way so nothing lingers from a cast of the other kind.
        animStartTime = isUltimate ? animExecTime : 0;
        SetSkillLevel(isUltimate ? Level::ultimate : Level::ball);
        ProjectileChargeAttackState::OnEnter();
    }

    Ref<Projectile> CreateHoldProjectile() override {
        audioStopwatch.SetIsRunning(true);
        // An ultimate starts with minCharge at 10, equal to maxCharge, and has nothing left to
        // gather. A plain ball starts at 5, and five calls of AddProjectileCharge bring it to 10.
        // Writing it at each creation keeps an ultimate's 10 from passing to the next plain ball.
        minCharge = isUltimate ? maxCharge : 5;
        currentWaterBallProjectile = ProjectileChargeAttackState::CreateHoldProjectile().As<WaterBallProjectile>();
        currentWaterBallProjectile->isUltimate = isUltimate;
        currentWaterBallProjectile->maxCharge = maxCharge;
        currentWaterBallProjectile->currentCharge = minCharge;
        return currentProjectile;
    }

    // It swirls louder as it fills, and then gurgles on.
    void PlayChargeEffects() override {
        if (!currentWaterBallProjectile) return;
        if (fullyCharged) {
            // The source from the last call goes in and the result is stored back, so repeated
            // calls while full keep one loop going instead of stacking new ones.
            chargeAudioSource = Sounds::PlayIfNotPlaying(fullChargeAudioID, chargeAudioSource,
                                                         &currentWaterBallProjectile->Object(), false);
            return;
        }
        // The volume climbs with the stopwatch started when the ball was made: a reading of 0
        // gives 0.25 * 0.15 = 0.0375, and a reading of 1 gives 1.25 * 0.15 = 0.1875.
        Sounds::PlayAudioWithDistance(chargeAudioID, currentWaterBallProjectile->Position(), nullptr,
                                      Sounds::standardMaxDistance, (audioStopwatch.TimePercentage() + 0.25f) * 0.15f,
                                      1.25f);
    }

    void AddProjectileCharge() override {
        if (currentWaterBallProjectile) ++currentWaterBallProjectile->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        if (!currentWaterBallProjectile) return;
        currentWaterBallProjectile->released = true;
        ShakeCamera(0.25f);
    }

private:
    static constexpr std::string_view fullChargeAudioID = "WaterLoop";

    Ref<WaterBallProjectile> currentWaterBallProjectile;
    Stopwatch audioStopwatch{1};
};

REGISTER_ARCANA(UseWaterBall);

// A ball of water that bounces off walls and from foe to foe. It holds four shots, which follow one another as fast
// as the hand allows; with no new aim they keep the last one's.
class UseWaterBounce : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseWaterBounce";

    UseWaterBounce(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        allowSelfTransition = allowRepeating = true;
        InitChargeSkillSettings(4, 0);
        SetAnimTimes(0.25f, 0.2f, 0.3f, 0.4f, 0.6f, 1);
    }

    void OnEnter() override {
        // The aim is copied before the base OnEnter, which may replace it. The copy comes back
        // only if the previous state was this same skill, no direction is being given now and the
        // copy isn't zero. After a shot aimed at (1, 0), letting go of the direction still sends
        // the next one to the right. A first shot just shakes the camera and keeps the base's aim.
        const Vec2 checkAimVec = inputVector;
        ProjectileAttackState::OnEnter();
        if (fsm->PreviousStateName() != skillID) return ShakeCamera(0.25f);
        if (GetInputVector(false, false, false) == Vec2::Zero && checkAimVec != Vec2::Zero) inputVector = checkAimVec;
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        const Vec2 spawnPosition = parent->AttackOrigin() + inputVector * 0.5f;
        const auto ball =
            CreateProjectile(WaterBounceProjectile::Template(), spawnPosition).As<WaterBounceProjectile>();
        // The ball is given the address of the shared roster, not a copy, so later changes to the
        // roster show through it.
        ball->targetGroup = &Roster::enemies;
        ball->moveSpeed = IsEmpowered() ? 22 : 18;
        ball->ricochetAmount = IsEmpowered() ? 7 : 5;
        FireProjectile(ball, inputVector);
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({3, spawnPosition, WaterDropEmitter::MedWaterExplosionOverride});
        EmitEffect("WaterHitSmallEffect", {1, spawnPosition, {}, Geometry::GetRotationVector(inputVector)});
        Sounds::PlayAudioWithDistance("AquaPrisonImpact", spawnPosition);
    }
};

REGISTER_ARCANA(UseWaterBounce);

// A bubble that shuts the first foe it strikes inside itself and strikes it again and again. Two charges, three
// when empowered, and a faster bubble.
class UseAquaPrison : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseAquaPrison";
    SKILL_LEVELS(Level, strike, prison, lastHit);

    UseAquaPrison(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        allowSelfTransition = allowRepeating = true;
        InitChargeSkillSettings(2, 0.125f);
        SetAnimTimes(0, 0.2f, 0.25f, 0.55f, 0.75f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        cooldownRef->maxChargeStat.Modify(empMod, IsEmpowered());
        // Losing the extra slot must not leave more charges than the limit: with 3 held and the
        // limit back at 2, min(3, 2) leaves 2. Gaining it raises only the limit, so 2 held stay 2
        // here. The timer call comes last, when count and limit agree.
        cooldownRef->chargeCount = std::min(cooldownRef->chargeCount, cooldownRef->MaxChargeCount());
        StartCooldownTimer(-1, false);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        const auto bubble = Create<AquaPrisonProjectile>(parent->AttackOrigin(), inputVector);
        // This scales the bubble's own speed, so it belongs before the firing; a speed of 8 would
        // become 10.
        if (IsEmpowered()) bubble->moveSpeed *= empMulti;
        FireProjectile(bubble, inputVector);
        ShakeCamera(0.125f);
    }

private:
    static constexpr float empMulti = 1.25f;

    NumVarStatMod empMod{staticID, 1, 10, VarStatModType::Additive};
};

REGISTER_ARCANA(UseAquaPrison);

// Blows a stream of bubbles, one for each charge, that drift and bounce about the room; large ones when empowered.
class SummonBubbleBarrageState : public Player::ProjectileChainAttackState {
public:
    static constexpr std::string_view staticID = "SummonBubbleBarrage";
    SKILL_LEVELS(Level, bubble, largeBubble);

    SummonBubbleBarrageState(std::string id, FSM* fsm, Player* player)
        : ProjectileChainAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.15f, 0.2f, 0.35f, 0.6f, 0.8f, 1);
        // With a sixteenth of a second between bubbles, a stream of eight has seven gaps and lasts
        // about 0.44 seconds.
        shotDelay = 0.0625f;
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->ForehandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        // The level changes along with the empowered state, while FireChainProjectile asks
        // IsEmpowered again for the bubble's size, so both must rest on the same condition.
        SetSkillLevel(IsEmpowered() ? Level::largeBubble : Level::bubble);
    }

    void OnEnter() override {
        ProjectileChainAttackState::OnEnter();
        ShakeCamera(0.2f);
    }

    void FireChainProjectile() override {
        const Vec2 spawnPos = parent->AttackOrigin() + inputVector * 0.5f;
        const auto bubble = CreateProjectile(BubbleProjectile::Template(), spawnPos).As<BubbleProjectile>();
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({2, spawnPos + inputVector, WaterDropEmitter::MedWaterExplosionLightOverride});
        const Vec3 turn = Geometry::GetRotationVector(inputVector);
        if (IsEmpowered()) {
            bubble->isLarge = true;
            if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
                splash->EmitSingle({1, spawnPos, ParticleEffectOverrides::StartColorAlpha0p25, turn});
        } else {
            EmitEffect("WaterHitSmallEffect", {1, spawnPos, ParticleEffectOverrides::StartColorAlpha0p25, turn});
        }
        // The scatter adds a point within a radius of 0.35 to the aim, so for an aim of length 1 a
        // bubble strays by about 20 degrees at most. The sum is then at least 0.65 long, never
        // zero, and normalizing it leaves the pace to the separate draw from 8 to 12.
        const Vec2 direction = (inputVector + CastDraws().InsideUnitCircle() * 0.35f).Normalized();
        FireProjectile(bubble, direction, false, CastDraws().Range(8.0f, 12.0f), 0, "BubblePop");
    }
};

REGISTER_ARCANA(SummonBubbleBarrageState);
