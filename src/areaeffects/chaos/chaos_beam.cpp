/*
 * Aims and fires a sustained beam. The orb shows its aim line for targetTime, then makes a
 * ChaosBeam, hands it the skill and settings, and destroys itself once the beam is no longer
 * active. The beam widens from baseWidth to its full thickness while a repeating hit timer runs;
 * its first real hit restarts that timer, and on the last interval it swells. StopBeam clears
 * beamActive, the flag that the orb polls and that the beam's own updates depend on.
 */
#include "areaeffects/chaos/chaos_beam.h"

#include "areaeffects/beams/beam.h"
#include "attacks/attack_tools.h"
#include "attacks/target_line.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ChaosBeamOrb::Template() { return ::Template::Find("AreaEffects/ChaosBeamOrb"); }
const ::Template* ChaosBeamOrb::RiftTemplate() { return ::Template::Find("Effects/ChaosRift"); }
const ::Template* ChaosBeam::Template() { return ::Template::Find("AreaEffects/ChaosBeam"); }

REGISTER_COMPONENT(ChaosBeamOrb);
REGISTER_COMPONENT(ChaosBeam);

// -- ChaosBeamOrb

void ChaosBeamOrb::Bind(Fields& f) {
    f("attackDuration", attackDuration)("hitInterval", hitInterval)("maxHitCount", maxHitCount);
    f("beamWidth", beamWidth)("beamRange", beamRange)("targetTime", targetTime);
}

void ChaosBeamOrb::Awake() {
    targetLine = Find<TargetLine>("TargetLine");
    spriteTrans = Find("Sprite");
    orbSprite = Find<SpriteRenderer>("Sprite");
    shadowSprite = Find<SpriteRenderer>("ShadowSprite");
    // Awake overwrites targetVector, so an aim has to be set after the orb is made, and before
    // Start if the aim line is to show it.
    targetVector = Vec2::Up;
}

void ChaosBeamOrb::SetSkillInfo(std::string_view category, std::string_view id, int level, bool ultimate) {
    skillCategory = category;
    skillID = id;
    skillLevel = level;
    isUlt = ultimate;
}

void ChaosBeamOrb::Start() {
    targetStopwatchID = TimerService::Begin(targetTime);
    if (targetLine) {
        targetLine->aimVector = targetVector;
        if (targetLine->line) targetLine->line->SetSortingLayer("Effect");
        targetLine->IsVisible(!hideTargetLine);
    }
    if (const auto rift = Spawning::MakeCopy(RiftTemplate(), &Object(), Position() + riftOffset.XY())) {
        riftAnim = rift->Get<Animator>();
        if (riftAnim) riftAnim->Play("Open", 0);
    }
    Sounds::PlayAudioWithDistance("ChaosFormLong", Position());
}

void ChaosBeamOrb::Update() {
    if (destroyQueued) return;
    if (!beamCreated) {
        const float aimed = TimerService::GetTimePercentage(targetStopwatchID);
        // With a targetTime of 2 seconds, the rift plays its second clip at 1.6 and the beam is
        // made at 2. A single long frame that jumps past both marks makes the beam and skips the
        // clip.
        if (aimed >= 1) {
            beamCreated = true;
            if (targetLine) targetLine->IsVisible(false);
            CreateBeam();
            if (orbSprite) orbSprite->SetEnabled(false);
            if (shadowSprite) shadowSprite->SetEnabled(false);
            if (targetLine) targetLine->Object().SetActive(false);
        } else if (aimed >= 0.8f && !riftExpanded) {
            if (riftAnim) riftAnim->Play("OpenAlt", 0);
            riftExpanded = true;
        }
        return;
    }
    // If no beam could be made, the orb does not wait: it ends on the next update.
    if (currentChaosBeam && currentChaosBeam->beamActive) return;
    destroyQueued = true;
    ChaosBurst::Spawn(Position(), 20);
    PlayAtPitch("EnemyDead", Position(), 1.1f, 1.2f);
    Object().Destroy();
}

void ChaosBeamOrb::CreateBeam() {
    // The beam starts a little ahead of the line's origin, or of the orb's own when there is no
    // line: 0.25 units for an aim of length 1.
    const Vec2 from = (targetLine ? targetLine->Object().Position() : Position()) + targetVector * 0.25f;
    currentChaosBeam = Spawning::MakeCopy<ChaosBeam>(ChaosBeam::Template(), Object().Parent().Get(), from,
                                                     Geometry::GetRotationQuaternion(targetVector));
    if (!currentChaosBeam) return;
    if (currentChaosBeam->attack) {
        if (!skillCategory.empty() && !skillID.empty())
            currentChaosBeam->attack->SetAttackInfo(skillCategory, skillID, skillLevel, isUlt);
        currentChaosBeam->attack->entityCollisionEventHandlers.Add(this, &ChaosBeamOrb::OnBeamHit);
    }
    // These must be set before the beam's Start, which works out its number of hits from
    // attackDuration and hitInterval and takes beamThickness as the width to grow to.
    currentChaosBeam->finalAttackLevel = 2;
    currentChaosBeam->travelSpeed = 64;
    currentChaosBeam->beamThickness = beamWidth;
    currentChaosBeam->attackDuration = attackDuration;
    currentChaosBeam->hitInterval = hitInterval;
    currentChaosBeam->maxHitCount = maxHitCount;
    currentChaosBeam->maxRange = beamRange;
}

void ChaosBeamOrb::OnBeamHit(Entity* entity) {
    // Destructible things are passed over without removing the handler, so the one call to
    // BeamHitHandler is kept for the first other entity struck.
    if (!entity || IsDestructible(*entity)) return;
    BeamHitHandler(entity);
    if (currentChaosBeam && currentChaosBeam->attack)
        currentChaosBeam->attack->entityCollisionEventHandlers.Remove(this, &ChaosBeamOrb::OnBeamHit);
}

// -- ChaosBeam

void ChaosBeam::Bind(Fields& f) {
    Beam::Bind(f);
    f("attackDuration", attackDuration)("maxHitCount", maxHitCount)("baseWidth", baseWidth);
}

void ChaosBeam::Awake() {
    Beam::Awake();
    afterEffectEmitter = Find<ParticleEffect>("AfterEffectEmitter");
    lightningEmitter = Find<ParticleSystem>("ChaosEmitter");
}

void ChaosBeam::Start() {
    // Counts the intervals needed to fill attackDuration, rounding up: 1.6 seconds at 0.5 gives
    // 3.2, so 4. The small subtraction keeps a float error from turning an exact 3 into 4. An
    // interval of zero would divide by zero, so it counts as one.
    const int ticks = hitInterval > 0 ? static_cast<int>(std::ceil(attackDuration / hitInterval - 0.0001f)) : 1;
    hitStopwatchID = TimerService::Begin(0, true, hitInterval, ticks);
    if (attack) attack->entityCollisionEventHandlers.Add(this, &ChaosBeam::OnTargetHit);
    Beam::Start();
    // The full width is saved before beamThickness drops to baseWidth, as FixedUpdate needs both
    // ends to grow between them.
    expandedWidth = beamThickness;
    beamThickness = baseWidth;
    expandStopwatch.SetIsRunning(true);
    expandInProgress = true;
    ShakeCamera(1, false);
    Sounds::PlayAudioWithDistance("ChaosBeamStart", Position());
}

void ChaosBeam::Update() {
    if (beamActive) HandleAudio(true, Position());
}

void ChaosBeam::FixedUpdate() {
    if (!beamActive) return;
    if (expandInProgress) {
        // Growing from 1 to 3, the beam is 2 wide at half time. This comes before
        // Beam::FixedUpdate so that the base step sees the new width.
        beamThickness =
            baseWidth + (expandedWidth - baseWidth) * std::clamp(expandStopwatch.TimePercentage(), 0.0f, 1.0f);
        expandInProgress = expandStopwatch.IsRunning();
    }
    if (lightningEmitter && beamTipTrans) {
        const Vec2 tip = beamTipTrans->Position();
        // The emitter sits midway between origin and tip and is stretched to the distance between
        // them, so the lightning covers the whole beam as it lengthens.
        lightningEmitter->Object().SetPosition((Position() + tip) * 0.5f);
        lightningEmitter->shape.scale = {beamThickness * 0.65f, Distance(Position(), tip), 1};
    }
    Beam::FixedUpdate();
}

void ChaosBeam::PlayOnReadyEffect() {
    // Acts only with one interval left. Growth is ended first, since FixedUpdate would otherwise
    // overwrite the swollen width, 2.5 for a full width of 2. The attack level changes only if
    // something has been hit.
    if (TimerService::GetRemainingIntervals(hitStopwatchID) != 1) return;
    expandInProgress = false;
    beamThickness = expandedWidth * 1.25f;
    if (targetHit && attack) attack->ChangeAttackInfoLevel(finalAttackLevel);
}

void ChaosBeam::OnTargetHit(Entity* entity) {
    if (targetHit || !entity || IsDestructible(*entity)) return;
    targetHit = true;
    // The timer from Start is stopped before its ID is replaced. From this hit the beam gets
    // maxHitCount intervals, however many had already passed, and begins with a wait of
    // hitInterval instead of 0.
    TimerService::Stop(hitStopwatchID);
    hitStopwatchID = TimerService::Begin(hitInterval, true, hitInterval, maxHitCount);
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &ChaosBeam::OnTargetHit);
}

void ChaosBeam::StopBeam() {
    // The tip and thickness are read before Hide, which switches the tip off and sets the
    // thickness to 0. A beam 10 long leaves 25 after-effect particles, centred on its middle.
    const Vec2 tip = beamTipTrans ? beamTipTrans->Position() : Position();
    const float length = Distance(Position(), tip);
    if (afterEffectEmitter) {
        if (afterEffectEmitter->effectEmitter)
            afterEffectEmitter->effectEmitter->shape.scale = {beamThickness * 0.66f, length, 1};
        afterEffectEmitter->Emit({static_cast<int>(length * 2.5f), (Position() + tip) * 0.5f});
    }
    if (lightningEmitter) lightningEmitter->Stop();
    Hide();
    // The hidden object stays for 1.5 seconds, so the effects it carries can fade.
    DestroyObject(1.5f);
    HandleAudio(false);
}

void ChaosBeam::Hide() {
    // With this off, Update no longer sustains the sound, so the stop that follows in StopBeam
    // lasts.
    beamActive = false;
    currentMaxRange = beamThickness = 0;
    if (attackCollider) attackCollider->SetEnabled(false);
    if (beamSprite) beamSprite->SetEnabled(false);
    if (beamTipTrans) beamTipTrans->SetActive(false);
    if (beamStartObj) beamStartObj->SetActive(false);
}

// Stops the sound for a beam that is destroyed without going through StopBeam.
void ChaosBeam::OnDestroy() { HandleAudio(false); }

void ChaosBeam::HandleAudio(bool status, Vec2 position) {
    if (status) {
        beamAudio.Sustain(position);
    } else {
        beamAudio.Stop();
    }
}
