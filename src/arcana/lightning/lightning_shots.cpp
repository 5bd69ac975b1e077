// The lightning arcana that throw: stars, bars, spears and darts of lightning.

#include "arcana/bases/projectile_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/lightning/bolt_claymore.h"
#include "attacks/projectiles/lightning/shock_boomerang.h"
#include "attacks/projectiles/lightning/shock_line.h"
#include "attacks/projectiles/lightning/shock_shots.h"
#include "attacks/projectiles/lightning/thunder_fan.h"
#include "attacks/projectiles/lightning/volt_splinter.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

// Runs the thrown lightning skills as player states built on shared projectile bases. Most casts
// follow one path: SetEmpowered picks levels and counts ahead of time, ExecuteSkill creates a
// projectile from its template, fills in the fields special to it, and only then hands it to
// FireProjectile with a direction. The members holding a current projectile refer to the last one
// made, so a cast that makes several must finish setting up each before the next. The spear and
// the volley work through hold and chain hooks instead, the splinters are cast on entry, and the
// mine leaves a routine running on the player.
class FSM;

// A star of lightning that flies straight and strikes once. Three charges.
class UseLightningShuriken : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseLightningShuriken";
    SKILL_LEVELS(Level, star, empoweredStar);

    UseLightningShuriken(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        allowSelfTransition = allowRepeating = true;
        InitChargeSkillSettings(3, 0);
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.45f, 0.6f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        // The base call comes first because IsEmpowered is read straight after it to choose the
        // level.
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        SetSkillLevel(IsEmpowered() ? Level::empoweredStar : Level::star);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        const Vec2 origin = parent->AttackOrigin();
        FireProjectile(CreateProjectile(Shuriken::LightningTemplate(), origin), inputVector);
        EmitEffect("LightningHitEffect", {3, origin});
        Sounds::PlayAudioWithDistance("TeleStrike", origin, nullptr, Sounds::standardMaxDistance, -1, 1.25f);
    }
};

REGISTER_ARCANA(UseLightningShuriken);

// A bar of lightning that slides ahead as it widens, then stands and strikes again. Empowered, two more go out to
// either side.
class UseShockLine : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseShockLine";
    SKILL_LEVELS(Level, slide, standing);

    UseShockLine(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        isProjectileSkill = false;
        SetAnimTimes(0.15f, 0.2f, 0.25f, 0.6f, 0.8f, 1);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        CreateLine(inputVector);
        if (IsEmpowered()) {
            // A quarter turn of the aim: (1, 0) becomes (0, 1), and its negative (0, -1) gives the
            // line on the other side.
            perpendVec = Vec2(-inputVector.y, inputVector.x);
            CreateLine(perpendVec);
            CreateLine(-perpendVec);
        }
        // After an empowered cast this refers to the last line made, the one along -perpendVec.
        // All the lines are created at the attack origin, so the flash is still placed ahead along
        // the aim.
        if (currentShockLine)
            EmitEffect("LightningHitEffect",
                       {5, currentShockLine->Position() + inputVector, LightningAuraEffect::SmallLongAuraOverride});
        ShakeCamera(0.2f);
    }

private:
    // Creates one line already turned to its direction and fires it. Each call overwrites
    // currentShockLine, so whatever a line needs has to be set within this method.
    void CreateLine(Vec2 direction) {
        currentShockLine =
            CreateProjectile(ShockLine::Template(), parent->AttackOrigin(), Geometry::GetRotationQuaternion(direction))
                .As<ShockLine>();
        // The slide uses the level the state fires with, while the later standing strike takes
        // this one; it is set along with the widening before the line is fired.
        currentShockLine->finalAtkLevel = Level::standing;
        currentShockLine->expandTime = 0.5f;
        currentShockLine->endWidth = 3;
        FireProjectile(currentShockLine, direction, true, 32, 2);
    }

    Ref<ShockLine> currentShockLine;
    Vec2 perpendVec;
};

REGISTER_ARCANA(UseShockLine);

// A spear of lightning held crackling in the hand and aimed, then thrown. Empowered, its first strike leaps on from
// foe to foe.
class UseShockSpear : public Player::ProjectileHoldAttackState {
public:
    static constexpr std::string_view staticID = "UseShockSpear";
    SKILL_LEVELS(Level, spear, chain, empoweredSpear);

    UseShockSpear(std::string id, FSM* fsm, Player* player) : ProjectileHoldAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.25f, 0.6f, 0.8f, 1);
        projectileTemplate = ShockSpear::Template();
        // These settings are read by the hold base, which keeps the spear in the hand until the
        // throw.
        holdRange = 0.75f;
        updateRotation = true;
        recenterOnRelease = false;
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileHoldAttackState::SetEmpowered(givenStatus, givenMod);
        SetSkillLevel(IsEmpowered() ? Level::empoweredSpear : Level::spear);
    }

    Ref<Projectile> CreateHoldProjectile() override {
        const Ref<Projectile> spear = ProjectileHoldAttackState::CreateHoldProjectile();
        // The base may give no spear; the null is passed on, and the effect and the light are left
        // out.
        if (!spear) return spear;
        EmitEffect("LightningHitEffect", {6, spear->Position()});
        if (spear->projectileLight) spear->projectileLight->SetActive(true);
        return spear;
    }

    void HandleHoldButton() override {
        ProjectileHoldAttackState::HandleHoldButton();
        // Hold handling can run far more often than the sound should play, so the timer spaces the
        // crackles at least 0.1 seconds apart. Without a spear in hand there is nothing to
        // crackle.
        if (!currentProjectile || crackleTimer.Running()) return;
        crackleTimer.Begin(0.1f);
        Sounds::PlayAudioWithDistance("StaticCrackle", currentProjectile->Position(), nullptr,
                                      Sounds::standardMaxDistance, -1, Random::Looks().Range(1.0f, 1.25f));
    }

    void ExecuteSkill() override {
        // The spear is readied while currentProjectile still refers to it, and the base
        // ExecuteSkill runs last, after the mode and the ricochet values are in place. If there is
        // no spear, the shake and the base call still happen, so the cast can finish.
        if (const auto spear = currentProjectile.As<ShockSpear>()) {
            spear->SetMode("Flying");
            if (IsEmpowered()) {
                // Only an empowered spear has these written; an ordinary one keeps whatever its
                // template gave it.
                spear->ricochetRadius = 12;
                spear->ricochetAmount = 6;
            }
            Sounds::PlayAudioWithDistance("BallLightningEnd", spear->Position(), nullptr, Sounds::standardMaxDistance,
                                          -1, 1.2f);
            EmitEffect("LightningHitEffect",
                       {6, spear->Position() + inputVector * 1.5f, LightningAuraEffect::SmallMedAuraOverride});
        }
        ShakeCamera(0.25f);
        ProjectileHoldAttackState::ExecuteSkill();
    }

private:
    StateTimer crackleTimer{*this};
};

REGISTER_ARCANA(UseShockSpear);

// A stream of darts loosed while the button is held, one for each stored charge, the caster drifting back as it fires;
// each dart bounces on from the foe it strikes. Needs three charges; empowered, a quarter more and faster.
class UseShockVolley : public Player::ProjectileChainAttackState {
public:
    static constexpr std::string_view staticID = "UseShockVolley";
    SKILL_LEVELS(Level, dart, empoweredDart);

    UseShockVolley(std::string id, FSM* fsm, Player* player) : ProjectileChainAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.6f, 0.7f, 1);
        updateInput = false;
        shotDelay = 0.08f;
    }

    // At least three stored charges are needed to begin, on top of whatever the base demands.
    bool IsReady() override { return cooldownRef->chargeCount > 2 && ProjectileChainAttackState::IsReady(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileChainAttackState::SetEmpowered(givenStatus, givenMod);
        const bool empowered = IsEmpowered();
        SetSkillLevel(empowered ? Level::empoweredDart : Level::dart);
        // About 16.7 darts a second when empowered, against 12.5 otherwise.
        shotDelay = empowered ? 0.06f : 0.08f;
        if (!cooldownRef) return;
        // The modifier is taken off before it may be put on, so repeated calls with the same
        // status never stack it. For example, a maximum of 12 becomes 15 with the quarter added,
        // and goes back to 12 when the status ends.
        cooldownRef->maxChargeStat.RemoveMod(empMod->ID);
        if (empowered) cooldownRef->maxChargeStat.AddMod(empMod);
        // Losing the bonus can leave more charges stored than the new maximum allows. With 15
        // stored and a maximum back at 12, the count is cut to 12; a rising maximum does not add
        // charges here.
        if (cooldownRef->chargeCount > cooldownRef->MaxChargeCount())
            cooldownRef->chargeCount = cooldownRef->MaxChargeCount();
        // Comes last so that the cooldown works from the new maximum and the trimmed count.
        StartCooldownTimer(-1, false);
    }

    void OnEnter() override {
        ProjectileChainAttackState::OnEnter();
        // Points the movement backwards once for the whole volley; FireChainProjectile then gives
        // it a small push with each dart, which makes the drift.
        parent->movement->moveVector = -inputVector;
        Sounds::PlayAt("StaticCrackle", parent->Object());
        ShakeCamera(0.25f);
    }

    // Looses one dart. The base calls it for each shot of the chain, so the recoil, the pose and
    // the scatter are all worked out afresh per dart.
    void FireChainProjectile() override {
        parent->movement->MoveToMoveVector(2);
        Vec2 direction = inputVector;
        // The exchange reads the flag and clears it in one step. The first dart goes exactly along
        // the aim and keeps the animation already playing; the later ones restart the pose and
        // scatter.
        if (!std::exchange(run->firstShot, false)) {
            PlayAnim(OnHoldAnimStr(), animExecTime);
            // Adding a random point of the unit circle to three times the aim bends the shot by at
            // most about 19 degrees for an aim of length one, since the sine of the widest angle
            // is 1/3. The sum cannot be zero then, so normalising it is well defined.
            direction = (inputVector * 3 + CastDraws().InsideUnitCircle()).Normalized();
        }
        const Vec2 origin = parent->AttackOrigin();
        currentShockDart =
            CreateProjectile(ShockDart::Template(), origin + direction, Geometry::GetRotationQuaternion(direction))
                .As<ShockDart>();
        currentShockDart->InitBounce();
        FireProjectile(currentShockDart, direction);
    }

private:
    // The quarter added to the maximum charges while empowered. SetEmpowered removes it by its ID,
    // so the same modifier has to serve for adding and removing.
    NumVarStatMod empMod{skillID, 0.25f, 10, VarStatModType::Multiplicative};
    Ref<ShockDart> currentShockDart;
    // Set to false by the first dart and never set back here; Fresh has to supply a new one for
    // the next volley.
    struct Run {
        bool firstShot = true;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseShockVolley);

// Two fans of slowing bolts, three along the aim and then four about it, stepping forward with each; empowered, each
// bolt links back to the hand with a stream where it ends. The ultimate throws a ball that sheds fans of its own.
class UseThunderFan : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseThunderFan";
    SKILL_LEVELS(Level, bolt, link, ball);
    static constexpr float parentMoveSpeed = 12;
    static constexpr int totalPosCount = 15;

    UseThunderFan(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.75f, 1);
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        parent->movement->moveVector = inputVector;
        parent->movement->MoveToMoveVector(parentMoveSpeed);
    }

    // The ultimate throws its ball and finishes in one call. The ordinary cast needs several: the
    // first fan, a wait for the animation, a second step, and then the second fan. The base
    // ExecuteSkill is held back until the last fan, since calling it sooner would end the sequence
    // after one.
    void ExecuteSkill() override {
        if (isUltimate) {
            ThrowBall();
            return ProjectileAttackState::ExecuteSkill();
        }
        if (run->isFirstFan) {
            // This branch is entered again on each call while the animation plays out, and the
            // flag keeps the first fan from being thrown more than once.
            if (!std::exchange(run->throwCompleted, true)) ThrowFan(true);
            if (AnimTime() < cancelThreshold) return;
            run->isFirstFan = false;
            // Switches to the other hand's clip and steps forward again; the second fan follows on
            // a later call, after this return.
            PlayAnim(parent->NextHandAnimStr(), animStartTime);
            parent->movement->MoveToMoveVector(parentMoveSpeed);
            return;
        }
        ThrowFan(false);
        ProjectileAttackState::ExecuteSkill();
    }

private:
    void ThrowFan(bool first) {
        // Ends the step before the origin is read, so all the bolts of a fan leave from one point.
        parent->movement->EndMovement();
        attackPosition = parent->AttackOrigin();
        Sounds::PlayAt("BoltClaymore", attackPosition);
        Sounds::PlayAudioWithDistance("BallLightningEnd", attackPosition, nullptr, Sounds::standardMaxDistance, -1,
                                      1.25f);
        // Started before the bolts are made, because each of them takes this stopwatch's ID and
        // the whole fan shares its timing.
        speedStopwatch.SetIsRunning(true);
        if (first) {
            // A circle of 17 parts gives steps of about 21 degrees, so the three bolts go out at
            // -21, 0 and 21 degrees from the aim.
            for (int k = -1; k <= 1; ++k)
                ShootBolt(attackPosition, Geometry::GetRotatedCircleVector(totalPosCount + 2, k, inputVector));
            return;
        }
        // Counts round from the direction opposite the aim. ceil(7.5) + 2 is 10, so k runs from 6
        // to 9; at 24 degrees a step that is 144, 168, 192 and 216 degrees from behind, or -36,
        // -12, 12 and 36 from the aim. No bolt flies straight ahead, and the fan fills the gaps of
        // the first.
        halfPosCount = static_cast<int>(std::ceil(totalPosCount * 0.5f)) + 2;
        for (int k = halfPosCount - 4; k < halfPosCount; ++k)
            ShootBolt(attackPosition, Geometry::GetRotatedCircleVector(totalPosCount, k, -inputVector));
    }

    void ShootBolt(Vec2 position, Vec2 direction) {
        currentThunderFanProjectile = CreateProjectile(ThunderFanProjectile::Template(), position + direction,
                                                       Geometry::GetRotationQuaternion(direction))
                                          .As<ThunderFanProjectile>();
        currentThunderFanProjectile->speedStopwatchID = speedStopwatch.ID();
        currentThunderFanProjectile->isEmpowered = IsEmpowered();
        // Given to every bolt, empowered or not; it is the hand that an empowered bolt's stream
        // links back to.
        currentThunderFanProjectile->empTrans = parent->attackOriginTrans;
        FireProjectile(currentThunderFanProjectile, direction);
        EmitEffect("LightningStart", {1, position + direction, {}, Geometry::GetRotationVector(direction)});
    }

    void ThrowBall() {
        currentThunderFanBall = CreateProjectile(ThunderFanBall::Template(), parent->AttackOrigin(), {}, nullptr, false)
                                    .As<ThunderFanBall>();
        // The ball's attack box is filled in here by hand, before the ball is fired.
        currentThunderFanBall->attackBox->SetAttackInfo(parent->skillCategory, skillID, Level::bolt, true);
        FireProjectile(currentThunderFanBall, inputVector);
    }

    int halfPosCount = 0;
    Vec2 attackPosition;
    // Tracks which fan the cast is on and whether the first has gone out. Both must be back at
    // their defaults for the next cast, which Fresh has to provide.
    struct Run {
        bool isFirstFan = true, throwCompleted = false;
    };
    Fresh<Run> run{*this};
    Stopwatch speedStopwatch{0.5f};
    Ref<ThunderFanProjectile> currentThunderFanProjectile;
    Ref<ThunderFanBall> currentThunderFanBall;
};

REGISTER_ARCANA(UseThunderFan);

// A bolt that sticks in the first foe it meets and then looses a stream of lightning into it. Two charges; the
// ultimate spends both on a fan of nine whose streams strike twenty times.
class UseCurrentBurst : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseCurrentBurst";
    SKILL_LEVELS(Level, bolt, stream, empoweredStream, ultimateStream);

    UseCurrentBurst(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = allowSelfTransition = allowRepeating = true;
        InitChargeSkillSettings(2, 0.25f);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->PBAoEAnimStr() : parent->NextHandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        // Worked out when the status changes and kept for the ordinary cast; the ultimate passes
        // its own level and hit count instead.
        burstLv = IsEmpowered() ? Level::empoweredStream : Level::stream;
        burstCount = IsEmpowered() ? 6 : 5;
    }

    void OnEnter() override {
        // Set before the base entry and on every cast, so an ultimate cannot be repeated into
        // itself and the next ordinary cast gets both permissions back.
        allowSelfTransition = allowRepeating = !isUltimate;
        ProjectileAttackState::OnEnter();
        if (isUltimate) StartCooldownTimer(99, true);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentPos = parent->AttackOrigin();
        ShakeCamera(0.25f);
        if (!isUltimate) return Burst(currentPos, inputVector, burstLv, burstCount);
        // Nine bolts, k from -4 to 4, in steps of 360 / 30 = 12 degrees: the fan reaches 48
        // degrees to either side, with the middle bolt on the aim.
        for (int k = -4; k <= 4; ++k)
            Burst(currentPos, Geometry::GetRotatedCircleVector(30, k, inputVector), Level::ultimateStream, 20);
    }

private:
    // Makes and fires one bolt, starting it one direction vector ahead of the given position.
    // SetVars comes before firing, so the bolt already knows its stream's level and hit count when
    // it meets a foe.
    void Burst(Vec2 position, Vec2 direction, int level, int hits) {
        currentCurrentBurst = CreateProjectile(CurrentBurst::Template(), position + direction).As<CurrentBurst>();
        currentCurrentBurst->SetVars(parent->skillCategory, skillID, level, isUltimate, hits);
        FireProjectile(currentCurrentBurst, direction);
    }

    // The defaults equal the values for a cast that is not empowered, so a cast made before any
    // SetEmpowered call still has sound numbers.
    int burstLv = Level::stream, burstCount = 5;
    Ref<CurrentBurst> currentCurrentBurst;
    Vec2 currentPos;
};

REGISTER_ARCANA(UseCurrentBurst);

// A mine of lightning slid out ahead, its circle widening; it bursts when a foe touches it or, harder, when its button
// is pressed again. No second mine while one is out.
class ShootBoltClaymore : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "ShootBoltClaymore";
    SKILL_LEVELS(Level, mine, burst, empoweredMine, triggeredBurst);

    ShootBoltClaymore(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    // The reference doubles as the sign that a mine is out. HandleDetonation clears it when the
    // mine has burst or been set off, and that frees the skill.
    bool IsReady() override { return !currentBoltClaymore && ProjectileAttackState::IsReady(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        currentLevel = IsEmpowered() ? Level::empoweredMine : Level::mine;
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentBoltClaymore =
            CreateProjectile(BoltClaymore::Template(), parent->AttackOrigin() + inputVector).As<BoltClaymore>();
        currentBoltClaymore->isEmpowered = IsEmpowered();
        FireProjectile(currentBoltClaymore, inputVector, false);
        // Started on the player and not tied to this method, so the prompt and the button stay
        // live after the cast itself is over.
        parent->StartRoutine(HandleDetonation());
        ShakeCamera(0.25f);
        EmitEffect("LightningHitEffect", {4, currentBoltClaymore->Position()});
    }

private:
    // The prompt to set it off, and the press that does.
    Routine HandleDetonation() {
        // During this first wait the button does not set off the mine and no prompt is shown.
        // Should the mine burst in the meantime, the first pass of the loop hides the prompt again
        // at once.
        co_await GameNumbers::waitForQuarter;
        // A local reference, tested after the wait and again on each pass, because the player may
        // be gone by the time the routine resumes.
        const Ref<Player> owner = parent;
        if (!owner) co_return;
        owner->overheadPrompt->DisplayPrompt(Format("Slot{}", skillSlot), true);
        // The name of the button for the slot the skill is in: slot 2 gives Skill2, while the
        // prompt is given Slot2.
        holdStr = Format("Skill{}", skillSlot);
        while (true) {
            // The one way out of the loop, whether the mine burst by itself, disappeared or was
            // set off by the button. Clearing the reference lets IsReady pass, and the prompt goes
            // with it.
            if (!currentBoltClaymore || currentBoltClaymore->detonated) {
                currentBoltClaymore = nullptr;
                if (owner && owner->overheadPrompt) owner->overheadPrompt->HidePrompt();
                co_return;
            }
            if (owner && owner->IsLocal() && owner->inputDevice->GetButtonDown(holdStr)) {
                // The member is emptied before the mine is detonated, so the same mine cannot be
                // set off twice. The next pass finds it null and takes the exit above. Only the
                // local player's own button counts.
                std::exchange(currentBoltClaymore, nullptr)->Detonate(true);
            }
            co_await NextFrame();
        }
    }

    Ref<BoltClaymore> currentBoltClaymore;
    std::string holdStr;
};

REGISTER_ARCANA(ShootBoltClaymore);

// Three splinters of lightning that circle the caster and leap from foe to foe in reach, coming home between; the
// ultimate adds a wider ring of three turning the other way.
class UseVoltSplinter : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseVoltSplinter";

    UseVoltSplinter(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        // Flight time and number of leaps are kept here and copied into each splinter as it is
        // made.
        flyTime = IsEmpowered() ? 4.5f : 3.75f;
        ricochetCount = IsEmpowered() ? 7 : 5;
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        // Called by its qualified name because the override below is empty; this is what makes the
        // base treat the skill as cast. It runs before the splinters are created.
        ProjectileAttackState::ExecuteSkill();
        spawnTrans = parent->hurtBoxObj;
        currentPos = spawnTrans->Position();
        for (int k = 0; k < 3; ++k) {
            // Three places a third of a circle apart around the caster. For the ultimate both
            // rings start from the same three places and are drawn apart by their orbit radii.
            spawnPos = currentPos + Geometry::GetCirclePositionVector(3, k);
            Splinter(spawnPos, false);
            if (isUltimate) Splinter(spawnPos, true);
        }
        ShakeCamera(0.25f);
        ElementalBurst::CreateBurst(LightningBurst::Template(), parent->AttackOrigin(), "", "", 1, isUltimate ? 4 : 3);
    }

    // It has been cast on entry.
    void ExecuteSkill() override {}

private:
    // Creates one splinter, bound to circle spawnTrans. The flight values are set for either ring;
    // only the radius and the turning direction depend on which ring it belongs to.
    void Splinter(Vec2 position, bool outerRing) {
        currentVoltSplinterProjectile =
            CreateProjectile(VoltSplinterProjectile::Template(), position, {}, nullptr, false)
                .As<VoltSplinterProjectile>();
        currentVoltSplinterProjectile->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1, isUltimate);
        currentVoltSplinterProjectile->followTrans = spawnTrans;
        currentVoltSplinterProjectile->flyTime = flyTime;
        currentVoltSplinterProjectile->ricochetAmount = ricochetCount;
        // The orbit settings below live partly on the movement component, so a splinter without
        // one keeps its defaults.
        if (!currentVoltSplinterProjectile->movement) return;
        if (outerRing) {
            currentVoltSplinterProjectile->movement->orbitRadius = 3;
            // Flips whatever direction the splinter came with, so the outer ring turns against the
            // inner one, which leaves the value alone.
            currentVoltSplinterProjectile->clockwiseOrbit = !currentVoltSplinterProjectile->clockwiseOrbit;
        } else if (isUltimate) {
            // The inner ring gets radius 2 only beside the outer ring's 3; in an ordinary cast the
            // splinter keeps its own radius.
            currentVoltSplinterProjectile->movement->orbitRadius = 2;
        }
    }

    Ref<VoltSplinterProjectile> currentVoltSplinterProjectile;
    Ref<SceneObject> spawnTrans;
    Vec2 spawnPos, currentPos;
    float flyTime = 3.75f;
    int ricochetCount = 5;
};

REGISTER_ARCANA(UseVoltSplinter);

// A blade of lightning thrown out that splits in two at the end of its flight; the halves curve home on either side,
// bursting as they come, a bar of lightning standing between them.
class UseShockBoomerang : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseShockBoomerang";
    SKILL_LEVELS(Level, blade, returning, bar);

    UseShockBoomerang(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.25f, 0.55f, 0.75f, 1);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentShockBoomerang =
            CreateProjectile(ShockBoomerang::Template(), parent->AttackOrigin()).As<ShockBoomerang>();
        // Gives the blade the hand to come home to and its empowered state before it is thrown.
        // The splitting and the return are the projectile's own work; this state does nothing
        // further after the throw.
        currentShockBoomerang->Init(parent->attackOriginTrans, IsEmpowered(), true);
        FireProjectile(currentShockBoomerang, inputVector, true, 0, 0, "StandardThrow");
        ShakeCamera(0.125f);
    }

private:
    Ref<ShockBoomerang> currentShockBoomerang;
};

REGISTER_ARCANA(UseShockBoomerang);
