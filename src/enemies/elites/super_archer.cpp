/*
 * Drives a mini-boss archer through an aimed shot, a series of leaps, a fan of arrows and a
 * summons. SuperArcher owns what the states share: the bow arm, the arrow's spawn point, one main
 * target line and five fan lines. Each shooting state shows its lines as a warning, loosens its
 * arrows when its timers run out, and hides the lines again on exit. OnExit also pays out shots
 * that are still owed, so a state that is cut short has to settle its arrows before it lets go of
 * them. The leaps are one state that enters itself again, with a counter kept between its runs.
 */
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "bosses/mini_boss.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/drawn_shot_state.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

struct SkillRules;

// The archers' captain. Its shot is drawn along a line that fades in, flashes and locks; it leaps aside loosing a
// string of arrows, looses a fan of five, and calls two archers to its side.
class SuperArcher : public MiniBoss, public Bowman {
public:
    // Only declared here and defined below the class, because their bodies use members of
    // SuperArcher and need the whole type.
    class SuperArcherShotState;
    class SuperArcherAttackState;
    class SuperArcherStrafeState;
    class SuperArcherSpreadShotState;
    class SuperArcherSummonState;
    class SuperArcherHurtState;
    class SuperArcherDeadState;

    // halfShotCount is the index of the middle arrow and has to stay shotCount / 2 for the fan to
    // be even on both sides of the aim.
    static constexpr int shotCount = 5, halfShotCount = 2, shotSpreadVal = 24;

    void Bind(Fields& f) override {
        MiniBoss::Bind(f);
        f("targetLines", targetLines);
    }
    void Awake() override {
        // Set before the base Awake, so that the name is there for whatever the base does with it.
        bossDisplayName = TextManager::GetUIText("enemyName-minibossArcher");
        MiniBoss::Awake();
    }
    void InitComponents() override;
    void Start() override;
    void OnDestroy() override {
        // InitComponents moved the lines out from under the archer, so they do not go when it is
        // destroyed and have to be removed by hand.
        if (targetLinesTrans) targetLinesTrans->Destroy();
        MiniBoss::OnDestroy();
    }

    // Line i of the five along the fan direction i about the vector.
    void SetTargetLineVector(Vec2 vector) {
        for (int i = 0; i < shotCount; ++i) {
            if (targetLines[i]) targetLines[i]->aimVector = FanDirection(vector, i);
        }
    }
    void SetTargetLinePosition(Vec2 point) {
        for (const Ref<TargetLine>& line : targetLines) {
            if (line) line->SetPosition(point);
        }
    }
    void SetTargetLineVisibility(bool status, std::optional<Color> color = {}) {
        for (const Ref<TargetLine>& line : targetLines) {
            if (!line) continue;
            line->IsVisible(status);
            if (color && line->line) line->line->SetColor(*color);
            // Hiding also restores the full length, which undoes the short rear lines that a leap
            // away from the target sets up.
            if (!status) line->maxRange = maxTargetLineLength;
        }
    }
    static Vec2 FanDirection(Vec2 aim, int i) {
        // Arrow i is turned by i - 2 steps: -2, -1, 0, 1, 2. Index 2 therefore flies along the aim
        // itself.
        return Geometry::GetRotatedCircleVector(shotSpreadVal, i - halfShotCount, aim);
    }

    // Faces the target and turns the bow arm at it; without a target the aim stays.
    void AimBow(Vec2& aim) override {
        if (!HasLiveTarget()) return;
        FaceCurrentTarget();
        // The archer is turned and flipped before the arm's position is read, since the arm is its
        // child and moves with the flip.
        SetXScale();
        aim = (closestTargetInfo().hurtBoxTransform->Position() - bowArm->Position()).Normalized();
        TurnBowArm(aim);
    }
    // The arm is drawn pointing right, and is mirrored with the archer.
    void TurnBowArm(Vec2 aim) const { bowArm->SetLocalAngle(Vec2(isFacingRight ? aim.x : -aim.x, aim.y).Angle()); }
    void HideAllLines() {
        if (mainTargetLine) mainTargetLine->IsVisible(false);
        SetTargetLineVisibility(false);
    }

    Ref<SceneObject> bowArm, arrowSpawn, targetLinesTrans;
    Ref<TargetLine> mainTargetLine;
    std::array<Ref<TargetLine>, shotCount> targetLines;
    float maxTargetLineLength = 30;

protected:
    void InitAudio() override {
        minPitch = 1;
        maxPitch = 1.1f;
        Enemy::InitAudio();
    }
    void InitFSM() override;
};

REGISTER_ENEMY(SuperArcher);

void SuperArcher::InitComponents() {
    MiniBoss::InitComponents();
    bowArm = Find("BowArm");
    // The spawn point hangs under the arm, so turning the arm also moves the place where arrows
    // are nocked.
    arrowSpawn = Find("BowArm/ArrowSpawn");
    targetLinesTrans = Find("TargetLines");
    // Looked up by its path under the archer, so this has to come before the lines are given
    // another parent.
    mainTargetLine = Find<TargetLine>("TargetLines/MainTargetLine");
    // The lines keep their place in the world, and neither turn nor flip with the archer.
    if (targetLinesTrans) targetLinesTrans->SetParent(Object().Parent().Get());
}

void SuperArcher::Start() {
    MiniBoss::Start();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    SetTargetLineVector({0, 1});
    for (const Ref<TargetLine>& line : targetLines) {
        if (line && line->line) line->line->SetWidth(0.0625f);
    }
    // These parts have sprites of their own and would not otherwise take on the archer's palette.
    for (const char* part : {"LeftArm", "BowArm/Bow", "BowArm/Arm"}) {
        if (const Ref<SpriteRenderer> sprite = Find<SpriteRenderer>(part))
            sprite->GetMaterial().paletteIndex = static_cast<float>(paletteIndex);
    }
}

namespace {

void ShowLine(TargetLine& line, Color color) {
    if (line.line) line.line->SetColor(color);
    line.IsVisible(true);
}

void DustBurst(Vec2 position, Vec2 away, int count) {
    if (const Ref<DustEmitter> dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitDirBurst(count, Geometry::GetRotationAngle(away), -1, -1, -1, position);
}

}  // namespace

// Its drawn shots: each lays its own arrows and lines, and it can be staggered once the release's clip has played.
class SuperArcher::SuperArcherShotState : public State<SuperArcher, DrawnShotState> {
public:
    SuperArcherShotState(std::string stateName, FSM* parentFSM, SuperArcher* owner, const SkillRules& rules,
                         float flashInterval)
        : State(std::move(stateName), parentFSM, owner, rules) {
        // The two kinds of shot differ here: the single arrow passes 0.025 and the fan 0.02.
        flashTime = flashInterval;
    }

protected:
    // Counts the three phases from now, aims and begins the draw.
    void BeginShot() {
        // The durations must be set before this call, as both OnEnter methods do, or the deadlines
        // would be counted from the values of an earlier shot.
        StartDeadlines();
        parent->AimBow(aimVector);
        PlayDirectional(parent->anim, "AttackWindup");
    }
    // The colour of the lines so far into the draw.
    Color DrawColor() {
        // Asking for the colour also runs HearDraw, so this belongs in the drawing phase and is
        // called once per update there.
        HearDraw();
        return LineColor(chargeTimer.Share());
    }
    // Staggering is allowed from here on. ExitTransition takes the permission back before the
    // state is left.
    void OnReleaseClipDone() override { parent->AllowHurtState(true); }
};

// The shot: the line fades in with the draw and flashes, locks for a moment, and the arrow goes through all it meets.
class SuperArcher::SuperArcherAttackState : public SuperArcherShotState {
public:
    SuperArcherAttackState(std::string stateName, FSM* parentFSM, SuperArcher* owner, const SkillRules& rules)
        : SuperArcherShotState(std::move(stateName), parentFSM, owner, rules, 0.025f) {}

    void SetVars() override {
        usePowerUpEffect = false;
        projectileTemplate = Template::Find("Projectiles/ArrowLarge");
        // The line's own length is remembered once, and OnEnter puts it back for each shot.
        // Without a main line the length is 20.
        targetLineRange = parent->mainTargetLine ? parent->mainTargetLine->maxRange : 20;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->enemySkillUseInProgress = false;
        if (TargetLine* line = parent->mainTargetLine) {
            line->maxRange = targetLineRange;
            if (line->line) line->line->SetWidth(0.125f);
        }
        windupTime = chargeTime = chargeDelay = StdWindupTime();
        attackDelay = 1.375f * StdExitTime();
        BeginShot();
    }

    void Update() override {
        // std::exchange returns the old flag, so the arrow is nocked in the first update only.
        if (!std::exchange(shot->projectileCreated, true)) NockShot();
        if (shot->projectileReleased) return HandleAttackExit();
        // A lost target is looked for again within twice the attack radius. If none is found the
        // shot is given up, and OnExit deals with the arrow still on the string.
        if (!parent->HasLiveTarget() && !parent->UpdateTargetInfo(parent->attackRadius * attackRangeModifier))
            return ExitTransition();
        TargetLine& line = *parent->mainTargetLine;
        if (draw->arrow) line.SetPosition(draw->arrow->Position());
        if (chargeTimer.Running()) {
            // When another skill takes over, nothing further may be done for this shot in the same
            // update.
            if (parent->HandleExtraSkills(true)) return;
            parent->AimBow(aimVector);
            line.aimVector = aimVector;
            ShowLine(line, DrawColor());
            HoldShot();
        } else if (chargeDelayTimer.Running()) {
            // From here the aim is no longer refreshed, so the arrow flies along the red line even
            // if the target steps aside. The colour is set once, as it does not change any more.
            if (!std::exchange(shot->lineLocked, true)) ShowLine(line, lineColorRed.WithAlpha(1));
            HoldShot();
        } else {
            line.IsVisible(false);
            LooseShot();
            PlayDirectional(parent->anim, "AttackRelease");
        }
    }

    void ExitTransition() override {
        // Does nothing until the clip has played, so it has to be called again on later updates.
        if (!AnimPlayed(parent->anim)) return;
        parent->AllowHurtState(false);
        SkillState::ExitTransition();
    }

    void OnExit() override {
        DrawnShotState::OnExit();
        // The owed shot comes first because it needs the arrow that is still held. Whatever is
        // left on the string after that is dropped.
        LooseOwedShot();
        DropHeldArrow();
        if (parent->mainTargetLine) parent->mainTargetLine->IsVisible(false);
    }

    const Template* projectileTemplate = nullptr;
    float attackRangeModifier = 2;
    float targetLineRange = 20;

protected:
    // A great arrow that goes through all it meets.
    void NockShot() override {
        const auto arrow = NockArrow(projectileTemplate, parent->arrowSpawn->Position() + targetVector * 1.33f);
        arrow->disableOnHit = false;
        arrow->flyTime = 0.5f;
        arrow->moveSpeed *= 2;
    }

    void HoldShot() override {
        if (!draw->arrow) return;
        draw->arrow->SetPosition(parent->arrowSpawn->Position() + aimVector * 1.33f);
        // Renewed on each update of the hold, so that the flight time of 0.5 is not used up while
        // the bow is being drawn.
        draw->arrow->RefreshFlightTime();
        draw->arrow->Object().SetAngle(Geometry::GetRotationAngle(aimVector));
    }

    void LooseShot() override {
        // With no arrow to loose, the sound, the air burst and the dust are left out as well.
        if (!LooseArrow()) return;
        PlayAtPitch("StandardHeavySwing", parent->Position(), 1.1f, 1.2f);
        draw->arrow->RefreshFlightTime();
        draw->arrow->goThroughWalls = false;
        DashAirBurst::Spawn(draw->arrow->Position() + aimVector * 0.25f, aimVector, false);
        DustBurst(parent->Position() + Vec2(0, 0.25f), -aimVector, 30);
    }
};

// One to three leaps to the side of the target, each loosing five arrows in quick succession along its path.
class SuperArcher::SuperArcherStrafeState : public State<SuperArcher, Enemy::SkillState> {
public:
    SuperArcherStrafeState(std::string stateName, FSM* parentFSM, SuperArcher* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        requireLineOfSight = false;
        usePowerUpEffect = false;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        Sounds::PlayAt("EnemyCast", parent->Position());
        Sounds::PlayAt("StandardSlam", parent->Position());
        // Zero means that a new series begins. currentDiffValue 0 gives one leap, 0.5 gives two
        // and 1 gives three; the later leaps keep that number and have a shorter wind-up.
        if (strafeCounter == 0) {
            strafeCounter = 1;
            maxStrafeCount = 1 + static_cast<int>(2 * std::clamp(currentDiffValue, 0.0f, 1.0f));
            BeginWindup(1.25f * StdWindupTime());
        } else {
            BeginWindup(0.85f * StdWindupTime());
        }
        exitTime = 1.25f * StdExitTime();
        const TargetInfo& target = parent->closestTargetInfo();
        dashVector = target ? GetStrafeVector(target.position) : Vec2{};
        // Needs dashVector and useStrafe, so it must follow the choice of direction.
        SetTargetLines();
        parent->ToggleFloorContact(false);
        parent->TogglePreventFallCollider(false);
        parent->FaceTarget(parent->Position() + (useStrafe ? dashVector : -dashVector), 2);
        parent->SetXScale();
        PlayDirSimple(parent->anim, "Slide");
        PlayDirectional(parent->anim, "Slide", 1);
    }

    void WindupUpdate() override { PlayDirectional(parent->anim, "Slide", 1); }

    void ExecuteSkill() override {
        // The flag starts as true and is cleared by this read, so the leap begins in the first
        // call after the wind-up.
        if (std::exchange(run->targetLinesActive, false)) BeginLeap();
        const StopwatchState tick = shotTimer.Tick();
        if (tick == StopwatchState::Ready && run->shotCounter < shotCount) {
            ShootArrow(shootPositions[run->shotCounter], shootVector);
            if (parent->targetLines[run->shotCounter]) parent->targetLines[run->shotCounter]->IsVisible(false);
            ++run->shotCounter;
        } else if (tick == StopwatchState::Done) {
            run->shotCompleted = true;
        }
        // The arrows and the dash end independently, and both must be done. The last test keeps
        // the ending from running again once the exit is queued.
        if (!run->shotCompleted || !run->dashCompleted || progress->exitQueued) return;
        PlayDirectional(parent->anim, "GroundSlam", 1);
        if (strafeCounter < maxStrafeCount) {
            // Raised before the state is entered again, so that OnEnter sees a series under way
            // and does not start a new one.
            ++strafeCounter;
            return fsm->ChangeState(name, true);
        }
        SkillState::ExecuteSkill();
        parent->AllowHurtState(true);
        strafeCounter = 0;
    }

    void FixedUpdate() override {
        if (!run->dashStarted || run->dashCompleted) return;
        // DashToTarget moves the archer and is asked on each physics step until it reports that
        // the dash is over.
        if (!parent->movement->DashToTarget()) return;
        run->dashCompleted = true;
        parent->movement->moveVector = dashVector;
        parent->movement->MoveToMoveVector();
    }

    void ExitTransition() override {
        SkillState::ExitTransition();
        parent->AllowHurtState(false);
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->SetTargetLineVisibility(false, Color{1, 0, 0, 1});
        // Called on any exit, so a leap that is cut short does not leave the dash running. Floor
        // contact and the fall collider are restored for the same reason.
        dash.End();
        parent->ToggleFloorContact(true);
        parent->TogglePreventFallCollider(true);
        // Left for good, and not for the next leap of a series.
        if (!Contains(fsm->NextStateName(), name)) strafeCounter = 0;
        // Never more than the arrows left in this leap. With 3 loosed and 4 owed, min(4, 2) lets
        // two go, from positions 3 and 4.
        for (int owed = std::min(VolleysOwed(), shotCount - run->shotCounter); owed > 0; --owed)
            ShootArrow(shootPositions[run->shotCounter++], shootVector);
    }

    Vec2 currentPosition, perpendVec, calcVector, calcPosition;
    float calcDist = 0;
    Vec2 shootVector;
    std::array<Vec2, shotCount> shootPositions;
    bool useStrafe = false, strafeRight = false;
    StateTimer shotTimer{*this};
    float shotDelay = 0.0625f;
    Vec2 dashStartPosition, dashVector;
    float dashRange = 7;
    // Both counts have to last through a series and so stay outside Run, which starts afresh with
    // each leap.
    int maxStrafeCount = 1, strafeCounter = 0;
    DashOverride dash{*parent, skillID, skillID};

private:
    // 22 for 0.25 covers 5.5 units, less than the 7 of dashRange that are checked for a clear
    // path.
    static constexpr float dashSpeed = 22, dashDuration = 0.25f;

    Vec2 GetStrafeVector(Vec2 target) {
        const Vec2 P = parent->Position();
        useStrafe = true;
        strafeRight = parent->Draws().Value() < 0.5f;
        calcDist = Distance(target, P);
        if (calcDist > 2.5f) {
            const Vec2 toTarget = (target - P).Normalized();
            perpendVec = strafeRight ? Vec2(-toTarget.y, toTarget.x) : Vec2(toTarget.y, -toTarget.x);
            for (int side = 0; side < 2; ++side) {
                // The point lies as far to the side of the target as the archer is from it, so the
                // leap goes at 45 degrees. From (0, 0) with the target at (4, 0) the point is (4,
                // 4) and the direction about (0.71, 0.71). If that way is blocked, the second pass
                // tries (4, -4).
                calcPosition = target + perpendVec * calcDist;
                calcVector = (calcPosition - P).Normalized();
                if (SpaceQueries::CheckLine(P, P + calcVector * dashRange, ChaosCollisions::layerAllWallAndObst))
                    return calcVector;
                strafeRight = !strafeRight;
                perpendVec = -perpendVec;
            }
        }
        // Reached when the target is within 2.5 units or both sides are blocked. The archer then
        // leaps straight away from it, or towards it if the spot 3 units behind is not free.
        useStrafe = false;
        const Vec2 away = (P - target).Normalized();
        return SpaceQueries::CheckCircle(P + away * 3, 0.25f, ChaosCollisions::layerAllWallAndObst) ? away : -away;
    }

    void SetTargetLines() {
        const Vec2 P = parent->Position();
        shootVector = useStrafe ? Geometry::GetPerpendicular(dashVector, !strafeRight) : -dashVector;
        dashStartPosition = P + dashVector * 2;
        // With the archer at (0, 0) and a leap along (1, 0), the arrows start at (2, 1), (3, 1)
        // and so on to (6, 1), strung along the path.
        for (int k = 0; k < shotCount; ++k)
            shootPositions[k] = dashStartPosition + dashVector * static_cast<float>(k) + Vec2(0, 1);
        for (int k = 0; k < shotCount; ++k) {
            TargetLine* line = parent->targetLines[k];
            if (!line) continue;
            if (useStrafe) {
                line->SetPosition(shootPositions[k]);
                line->aimVector = shootVector;
                line->maxRange = parent->maxTargetLineLength;
            } else {
                // In a straight leap the lines would lie on top of each other, so the odd ones
                // point backwards and reach only 5 units.
                const bool forward = k % 2 == 0;
                line->SetPosition(P + Vec2(0, 1) + shootVector * (forward ? 0.5f : -0.5f));
                line->aimVector = forward ? shootVector : -shootVector;
                line->maxRange = forward ? parent->maxTargetLineLength : 5;
            }
        }
        parent->SetTargetLineVisibility(true, Color{1, 0, 0, 1});
    }

    void BeginLeap() {
        parent->FaceTarget(parent->Position() + shootVector, 2);
        parent->SetXScale();
        const bool front = useStrafe || parent->isFacingRight;
        PlayDirSimple(parent->anim, front ? "JumpAttackFront" : "JumpAttackBack");
        // TurnBowArm mirrors by isFacingRight, so it must come after the archer has been turned.
        parent->TurnBowArm(shootVector);
        Sounds::PlayAt("StandardDash", parent->Position());
        dash.Begin(dashVector, dashSpeed, dashDuration);
        parent->ToggleFloorContact(false);
        run->dashStarted = true;
        parent->SetTargetLineVisibility(false, Color{0, 0, 0, 0});
        DustBurst(parent->Position(), -dashVector, 30);
        shotTimer.BeginTicks(shotCount, shotDelay, shotDelay);
    }

    void ShootArrow(Vec2 position, Vec2 direction) {
        const auto arrow = MakeOwnHazard<Projectile>(Template::Find("Projectiles/BaseArrow"), position,
                                                     Geometry::GetRotationQuaternion(direction));
        arrow->parentObject = parent->Object();
        arrow->parentEntity = parent;
        arrow->attackBox->SetAttackInfo(parent->skillCategory, skillID);
        arrow->Show();
        arrow->Aim(direction);
        arrow->moveSpeed *= 2;
        // A sideways leap knocks its victims along with the leap, a straight one along the arrow's
        // flight.
        arrow->attackBox->knockbackOverwriteVector = useStrafe ? dashVector : direction;
        Sounds::PlayAt("WhipSwing", parent->Position());
        // Counted for each arrow, unlike the fan, which counts its five as one volley. OnExit
        // relies on this when it pays out single arrows.
        CountVolley();
    }
    // What each run of it begins without.
    struct Run {
        int shotCounter = 0;
        bool targetLinesActive = true;
        bool dashStarted = false;
        bool dashCompleted = false;
        bool shotCompleted = false;
    };
    Fresh<Run> run{*this};
};

// Five arrows held in a fan at the bow, and loosed together.
class SuperArcher::SuperArcherSpreadShotState : public SuperArcherShotState {
public:
    SuperArcherSpreadShotState(std::string stateName, FSM* parentFSM, SuperArcher* owner, const SkillRules& rules)
        : SuperArcherShotState(std::move(stateName), parentFSM, owner, rules, 0.02f) {
        usePowerUpEffect = false;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        windupTime = StdWindupTime();
        chargeTime = 1.25f * StdWindupTime();
        chargeDelay = StdWindupTime();
        attackDelay = 1.5f * StdExitTime();
        BeginShot();
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
    }

    void Update() override {
        if (!std::exchange(shot->projectileCreated, true)) NockShot();
        if (shot->projectileReleased) return HandleAttackExit();
        if (!parent->HasLiveTarget() && !parent->UpdateTargetInfo(parent->attackRadius * 2)) return ExitTransition();
        parent->SetTargetLinePosition(parent->arrowSpawn->Position());
        // Read once, so that all branches below judge the same moment: drawing, locked or loosed.
        const bool charged = chargeTimer.Done();
        if (charged && chargeDelayTimer.Done()) {
            parent->SetTargetLineVisibility(false, Color{0, 0, 0, 0});
            LooseShot();
            PlayDirectional(parent->anim, "AttackRelease");
        } else if (charged) {
            if (!std::exchange(shot->lineLocked, true)) SetLines(lineColorRed.WithAlpha(1));
            HoldShot();
        } else {
            parent->AimBow(aimVector);
            parent->SetTargetLineVector(aimVector);
            SetLines(DrawColor());
            HoldShot();
        }
    }

    void ExitTransition() override {
        if (!AnimPlayed(parent->anim, 2.5f)) return;
        parent->AllowHurtState(false);
        SkillState::ExitTransition();
    }

    void OnExit() override {
        DrawnShotState::OnExit();
        LooseOwedShot();
        // If the owed shot was loosed just above, LooseShot has set the flag and the arrows are
        // left to fly. Otherwise the five still at the bow are taken back.
        if (!shot->projectileReleased) {
            for (const Ref<Projectile>& arrow : projArr) {
                if (arrow) TakeBackHazard(arrow->Object(), parent);
            }
        }
        parent->SetTargetLineVisibility(false, Color{0, 0, 0, 0});
    }

    std::array<Ref<Projectile>, shotCount> projArr;
    std::string shootAudioID = "WindArrowEnd";

private:
    void SetLines(Color color) { parent->SetTargetLineVisibility(true, color); }

    void NockShot() override {
        for (int i = 0; i < shotCount; ++i) {
            const Vec2 direction = FanDirection(aimVector, i);
            const auto arrow = MakeOwnHazard<Projectile>(Template::Find("Projectiles/BaseArrow"),
                                                         parent->arrowSpawn->Position() + direction,
                                                         Geometry::GetRotationQuaternion(direction));
            arrow->parentObject = parent->Object();
            arrow->parentEntity = parent;
            arrow->attackBox->SetAttackInfo(parent->skillCategory, skillID);
            arrow->Show();
            // Held arrows must not hurt anyone near the bow. LooseShot arms them again.
            arrow->SetArmed(false);
            projArr[i] = arrow;
        }
    }

    void HoldShot() override {
        for (int i = 0; i < shotCount; ++i) {
            if (!projArr[i]) continue;
            const Vec2 direction = FanDirection(aimVector, i);
            // The whole fan is laid out anew from the current aim, with index i matching the
            // direction of target line i.
            projArr[i]->SetPosition(parent->arrowSpawn->Position() + direction);
            projArr[i]->RefreshFlightTime();
            projArr[i]->Object().SetAngle(Geometry::GetRotationAngle(direction));
        }
    }

    void LooseShot() override {
        for (int i = 0; i < shotCount; ++i) {
            Projectile* arrow = projArr[i];
            if (!arrow) continue;
            const Vec2 direction = FanDirection(aimVector, i);
            arrow->Aim(direction);
            arrow->moveSpeed *= 2;
            arrow->attackBox->knockbackOverwriteVector = direction;
            arrow->SetArmed(true);
            arrow->disableOnHit = false;
            DashAirBurst::Spawn(arrow->Position() + direction * 0.25f, direction, true);
        }
        Sounds::PlayAudioWithDistance("ArcherAttackRelease", parent->Position());
        if (!shootAudioID.empty()) Sounds::PlayAudioWithDistance(shootAudioID, parent->Position());
        shot->projectileReleased = true;
        CountVolley();
        DustBurst(parent->Position() + Vec2(0, 0.25f), -aimVector, 30);
    }
};

// Two archers at its side; the ground shakes as it slams its bow down.
class SuperArcher::SuperArcherSummonState : public State<SuperArcher, MiniBossSummonState> {
public:
    using State::State;

    void OnEnter() override {
        MiniBossSummonState::OnEnter();
        // The base OnEnter may already have moved on to another state, whose clip must not be
        // overwritten.
        if (!fsm->IsIn(name)) return;
        PlayDirectional(parent->anim, castingAnimName, 0.3f);
    }
    void Update() override {
        MiniBossSummonState::Update();
        // The slam waits until the clip has come far enough, and the flag keeps it to one shake
        // for each summons.
        if (run->summonEffectPlayed || !AnimPlayed(parent->anim, 0.6f)) return;
        run->summonEffectPlayed = true;
        if (const Ref<DustEmitter> dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(180, 0.05f, -1, -1, parent->Position());
        Sounds::PlayAt("GroundSlam", parent->Position());
        ShakeCamera(0.7f);
    }

    // What each run of it begins without.
    struct Run {
        bool summonEffectPlayed = false;
    };
    Fresh<Run> run{*this};
};

class SuperArcher::SuperArcherHurtState : public State<SuperArcher, MiniBoss::MiniBossHurtState> {
public:
    using State::State;

    void OnEnter() override {
        // The lines are not children of the archer and would stay on screen if a stagger broke off
        // an aimed shot.
        parent->HideAllLines();
        MiniBossHurtState::OnEnter();
    }
};

class SuperArcher::SuperArcherDeadState : public State<SuperArcher, MiniBoss::MiniBossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        parent->HideAllLines();
        MiniBossDeadState::OnEnter();
    }
};

void SuperArcher::InitFSM() {
    attackSkillID = "SuperArcherAttack";
    AddState<IdleState>("Idle");
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    AddSkill<SuperArcherAttackState>("Attack");
    AddSkill<SuperArcherStrafeState>("SuperArcherStrafeShot",
                                     {.difficulty = 0, .priority = 7, .maxRadius = 8, .cooldown = 5});
    // The range is worked out when the state is added: an attackRadius of 8 would give 12. A later
    // change of attackRadius does not reach it.
    AddSkill<SuperArcherSpreadShotState>(
        "SuperArcherSpreadShot", {.difficulty = 1, .priority = 3, .maxRadius = attackRadius * 1.5f, .cooldown = 6});
    const EliteFrame frame{
        .summonKey = "", .summonAnim = "GroundSlam", .laserSummonAnim = "GroundSlam", .readyAnim = "Cast"};
    // AddSkill hands back the state itself, so the rest of its settings can be filled in before it
    // is first entered.
    auto& summon = AddSkill<SuperArcherSummonState>(
        "Summon", {.difficulty = 2, .priority = 9, .minRadius = 0, .maxRadius = 50, .cooldown = 20});
    summon.castingAnimName = "GroundSlam";
    summon.maxMinionCount = summon.spawnCountPerWave = 2;
    summon.healthAdded = -100;
    summon.enemyTemplateKey = "Archer";
    summon.parentSummonsList = summonedEnemies;
    AddSummonStates(frame);
    AddClosingStates(frame);
    AddState<SuperArcherHurtState>("Hurt");
    AddState<SuperArcherDeadState>("Dead");
    // Comes last, when the states it may lead to have been added.
    fsm->ChangeState(fsm->defaultStateName);
}
