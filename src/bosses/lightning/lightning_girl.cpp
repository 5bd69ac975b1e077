/*
 * Drives a sprite-based partner through the states of a state machine that Awake builds and that
 * Update and FixedUpdate tick. QueueMode and MoveAndAnimate store the target point, the attack
 * flags or the clip settings first and change state afterwards, because the states read those
 * fields as they enter. Land and Dash then call HandleAttacks, which fires and clears whatever was
 * queued. Teleport, shared by Move, Land and Drum, shows leaving and arriving with two effect
 * copies used in turn. Awake has to run before any call that changes state.
 */
#include "bosses/lightning/lightning_girl.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/shock_burst_orb.h"
#include "bosses/lightning/lightning_boss.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* LightningGirl::Template() { return ::Template::Find("Effects/LightningGirl"); }
const ::Template* LightningGirl::TeleportEffectTemplate() {
    return ::Template::Find("Effects/Lightning/LightningTeleportEffect");
}

REGISTER_COMPONENT(LightningGirl);

namespace {
constexpr float burstScale = 2.5f, streamInterval = 0.1f, streamWidth = 1;
}  // namespace

void LightningGirl::Bind(Fields& f) {
    f("anim", anim)("sprite", sprite)("blurSprite", blurSprite)("attackTrans", attackTrans);
    f("lightningAuraEmitter", lightningAuraEmitter)("leftHandTrans", leftHandTrans);
    f("chainHandleRenderer", chainHandleRenderer)("health", health)("hurtBoxObj", hurtBoxObj);
    f("floorContactObj", floorContactObj);
    // Registered by name for the drum clips, so the string has to match the one that the clips
    // use.
    f.Method("EmitDrumSpark", this, &LightningGirl::EmitDrumSpark);
}

void LightningGirl::Awake() {
    if (!anim) anim = Get<Animator>();
    // Remembered before a dash can change it; PassFloorContacts puts this layer back afterwards.
    if (floorContactObj) floorContactLayer = floorContactObj->GetLayer();
    if (sprite) spriteTrans = sprite->Object();
    // Two copies, because one teleport can show a departure and an arrival together. A copy that
    // can't be made leaves its slot null, which SpawnTeleportEffect and OnDestroy both check.
    for (Ref<Animator>* effect : {&tpEffectAnimator0, &tpEffectAnimator1}) {
        if (const auto copy = Instantiate(TeleportEffectTemplate())) *effect = copy->Get<Animator>();
    }
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    // Pointers are kept to the states that are steered from outside, so that callers can set their
    // fields before entry or call their own methods, such as PlayThrow or HitDrum.
    moveState = &fsm->AddState<MoveState>("Move", this);
    takeoffState = &fsm->AddState<TakeoffState>("Takeoff", this);
    fsm->AddState<LandState>("Land", this);
    fsm->AddState<ReadyState>("Ready", this);
    floatState = &fsm->AddState<FloatState>("Float", this);
    dashState = &fsm->AddState<DashState>("Dash", this);
    drumState = &fsm->AddState<DrumState>("Drum", this);
    fsm->ChangeState("Idle");
}

void LightningGirl::Start() {
    if (health) health->entityElement = ElementType::Lightning;
    if (sprite) sprite->GetMaterial().SetColor("_OutlineColor", Enemy::armorCastColor);
    Sounds::PlayAudioWithDistance("ThunderClap", Position(), nullptr, Sounds::standardMaxDistance);
}

void LightningGirl::Update() { fsm->Update(); }

void LightningGirl::FixedUpdate() { fsm->FixedUpdate(); }

// The effect copies were made by her in Awake as objects of their own, so she destroys them
// herself.
void LightningGirl::OnDestroy() {
    for (const Ref<Animator>& effect : {tpEffectAnimator0, tpEffectAnimator1})
        if (effect) effect->Object().Destroy();
}

void LightningGirl::QueueMode(std::string_view stateName, Vec2 point, int attackIndex, std::string_view givenSkillID,
                              int givenSkillLevel) {
    // The flags are raised here and lowered in HandleAttacks. Any other index, such as -1, leaves
    // an attack queued earlier still waiting.
    if (attackIndex == 1) queueBurst = true;
    if (attackIndex == 2) queueStream = true;
    skillID = givenSkillID;
    skillLevel = givenSkillLevel;
    targetPosition = point;
    // This comes last: LandState fires the queued attack as it enters, and the states read
    // targetPosition there.
    if (fsm->HasState(stateName)) fsm->ChangeState(stateName, true);
}

// Hands its arguments to MoveState and enters it. Attack flags and the skill record stay as they
// were, since a plain move fires nothing.
void LightningGirl::MoveAndAnimate(Vec2 point, std::optional<std::string_view> animName, bool hold,
                                   float normalizedTime, bool skipAfterImage, bool skipLanding,
                                   bool skipLandingStrike) {
    targetPosition = point;
    moveState->animStr = animName ? std::optional<std::string>(*animName) : std::nullopt;
    moveState->holdAnim = hold;
    moveState->animTime = normalizedTime;
    moveState->skipAfterImage = skipAfterImage;
    moveState->skipLanding = skipLanding;
    moveState->skipLandingStrike = skipLandingStrike;
    fsm->ChangeState("Move", true);
}

void LightningGirl::PlayAnim(std::string_view animName, float normalizedTime) {
    // Without this, MoveState::Update would start its held clip again on the next frame and wipe
    // out the one asked for here.
    moveState->holdAnim = false;
    PlayDirectional(anim, animName, normalizedTime);
}

bool LightningGirl::AnimPlayed(float normalizedTime) const { return ::AnimPlayed(anim, normalizedTime); }

void LightningGirl::SetColliderStatus(bool status) const {
    if (hurtBoxObj) hurtBoxObj->SetActive(status);
    if (floorContactObj) floorContactObj->SetActive(status);
}

void LightningGirl::PassFloorContacts(bool pass) const {
    // Passing false restores the layer recorded in Awake, so it may be called even when no dash
    // has changed it.
    if (floorContactObj) floorContactObj->SetLayer(pass ? Layer("IgnoreAllyEnemyFloorContact") : floorContactLayer);
}

// Each std::exchange clears its item as it reads it, so a second call fires nothing until
// something is queued again. The stream starts from targetPosition, which a dash resets to its own
// starting point just before calling this; the orb bursts last and is let go.
void LightningGirl::HandleAttacks() {
    if (std::exchange(queueBurst, false)) CreateBurst(Position());
    if (std::exchange(queueStream, false))
        CreateStream(targetPosition + Vec2::Up, attackTrans ? attackTrans->Position() : Position() + Vec2::Up);
    if (const Ref<ShockBurstOrb> orb = std::exchange(currentShockBurstOrb, nullptr)) orb->Burst();
}

// The burst is centred one unit above the ground point, while the thunderclap is heard at the
// point itself.
void LightningGirl::CreateBurst(Vec2 point) const {
    ElementalBurst::CreateBurst(LightningBurst::Template(), point + Vec2::Up, skillCategory, skillID, skillLevel,
                                burstScale, false);
    Sounds::PlayAt("ThunderClap", point);
}

void LightningGirl::CreateStream(Vec2 start, Vec2 end) const {
    // The boss makes the stream; while partner is unset, a queued stream is dropped without
    // effect.
    if (partner) partner->CreateStream(skillID, start, end, 1, streamInterval, streamWidth, skillLevel);
}

// The sprite is moved within her object, so its local height tells whether she is off the ground:
// a height of 1 still counts as standing, 1.1 as airborne.
bool LightningGirl::Airborne() const { return spriteTrans && spriteTrans->LocalPosition().y > 1; }

void LightningGirl::Teleport(Vec3 point, bool skipAfterImage, bool skipLanding, bool skipLandingStrike) {
    // The departure has to be shown before SetPosition, while the sprite still stands at the old
    // place. It uses the sprite's own position, so that an airborne departure appears at her
    // height and not at her feet.
    if (!skipAfterImage)
        SpawnTeleportEffect(spriteTrans ? Vec3(spriteTrans->Position(), 0) : Vec3(Position(), 0), false, false,
                            Airborne());
    SetPosition(point.XY());
    if (!skipLanding) SpawnTeleportEffect(point, true, skipLandingStrike, false);
}

// Emits the particles, then plays a departure or landing clip on one of the two effect copies. A
// landing may also bring a strike and its thunder; a departure returns before them. With no effect
// copy, the particles are all that appears.
void LightningGirl::SpawnTeleportEffect(Vec3 point, bool landing, bool skipStrike, bool airborne) {
    const Vec2 at = point.XY();
    EmitEffect("LightningHitEffect", {2, at + Vec2(0, 0.75f)});
    EmitEffect("LightningHitEffect", {.particleCount = 2, .position = at + Vec2(0, 1.5f), .delayTime = 0.15f});
    EmitEffect("LightningAuraEffect", {1, at + Vec2(0, 0.75f)});
    EmitEffect("LightningAuraEffect", {.particleCount = 1, .position = at + Vec2(0, 1.5f), .delayTime = 0.15f});
    // The exchange yields the old flag and stores its opposite: the first call takes copy 0, the
    // second copy 1, the third copy 0 again. An arrival therefore doesn't cut off the departure
    // spawned just before it.
    curTPEffect = std::exchange(useFirstTPEffect, !useFirstTPEffect) ? tpEffectAnimator0 : tpEffectAnimator1;
    if (!curTPEffect) return;
    curTPEffect->SetPosition(at);
    if (!landing) return curTPEffect->Play(airborne ? "TeleportAir" : "Teleport", 0);
    if (!skipStrike) {
        Instantiate<LightningStrike>(LightningStrike::Template(), {.position = at});
        Sounds::PlayAt("ThunderClap", at);
    }
    curTPEffect->Play("Land", 0);
}

// Places the spark at an offset from her feet; the side drums use the large effect turned a
// quarter circle, one each way. The camera shakes even for a type that has no spark.
void LightningGirl::EmitDrumSpark(int sparkType) {
    const Vec2 at = Position();
    switch (sparkType) {
        case 0: EmitEffect("LightningHitEffect", {2, at + Vec2(drumUpOffset.x, drumUpOffset.y)}); break;
        case 1:
            EmitEffect("LightningHitEffectLarge",
                       {1, at + Vec2(drumRightOffset.x, drumRightOffset.y), {}, GameNumbers::Vector3Angle90CW});
            break;
        case 2:
            EmitEffect("LightningHitEffectLarge",
                       {1, at + Vec2(drumLeftOffset.x, drumLeftOffset.y), {}, GameNumbers::Vector3Angle90CCW});
            break;
        default: break;
    }
    ShakeCamera(0.18f);
}

// A dash that ended leftward leaves her mirrored. The dash clips have a name for each direction,
// so the mirroring must be undone before the next one plays.
void LightningGirl::ResetScale() {
    if (Object().LocalScale().x < 0) Object().SetLocalScale({1, 1, 1});
}

// -- States

void LightningGirl::IdleState::OnEnter() { parent->PlayAnim("Idle", 0); }

void LightningGirl::MoveState::OnEnter() {
    // Teleport comes before the clip, so that the departure effect is placed from the sprite as
    // the previous state left it.
    parent->Teleport({parent->targetPosition, 0}, skipAfterImage, skipLanding, skipLandingStrike);
    // Filling in the default here also lets Update dereference animStr without a check.
    if (!animStr) animStr = "Idle";
    // Played on the animator directly, because PlayAnim would clear holdAnim and the hold would
    // end before it began.
    if (parent->anim) parent->anim->Play(*animStr, animTime);
}

void LightningGirl::MoveState::Update() {
    // Starting the clip from the same time on every frame keeps it frozen on that pose until
    // PlayAnim clears the hold.
    if (holdAnim && parent->anim) parent->anim->Play(*animStr, animTime);
}

void LightningGirl::TakeoffState::OnEnter() {
    jumpTimer.Begin(jumpTime);
    if (parent->anim) parent->anim->Play("Takeoff", 0);
    if (parent->lightningAuraEmitter)
        parent->lightningAuraEmitter->Play({.emissionRate = 20,
                                            .position = parent->Position() + Vec2(0, 1.5f),
                                            .playTime = jumpTime * 0.5f,
                                            .loop = true});
}

// She crouches, charged, for half her time and then springs out of sight.
void LightningGirl::TakeoffState::Update() {
    if (run->jumpInitiated) return;
    if (jumpTimer.Share() < 0.5f) {
        // Restarting at 0 on each frame holds the crouch. With a jumpTime of 1 it lasts 0.5, the
        // same span as the aura's playTime.
        if (parent->anim) parent->anim->Play("Takeoff", 0);
        return;
    }
    // From here on Update returns at once, so the burst of effects happens once per run and she
    // stays in this state until another is queued.
    run->jumpInitiated = true;
    if (parent->anim) parent->anim->Play("Takeoff", 0.5f);
    EmitEffect("LightningHitEffect", {6, parent->Position()});
    if (parent->lightningAuraEmitter) parent->lightningAuraEmitter->Stop();
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitCircle(40, 0.5f, -1, -1, parent->Position());
    ShakeCamera(0.3f);
}

void LightningGirl::LandState::OnEnter() {
    parent->Teleport({parent->targetPosition, 0}, false, false, false);
    parent->PlayAnim("Land", 0);
    ShakeCamera(0.25f);
    // Fired after the teleport, because CreateBurst takes her current position: called earlier,
    // the burst would go off where she came from.
    parent->HandleAttacks();
    Instantiate<LightningStrike>(LightningStrike::Template(), {.position = parent->targetPosition});
}

void LightningGirl::ReadyState::OnEnter() {
    parent->SetPosition(parent->targetPosition);
    parent->PlayAnim("ReadyEnd", 0);
    // Drawn on the overlay layer while she waits; OnExit returns her to the actors' layer, however
    // the state ends.
    if (parent->sprite) parent->sprite->SetSortingLayer("Overlay");
}

void LightningGirl::ReadyState::OnExit() {
    if (parent->sprite) parent->sprite->SetSortingLayer("Actor");
}

void LightningGirl::FloatState::OnEnter() {
    if (parent->sprite) parent->sprite->SetSortingLayer("Overlay");
    parent->PlayAnim("JavelinSpawn", 0);
    // Both ends are copied at entry, so a later change to targetPosition doesn't bend a move
    // already under way.
    startPosition = parent->Position();
    movePosition = parent->targetPosition;
    moveTimer.Begin(moveTime);
}

void LightningGirl::FloatState::Update() {
    // The skill raises this flag after its last throw. She lets the throwing clip finish and then
    // settles into the hover, and clearing the flag makes that happen once.
    if (run->lastJavelinThrown && parent->AnimPlayed()) {
        run->lastJavelinThrown = false;
        parent->PlayAnim("Float", 0);
    }
}

void LightningGirl::FloatState::FixedUpdate() {
    if (run->moveCompleted) return;
    run->moveLerpValue = moveTimer.Share();
    // A straight glide: with 0.05 of the 0.125 move time gone the share is 0.4, so a move from x 0
    // to x 10 has reached x 4. The share of 1 is applied before the move is marked complete, so
    // she ends on the exact point.
    parent->SetPosition(Lerp(startPosition, movePosition, run->moveLerpValue));
    if (run->moveLerpValue >= 1) run->moveCompleted = true;
}

void LightningGirl::FloatState::OnExit() {
    if (parent->sprite) parent->sprite->SetSortingLayer("Actor");
}

void LightningGirl::FloatState::PlayThrow() const { parent->PlayAnim("JavelinThrow", 0); }

// Reads isPull, startsLeft and showChainHandle, which must be set by then. A pull keeps her normal
// sprite and has clips for left and right; a plain dash swaps in the blur with sparks and sound.
void LightningGirl::DashState::OnEnter() {
    parent->ResetScale();
    parent->PassFloorContacts(true);
    startPosition = parent->Position();
    endPosition = parent->targetPosition;
    const Vec2 line = endPosition - startPosition;
    // A dash to where she already stands has no direction, and normalising a line of almost no
    // length would divide by nearly zero.
    dashVector = line.Length() < 0.00001f ? Vec2{} : line.Normalized();
    facingDir = Geometry::GetPrimaryDirection(dashVector);
    if (isPull) {
        parent->PlayAnim(startsLeft ? "PullDashLeft" : "PullDashRight", 0);
    } else {
        parent->PlayAnim(Format("ChainDash{}", EnumName(facingDir)), 0);
        SetDashSprite(true);
        EmitEffect("LightningHitEffect", {6, parent->Position()});
        Sounds::PlayAt("TeleStrike", parent->Position());
    }
    dashTimer.Begin(parent->dashTime);
    if (showChainHandle && parent->chainHandleRenderer) parent->chainHandleRenderer->SetEnabled(true);
}

void LightningGirl::DashState::FixedUpdate() {
    if (run->dashCompleted) return;
    run->dashLerpValue = dashTimer.Share();
    parent->SetPosition(Lerp(startPosition, endPosition, run->dashLerpValue));
    if (run->dashLerpValue < 1) return;
    run->dashCompleted = true;
    // HandleAttacks starts a stream at targetPosition, so the dash's start is put there to make
    // the stream cover the path. After a dash from (0, 0) to (8, 0) it runs from (0, 1) to her
    // attack point, or to (8, 1) if she has none.
    parent->targetPosition = startPosition;
    parent->HandleAttacks();
    SetDashSprite(false);
    EmitEffect("LightningHitEffect", {6, parent->Position()});
    // While the chain is shown, she keeps her pose and scale; the slide and its mirroring are for
    // dashes without it.
    if (showChainHandle) return;
    parent->Object().SetLocalScale(facingDir == FacingDirection::Left ? GameNumbers::ScaleVecFlipX : Vec3{1, 1, 1});
    parent->PlayAnim("Slide", 0);
}

void LightningGirl::DashState::Update() {
    // The exchange stands last in the condition, so the flag is used up only once the pull is
    // complete, and the clip starts a single time.
    if (isPull && run->dashCompleted && !std::exchange(run->dashStartPlayed, true))
        parent->PlayAnim(startsLeft ? "ChainDashLeft" : "ChainDashRight", 0);
    if (run->dashCompleted || !parent->leftHandTrans || !parent->parentTrans) return;
    // Her hand holds the chain toward him.
    const Vec2 toBoss = parent->parentTrans->Position() - parent->leftHandTrans->Position();
    parent->leftHandTrans->SetLocalRotation(Quat::FromAngle(Geometry::GetRotationAngle(toBoss.Normalized())));
}

void LightningGirl::DashState::OnExit() {
    isPull = false;
    parent->PassFloorContacts(false);
    // When one dash leads into another, the chain handle stays shown instead of flickering off
    // between them.
    if (Contains(fsm->NextStateName(), "Dash")) return;
    if (parent->chainHandleRenderer) parent->chainHandleRenderer->SetEnabled(false);
    showChainHandle = false;
}

// Swaps the normal sprite for the blur and back. Switching on reads dashVector and facingDir, so
// OnEnter has to work those out first.
void LightningGirl::DashState::SetDashSprite(bool status) const {
    if (parent->blurSprite) parent->blurSprite->SetEnabled(status);
    if (parent->sprite) parent->sprite->SetEnabled(!status);
    if (!status) {
        if (parent->lightningAuraEmitter) parent->lightningAuraEmitter->Stop();
        return;
    }
    if (parent->blurSprite) {
        SceneObject& blur = parent->blurSprite->Object();
        blur.SetLocalRotation(Quat::FromAngle(Geometry::GetRotationAngle(dashVector)));
        const Vec3* offset = facingDir == FacingDirection::Left    ? &parent->blurSpriteLeftOffset
                             : facingDir == FacingDirection::Right ? &parent->blurSpriteRightOffset
                             : facingDir == FacingDirection::Up    ? &parent->blurSpriteUpOffset
                             : facingDir == FacingDirection::Down  ? &parent->blurSpriteDownOffset
                                                                   : nullptr;
        // With no primary direction there is no offset, and the blur stays where the previous dash
        // put it.
        if (offset) blur.SetLocalPosition({offset->x, offset->y});
    }
    if (parent->lightningAuraEmitter)
        parent->lightningAuraEmitter->Play({.emissionRate = 20, .followTransform = parent->Object(), .loop = true});
}

void LightningGirl::DrumState::OnEnter() {
    const Vec3 drum = LightningBoss::DrumGirlPos;
    parent->Teleport(drum, false, false, false);
    parent->PlayAnim("DrumWindup", 0);
}

void LightningGirl::DrumState::HitDrum(bool right, bool windup, bool /*final*/) const {
    // The left strike is a flipped clip of its own, so her scale is not touched.
    parent->PlayAnim(right ? "DrumHit" : "DrumHitFlipped", windup ? 0 : 0.5f);
}

void LightningGirl::DrumState::EndDrum() const { parent->PlayAnim("DrumEnd", 0); }
