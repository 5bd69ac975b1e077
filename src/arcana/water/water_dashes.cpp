/*
 * Three dashes that leave bubbles, feathers of ice or a ball of water behind them, all built on
 * the same base dash. On entry and exit each calls the base first and then creates or releases its
 * attacks only if cooldownReady holds. What the entry makes is kept in fields through the dash and
 * let go in OnExit, so that is where the feathers fly off, the ball is set loose and the lent
 * shield is taken back. A change to what OnEnter sets up therefore needs its counterpart in
 * OnExit.
 */
#include "arcana/bases/dash_states.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/bubble_projectile.h"
#include "attacks/projectiles/water/water_ball.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Blows a stream of bubbles while dashing, and a ring of six where it ends. Empowered, they strike harder.
class BubbleDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "BubbleDash";
    SKILL_LEVELS(Level, bubble, empoweredBubble);

    BubbleDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        BaseDashState::SetEmpowered(givenStatus, givenMod);
        // CreateBubble names no level when it sets the attack, so the bubbles rely on the one
        // chosen here.
        SetSkillLevel(IsEmpowered() ? Level::empoweredBubble : Level::bubble);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        // Six ticks 0.025 seconds apart span about 0.15 seconds. A dash cut off sooner blows fewer
        // bubbles in its stream, but still leaves the ring of six.
        bubbleTimer.BeginTicks(6, 0.025f);
        dropEmitter = PoolManager::GetPoolItem<WaterDropEmitter>();
    }

    void FixedUpdate() override {
        BaseDashState::FixedUpdate();
        // The timer is ticked once per physics step and only while the cooldown was ready. States
        // other than Ready make no bubble.
        if (!cooldownReady || bubbleTimer.Tick() != StopwatchState::Ready) return;
        spawnPosition = parent->AttackOrigin();
        if (dropEmitter) dropEmitter->Emit({2, spawnPosition, WaterDropEmitter::MedWaterExplosionLightOverride});
        // A random point inside the circle varies both the direction and the length, and with them
        // the bubble's offset and speed.
        CreateBubble(CastDraws().InsideUnitCircle());
    }

    void OnExit() override {
        BaseDashState::OnExit();
        if (!cooldownReady) return;
        spawnPosition = parent->AttackOrigin();
        if (dropEmitter) dropEmitter->Emit({5, spawnPosition});
        // The ring starts on the aim and goes round in steps of 60 degrees.
        for (int slot = 0; slot < 6; ++slot) CreateBubble(Geometry::GetRotatedCircleVector(6, slot, inputVector));
        dropEmitter = nullptr;
    }

private:
    // The direction is not a unit one: a shorter one also sends the bubble off more slowly.
    void CreateBubble(Vec2 direction) {
        const auto bubble = Projectile::CreateProjectile<BubbleProjectile>(parent, BubbleProjectile::Template(),
                                                                           spawnPosition + direction * 0.5f);
        SetAttackInfo(bubble->attackBox);
        bubble->moveVector = direction;
        // The speed is a draw from 3 to 5 times the length of the direction, with 0.2 as the
        // floor. A length of 0.5 gives 1.5 to 2.5; a length of 0.05 counts as 0.2 and gives 0.6 to
        // 1, so a draw close to the centre does not bring moveSpeed down to almost nothing.
        bubble->moveSpeed = CastDraws().Range(3.0f, 5.0f) * std::max(direction.Length(), 0.2f);
        bubble->flyTime = CastDraws().Range(1.0f, 1.375f);
        Sounds::PlayAudioWithDistance("BubblePop", spawnPosition);
    }

    StateTimer bubbleTimer{*this};
    Vec2 spawnPosition;
    Ref<WaterDropEmitter> dropEmitter;
};

REGISTER_ARCANA(BubbleDash);

// Spreads wings of ice while dashing, whose feathers fly off backwards as the dash ends. Empowered, three pairs.
class FrostWingDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "FrostWingDash";
    SKILL_LEVELS(Level, feather);

    FrostWingDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isProjectileSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (cooldownReady) CreateWings(parent->AttackOrigin());
    }

    // Even a dash cut short lets its feathers go.
    void OnExit() override {
        BaseDashState::OnExit();
        if (cooldownReady) {
            // Goes from the last feather made to the first. A feather may be gone before the dash
            // ends, hence the check.
            for (auto feather = fwList.rbegin(); feather != fwList.rend(); ++feather) {
                if (*feather) (*feather)->Release();
            }
        }
        // Cleared whether or not the feathers were released, so that none is released a second
        // time by a later dash.
        fwList.clear();
    }

private:
    // One entry for each pair, the innermost first. CreateWings reads up to three, so more pairs
    // need more entries.
    static constexpr float spreadArray[] = {0.225f, 0.525f, 0.9f};

    void CreateWings(Vec2 origin) {
        const Vec2 perpendVec = Geometry::GetPerpendicular(inputVector);
        const int shotCount = IsEmpowered() ? 3 : 2;
        for (int k = 0; k < shotCount; ++k) {
            // The sideways part is added to a unit step backwards. With an aim of (1, 0) and a
            // spread of 0.525 the sum is (-1, ±0.525), about 28 degrees off straight back; 0.225
            // gives about 13 degrees and 0.9 about 42.
            for (const float side : {spreadArray[k], -spreadArray[k]})
                CreateFeather(origin, (perpendVec * side - inputVector).Normalized());
        }
        if (!frostWing) {
            frostWing = MakeCopy<FrostWing>(FrostWing::Template(), origin, AimRotation(), &parent->Object());
        }
        // Set for each dash, since the rotation given at creation suits only the dash that made
        // the wings.
        frostWing->Object().SetLocalRotation(Quat::FromAngle(Geometry::GetRotationAngle(inputVector)));
        frostWing->Initialize(parent, parent->attackOriginTrans.Get());
        frostWing->Get<Animator>()->Play("Spread");
        Sounds::PlayAudioWithDistance("IceSwordSwing", origin);
        EmitEffect("IcicleBreakEffect", {12, origin});
    }

    void CreateFeather(Vec2 origin, Vec2 direction) {
        const auto feather = Projectile::CreateProjectile<FrostWingProjectile>(
            parent, FrostWingProjectile::Template(), origin - direction, Geometry::GetRotationQuaternion(direction));
        // Until Release is called the feather keeps to the caster's attack origin, half a unit out
        // along its own direction.
        feather->InitFollow(parent->attackOriginTrans.Get(), direction * 0.5f);
        Arm(feather->attackBox, Level::feather);
        // Foes are knocked the way the feather points, backwards from the dash, instead of by the
        // attack's usual knockback.
        feather->attackBox->knockbackOverwriteVector = direction;
        // Given now, while the aim is at hand: Release is called without a direction.
        feather->moveVector = direction;
        fwList.push_back(feather);
    }

    Ref<FrostWing> frostWing;  // Made once, and spread again by each dash.
    std::vector<Ref<FrostWingProjectile>> fwList;
};

REGISTER_ARCANA(FrostWingDash);

// Dashes inside a ball of water that carries off the foes it touches and shields the caster while it lasts; at the
// end of the dash the ball flies on by itself. Empowered, the shield is twice as thick.
class WaterDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "WaterDash";
    SKILL_LEVELS(Level, carried, released);

    WaterDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        BaseDashState::SetEmpowered(givenStatus, givenMod);
        // GrantShield reads this value when the next dash begins. A shield already granted keeps
        // its size.
        shieldMod->modValue = IsEmpowered() ? 50 : 25;
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        GrantShield();
        // The list has to be empty before the ball exists, because the ball's collision handler is
        // what fills it.
        hitEntList.clear();
        CreateBall();
        Sounds::PlayAudioWithDistance("AquaPrisonImpact", parent->Position());
    }

    // The ball rides in front, and what it has touched travels with the caster.
    void FixedUpdate() override {
        if (currentWaterBallProjectile) {
            currentWaterBallProjectile->SetPosition(parent->AttackOrigin());
            const Vec2 velocity = parent->rigidbody2D->Velocity();
            // Runs from the back so that an entry can be erased without skipping the one after it:
            // with three foes the order is 2, 1, 0, and erasing 1 leaves 0 where it was.
            for (size_t i = hitEntList.size(); i-- > 0;) {
                const Ref<Entity>& carried = hitEntList[i];
                if (!carried) {
                    hitEntList.erase(hitEntList.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                const Health* health = carried->health;
                // Foes that cannot be grabbed or knocked back stay in the list but are not moved,
                // and the same goes for those without a body or health.
                if (carried->rigidbody2D && health && !health->ignoreGrab && !health->IgnoreKnockback())
                    carried->rigidbody2D->SetVelocity(velocity);
            }
        }
        // The base step comes last, so the foes are given the velocity the caster had on coming
        // into this step.
        BaseDashState::FixedUpdate();
    }

    void OnExit() override {
        BaseDashState::OnExit();
        if (!cooldownReady) return;
        WithdrawShield();
        // Taking the ball out of the field ends the carrying in FixedUpdate; from here the local
        // reference alone decides what becomes of it.
        const Ref<WaterBallProjectile> ball = std::exchange(currentWaterBallProjectile, nullptr);
        hitEntList.clear();
        if (!ball) return;
        // A dash broken off by a hit or by death ends the ball instead of letting it fly. The test
        // looks for these words in the name of the next state, so renaming such a state would
        // change what happens here.
        if (Contains(fsm->NextStateName(), "Hurt") || Contains(fsm->NextStateName(), "Dead"))
            return ball->ResetProjectile();
        ball->moveVector = inputVector;
        // From the carried level to the released one, so the ball strikes with other values once
        // it flies alone.
        ball->attackBox->ChangeAttackInfoLevel(Level::released);
        // The ball outlives the dash. Left in place, the handler would go on adding foes to this
        // state's list.
        ball->attackBox->entityCollisionEventHandlers.Remove(this, &WaterDash::OnHitTarget);
        // Undoes what CreateBall set for the time the ball was carried.
        ball->ignoreProjectileCollisions = false;
        Sounds::PlayAudioWithDistance("AquaVortex", ball->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                      Random::Looks().Range(0.85f, 0.95f));
    }

private:
    static constexpr int hitCount = 8;

    void CreateBall() {
        currentWaterBallProjectile = Projectile::CreateProjectile<WaterBallProjectile>(
            parent, WaterBallProjectile::Template(), parent->AttackOrigin());
        currentWaterBallProjectile->parentObject = parent->Object();
        currentWaterBallProjectile->parentEntity = parent;
        Arm(currentWaterBallProjectile->attackBox, Level::carried);
        currentWaterBallProjectile->UpdateCalculatedDamage(true);
        currentWaterBallProjectile->released = currentWaterBallProjectile->targetHit =
            currentWaterBallProjectile->disableBlast = true;
        currentWaterBallProjectile->maxCharge = currentWaterBallProjectile->currentCharge = hitCount;
        // Eight hits 0.0625 seconds apart make half a second. The same count sets the ball's
        // charge, so the two are changed together through hitCount.
        currentWaterBallProjectile->hitStopwatchID = BeginTicks(hitCount, 0.0625f);
        const bool right = inputVector.x > 0;
        currentWaterBallProjectile->rotation = true;
        // The spin and the mirrored picture depend on the sign of x alone. A dash straight up or
        // down has x = 0 and is treated like one to the left.
        currentWaterBallProjectile->rotationsPerSecond = right ? -5.0f : 5.0f;
        if (!right) currentWaterBallProjectile->projectileSprite->SetLocalScale(GameNumbers::ScaleVecFlipX);
        currentWaterBallProjectile->attackBox->Object().SetLocalScale(Vec2::One * 1.5f);
        currentWaterBallProjectile->ignoreProjectileCollisions = true;
        currentWaterBallProjectile->Show();
        currentWaterBallProjectile->attackBox->entityCollisionEventHandlers.Add(this, &WaterDash::OnHitTarget);
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({10, currentWaterBallProjectile->Position(), WaterDropEmitter::MedWaterExplosionOverride});
    }

    void OnHitTarget(Entity* entity) {
        // The ball may strike the same foe several times in one dash. Each is listed once, however
        // often it is reported.
        if (entity && !Contains(hitEntList, entity)) hitEntList.emplace_back(entity);
    }

    void GrantShield() {
        Health& health = *parent->health;
        shieldOriginalValue = shieldCurrentValue = health.CurrentShieldValue();
        // The mod goes onto the stat before the current value is raised. WithdrawShield goes the
        // other way round, lowering the value and then removing the mod.
        health.shieldStat.AddMod(shieldMod);
        // Copied so that the amount taken back is the amount given, even if SetEmpowered changes
        // the mod during the dash.
        shieldIncrease = Math::ToInt(shieldMod->modValue);
        health.SetCurrentShieldValue(shieldCurrentValue + shieldIncrease);
    }

    // Takes back what is left of the grant, and never more.
    void WithdrawShield() {
        Health& health = *parent->health;
        const int current = health.CurrentShieldValue();
        // With 10 points before the dash and a grant of 25 the shield stands at 35. Untouched, it
        // returns to 10; worn down to 20, it would fall to -5 and is held at 10; worn down to 8,
        // it is left at 8, as nothing of the grant remains.
        if (shieldOriginalValue < current)
            health.SetCurrentShieldValue(std::max(current - shieldIncrease, shieldOriginalValue));
        health.shieldStat.RemoveMod(shieldMod);
    }

    NumVarStatMod shieldMod{staticID, 25, 10, VarStatModType::Additive};
    int shieldIncrease = 25, shieldOriginalValue = 0, shieldCurrentValue = 0;
    Ref<WaterBallProjectile> currentWaterBallProjectile;
    std::vector<Ref<Entity>> hitEntList;
};

REGISTER_ARCANA(WaterDash);
