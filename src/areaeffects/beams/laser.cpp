/*
 * Runs a beam through three states: Inactive, Charge, which shows a telegraph for chargeTime, and
 * Shoot, which strikes. Activate stores the target, aims the lines and enters Charge; Shoot sets
 * no end for itself and lasts until Deactivate or another Activate. Up to three target lines draw
 * the beam, with targetLine0 leading: the others take its place and aim, and its range sizes the
 * attack box. Update turns and shapes the beam, while FixedUpdate switches the box on and off to
 * repeat the hits.
 */
#include "areaeffects/beams/laser.h"

#include "attacks/target_line.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* Laser::Template() { return ::Template::Find("AreaEffects/Laser"); }

REGISTER_COMPONENT(Laser);

namespace {
// Below this distance a target gives no direction, and the aim becomes zero instead of dividing by
// almost nothing.
constexpr float aimEpsilon = 0.00001f;
// Within this many degrees of its target a beam that turns holds still.
constexpr float turnDeadZone = 2;
}  // namespace

void Laser::Bind(Fields& f) {
    f("lockOn", lockOn)("turnSpeed", turnSpeed)("maxRange", maxRange)("timeTilMaxRange", timeTilMaxRange);
    f("chargeTime", chargeTime)("hitCooldownTime", hitCooldownTime)("flashDuringCharge", flashDuringCharge);
    f("flashThreshold", flashThreshold)("passThroughTargets", passThroughTargets);
    f("targetLineIgnoresEntities", targetLineIgnoresEntities)("sortingLayerName", sortingLayerName);
    f("attackOriginOffset", attackOriginOffset)("lineOriginOffset", lineOriginOffset)("linecastOffset", linecastOffset);
    f("minAttackLen", minAttackLen)("atkVisualRatio", atkVisualRatio);
    f("chargeThickness0", chargeThickness0)("chargeThickness1", chargeThickness1)("chargeThickness2", chargeThickness2);
    f("shootThickness0", shootThickness0)("shootThickness1", shootThickness1)("shootThickness2", shootThickness2);
    f("chargeColor0", chargeColor0)("chargeColor1", chargeColor1)("chargeColor2", chargeColor2);
    f("shootColor0", shootColor0)("shootColor1", shootColor1)("shootColor2", shootColor2);
    f("randomSizeRange0", randomSizeRange0)("randomSizeRange1", randomSizeRange1)("randomSizeRange2", randomSizeRange2);
}

void Laser::Awake() {
    attackTrans = Find("AttackBox");
    attack = Find<Attack>("AttackBox");
    attackCollider = Find<BoxCollider>("AttackBox");
    if (attack) attack->attackCollisionEventHandlers.Add(this, &Laser::HandleAttackCollision);
}

void Laser::Prepare() {
    // Start, Activate and Deactivate all call this, so a creator may activate the laser before
    // Start has run; the first call does the work and the rest return here.
    if (std::exchange(prepared, true)) return;
    // The lines must be known before the states, since entering Inactive sets them through
    // SetTargetLineVars.
    InitTargetLines();
    fsm = Shared<FSM>::Make("Inactive");
    fsm->AddState<InactiveState>("Inactive", this);
    fsm->AddState<ChargeState>("Charge", this);
    fsm->AddState<ShootState>("Shoot", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void Laser::Start() {
    Prepare();
    // Left until Start because the mask depends on skillCategory, which a creator can set after
    // making the laser.
    SetPassThroughTargets(passThroughTargets);
    if (targetLine0 && targetLine0->line) flashColorOG = targetLine0->line->startColor;
}

void Laser::Update() {
    if (fsm) fsm->Update();
}

void Laser::FixedUpdate() {
    // A queued name means a change of state is waiting, so the outgoing state takes no further
    // fixed step.
    if (fsm && fsm->QueuedStateName().empty()) fsm->FixedUpdate();
}

void Laser::OnDestroy() {
    // With no fsm the laser was never prepared, and Deactivate would build its states just as it
    // goes.
    if (fsm) Deactivate();
}

// Gathers each line with its own widths and colours so that callers can loop over all three. The
// rows are built afresh from the fields at each call, and a line may be null, so callers check it.
std::array<Laser::LineSettings, 3> Laser::Settings() const {
    return {{{targetLine0.Get(), chargeThickness0, shootThickness0, chargeColor0, shootColor0, randomSizeRange0},
             {targetLine1.Get(), chargeThickness1, shootThickness1, chargeColor1, shootColor1, randomSizeRange1},
             {targetLine2.Get(), chargeThickness2, shootThickness2, chargeColor2, shootColor2, randomSizeRange2}}};
}

void Laser::InitTargetLines() {
    // The lookup by name is skipped as soon as one line is already set; a creator that sets one
    // must set the others it wants too.
    if (!targetLine0 && !targetLine1 && !targetLine2) {
        targetLine0 = Find<TargetLine>("TargetLine0");
        targetLine1 = Find<TargetLine>("TargetLine1");
        targetLine2 = Find<TargetLine>("TargetLine2");
    }
    // Orders run 2, 1, 0 from targetLine0 on. A missing line is skipped before the count goes
    // down, so it leaves no gap.
    int order = 2;
    for (const LineSettings& settings : Settings()) {
        TargetLine* line = settings.line;
        if (!line) continue;
        line->maxRange = timeTilMaxRange != 0 ? 0 : maxRange;
        line->rangeSafety = 0.25f;
        if (line->line) {
            line->line->SetSortingLayer("Effect");
            line->line->SetSortingOrder(order);
        }
        --order;
        line->showDotSprite = false;
        line->startPositionOffset = {0, lineOriginOffset};
        line->linecastOffset = linecastOffset;
    }
}

void Laser::Activate(SceneObject* target) {
    targetTransform = target;
    // A null target clears the one being followed and leaves the state as it was.
    if (targetTransform) Activate(Vec3(targetTransform->Position(), 0));
}

void Laser::Activate(Vec3 point) {
    Prepare();
    // targetTransform is left alone here, because the overload above sets it just before calling
    // this one.
    targetVector = point;
    // Aiming comes before the change of state so that the telegraph already points at the target
    // when it appears.
    InitAimVectors();
    fsm->ChangeState("Charge");
}

void Laser::Deactivate() {
    Prepare();
    targetTransform = nullptr;
    targetVector = Vec3::Zero;
    InitAimVectors();
    fsm->ChangeState("Inactive");
}

void Laser::SetLineMasks(LayerMask mask) const {
    for (const LineSettings& settings : Settings()) {
        if (settings.line) settings.line->collisionLayerMask = mask;
    }
}

void Laser::SetLineColors(Color color) const {
    for (const LineSettings& settings : Settings()) {
        if (settings.line && settings.line->line) settings.line->line->SetColor(color);
    }
}

// The beam stops at the first body of the other side, or at a breakable, unless it passes through them.
void Laser::SetPassThroughTargets(bool enable) {
    LayerMask mask = ChaosCollisions::layerUpperWall;
    if (!enable) {
        // A category containing "Player" is stopped by "Enemy" bodies; any other category is
        // stopped by "Player" ones.
        mask |= Layer(Contains(skillCategory, "Player") ? "Enemy" : "Player");
        mask |= Layer("Destructible");
    }
    SetLineMasks(mask);
    // Kept so that ChargeState::OnExit can put it back after the charge has narrowed the masks to
    // walls.
    if (targetLine0) initialCollisionMask = targetLine0->collisionLayerMask;
}

// Marks all the lines, not just one; UpdateTargetLines takes a mark as the sign to stop growing.
// Entering Shoot clears the marks.
void Laser::HandleAttackCollision(Collider&) {
    attackCollisionOccurred = true;
    for (const LineSettings& settings : Settings()) {
        if (settings.line) settings.line->collisionOccurred = true;
    }
}

void Laser::InitAimVectors() {
    if (!targetLine0) return;
    // All three lines are aimed from the place of targetLine0, so they share one direction. A
    // target 3 across and 4 up from it gives (0.6, 0.8).
    const Vec3 toTarget = targetVector - Vec3(targetLine0->Position(), 0);
    const float length = toTarget.Length();
    const Vec2 aim = length <= aimEpsilon ? Vec2::Zero : Vec2(toTarget.x, toTarget.y) / length;
    for (const LineSettings& settings : Settings()) {
        if (settings.line) settings.line->aimVector = aim;
    }
}

// Fits the lines to the state just entered. The states call it from OnEnter, so it depends on the
// fsm already giving the new state's name by then.
void Laser::SetTargetLineVars() {
    const std::string& state = fsm->CurrentStateName();
    for (const LineSettings& settings : Settings()) {
        TargetLine* line = settings.line;
        if (!line) continue;
        line->maxRange = maxRange;
        if (line != targetLine0.Get() && targetLine0) {
            line->transPosOverride = &targetLine0->Object();
            // targetLine0 comes first in the loop, so its thickness is already the new state's
            // when the other lines copy it.
            line->initialThicknessOverride = targetLine0->thickness;
        }
        if (state == "Charge") {
            line->thickness = settings.chargeThickness;
            if (line->line) line->line->SetColor(settings.chargeColor);
        } else if (state == "Shoot") {
            // Replaces the full range set above, so that a growing beam starts from nothing and
            // UpdateTargetLines lengthens it.
            if (timeTilMaxRange != 0) line->maxRange = 0;
            line->collisionOccurred = false;
            line->thickness = settings.shootThickness;
            if (line->line) line->line->SetColor(settings.shootColor);
        }
        if (line->line) line->line->SetSortingLayer(sortingLayerName);
        // A thickness of 0 hides a line, which lets a line take part in one state and not the
        // other.
        line->IsVisible(line->thickness != 0 && state != "Inactive");
    }
    if (state == "Shoot") attackCollisionOccurred = false;
}

// -- Inactive

void Laser::InactiveState::OnEnter() {
    parent->SetTargetLineVars();
    if (parent->attackTrans) parent->attackTrans->SetActive(false);
}

// -- Charge

void Laser::ChargeState::OnEnter() {
    // Lets the telegraph run through bodies to the nearest wall, even if the shot itself will stop
    // at them.
    if (parent->targetLineIgnoresEntities) parent->SetLineMasks(ChaosCollisions::layerUpperWall);
    parent->flashRed = parent->flashStarted = false;
    // Without a charge time it leaves before the telegraph is drawn or a timer begun.
    if (parent->chargeTime <= 0) return fsm->ChangeState("Shoot");
    parent->SetTargetLineVars();
    chargeStopwatchID = TimerService::Begin(parent->chargeTime);
}

void Laser::ChargeState::Update() {
    if (TimerService::Check(chargeStopwatchID)) return fsm->ChangeState("Shoot");
    parent->ChargeUpdate(chargeStopwatchID);
}

// The telegraph flashes between white and its own colour over the end of the charge.
void Laser::ChargeUpdate(int chargeStopwatchID) {
    if (!flashDuringCharge) return;
    // With a threshold of 0.7 and a charge of 2 seconds the flashing begins at 1.4 seconds;
    // flashStarted then keeps it going.
    if (TimerService::GetTimePercentage(chargeStopwatchID) < flashThreshold && !flashStarted) return;
    flashStarted = true;
    // The first flash makes the timer, and later charges use it again. Each time it runs out, the
    // colour is swapped and the timer restarted.
    if (!flashTimer) {
        flashTimer.emplace(0.025f);
        flashTimer->SetIsRunning(true);
        curFlashColor.a = 1;
    } else if (!flashTimer->IsRunning()) {
        // Despite its name, flashRed is true while white is showing, and means that the line's own
        // colour comes next.
        if (flashRed) {
            curFlashColor = flashColorOG;
            curFlashColor.a = 1;
            flashRed = false;
        } else {
            curFlashColor = flashColorWhite;
            flashRed = true;
        }
        flashTimer->SetIsRunning(true);
    }
    SetLineColors(curFlashColor);
}

void Laser::ChargeState::OnExit() {
    // Runs on the way out to either state, so the wall-only mask does not outlast the charge.
    if (parent->targetLineIgnoresEntities) parent->SetLineMasks(parent->initialCollisionMask);
}

// -- Shoot

void Laser::ShootState::OnEnter() {
    Laser& laser = *parent;
    laser.SetTargetLineVars();
    const Vec2 at = laser.Position();
    // Points from the target back to the laser: with the laser at (0, 0) and the target at (3, 0)
    // it is (-1, 0).
    const Vec2 away = (at - Vec2(laser.targetVector.x, laser.targetVector.y)).Normalized();
    EmitEffect("AirWaveShockwave",
               {1, at, ParticleEffectOverrides::StartColorAlpha0p25, Geometry::GetRotationVector(away)});
    EmitEffect("ChaosLightningBurst", {4, at});
    Sounds::PlayAudioWithDistance("ChaosBeamStart", at);
    ShakeCamera(1, true);
    if (laser.attack)
        laser.attack->SetAttackInfo(laser.skillCategory, laser.skillID, laser.skillLevel, laser.skillIsUltimate);
    InitShootEffects();
    if (laser.timeTilMaxRange != 0) laser.rangeStopwatchID = TimerService::Begin(laser.timeTilMaxRange);
    // These flags are reset at each entry, so a second shot again waits for its first Update
    // before the box comes on.
    targetCompleted = false;
    atkEnabled = false;
    atkStopwatchID = noTimer;
}

void Laser::ShootState::InitShootEffects() {
    parent->impactEffect = PlayEffect("ChaosLaserImpactEffect");
    parent->shootEffect = PlayEffect("ChaosLaserShootEffect");
}

void Laser::ShootState::Update() {
    // The order matters: the lines are turned and lengthened first, then the box is fitted to
    // them, and last the effects are set at the two ends.
    UpdateTargetLines();
    parent->ShootUpdate();
    UpdateShootEffects();
    // Starts the loop on the first frame and again whenever the sound has run out.
    if (!beamAudio || !beamAudio->IsPlaying())
        beamAudio = Sounds::PlayAudioWithDistance("ChaosBeamLoop", parent->Position());
    // Lets FixedUpdate switch on the attack box, which has now been shaped.
    targetCompleted = true;
}

void Laser::ShootState::UpdateTargetLines() { parent->UpdateTargetLines(); }

// The box along the beam, and the beam's flicker.
void Laser::ShootUpdate() {
    if (!targetLine0) return;
    if (attackCollider) {
        // With a range of 10 and an offset of 1 the centre is 6 and the length 8, so the box
        // covers 2 to 10.
        attackCollider->SetOffset({targetLine0->range * 0.5f + attackOriginOffset, 0});
        // A range shorter than twice the offset would give a negative length; minAttackLen is used
        // instead.
        const float length = Math::Clamp(targetLine0->range - 2 * attackOriginOffset, minAttackLen, 999.0f);
        // The flicker below is set after this, so the box takes the width drawn on the frame
        // before. Without targetLine2 the width is 0.
        const float width = targetLine2 ? targetLine2->thickness * atkVisualRatio : 0;
        attackCollider->SetSize({length, width});
    }
    // The box is long along its x axis, so it needs a quarter turn to lie along the line.
    if (attackTrans) attackTrans->SetLocalAngle(targetLine0->Object().LocalAngle() + 90);
    for (const LineSettings& settings : Settings()) {
        if (settings.line)
            settings.line->thickness =
                settings.shootThickness + Random::Looks().Range(settings.randomSizeRange.x, settings.randomSizeRange.y);
    }
}

void Laser::ShootState::UpdateShootEffects() {
    const Ref<TargetLine>& line = parent->targetLine0;
    if (!line) return;
    const float angle = line->Object().Angle();
    if (parent->impactEffect) {
        // The far end of the beam; the effect is turned by 180 degrees to face back along it.
        parent->impactEffect->SetPosition(line->Position() + line->aimVector * line->range);
        parent->impactEffect->Object().SetAngle(angle + 180);
    }
    if (parent->shootEffect) {
        parent->shootEffect->SetPosition(line->Position());
        parent->shootEffect->Object().SetAngle(angle);
    }
}

// Grows the beam to its range, and turns it towards its target.
void Laser::UpdateTargetLines() {
    if (!targetLine0) return;
    // A laser with no growth timer counts as fully grown and keeps the range it was given.
    float grown = rangeStopwatchID == noTimer ? 1 : TimerService::GetTimePercentage(rangeStopwatchID);
    if (grown < 1) {
        for (const LineSettings& settings : Settings()) {
            if (settings.line && settings.line->collisionOccurred) {
                TimerService::Stop(rangeStopwatchID);
                // A hit marked on any line ends the growth early, and the loop below then gives
                // the full maxRange. Otherwise a quarter of the time with a maxRange of 20 gives
                // 5.
                grown = 1;
            }
        }
        for (const LineSettings& settings : Settings()) {
            if (settings.line) settings.line->maxRange = Math::Clamp(grown, 0.0f, 1.0f) * maxRange;
        }
    }
    // The target is followed as it moves; with none, the beam keeps to the last point stored.
    if (targetTransform) targetVector = Vec3(targetTransform->Position(), 0);
    const Vec2 pivot = targetLine0->Position();
    const Vec2 target(targetVector.x, targetVector.y);
    // A reference, so the changes below go straight into targetLine0 and are copied to the other
    // lines at the end.
    Vec2& aim = targetLine0->aimVector;
    if (lockOn) {
        const Vec2 toTarget = target - pivot;
        aim = toTarget.Length() < aimEpsilon ? Vec2::Zero : toTarget.Normalized();
    } else {
        const float angle = Geometry::Vector2AngleWithPivot(pivot + aim, pivot, target);
        float turn = 0;
        // Without the dead zone a beam nearly on its target would overshoot and swing to and fro
        // across it.
        if (angle < -turnDeadZone || angle > turnDeadZone) {
            // The sign of the cross product tells the side: for an aim of (0, 1) and a target to
            // the right at (1, 0) it is -1, so the turn is clockwise. A turnSpeed of 60 moves it 1
            // degree in a sixtieth of a second.
            const bool clockwise = aim.x * (target.y - pivot.y) - aim.y * (target.x - pivot.x) < 0;
            turn = turnSpeed * Time::Delta() * (clockwise ? -1.0f : 1.0f);
        }
        aim = Geometry::PointFromRotation(Vec2::Zero, aim, turn);
    }
    if (targetLine1) targetLine1->aimVector = aim;
    if (targetLine2) targetLine2->aimVector = aim;
}

void Laser::ShootState::FixedUpdate() {
    // Before the first Update the box still has its old shape and angle, so it must not come on
    // yet.
    if (!targetCompleted) return;
    const Ref<SceneObject>& box = parent->attackTrans;
    if (!atkEnabled) {
        atkEnabled = true;
        if (box) box->SetActive(true);
    }
    // When the cooldown runs out the box goes off here and comes on again at the next fixed step,
    // which makes way for a new hit every hitCooldownTime.
    if (!TimerService::Check(atkStopwatchID)) return;
    atkStopwatchID = TimerService::Begin(parent->hitCooldownTime);
    if (box) box->SetActive(false);
    atkEnabled = false;
}

void Laser::ShootState::OnExit() {
    // Each reference is cleared as its sound or effect is stopped, so the next shot starts with
    // fresh ones.
    if (beamAudio) std::exchange(beamAudio, nullptr)->Stop();
    if (parent->impactEffect) std::exchange(parent->impactEffect, nullptr)->Stop();
    if (parent->shootEffect) std::exchange(parent->shootEffect, nullptr)->Stop();
}
