/*
 * Gives each kind of trap its looks, sounds and attacks by overriding the hooks that Hazard calls
 * on a change of state. OnWindup shows the warning, OnActivated strikes or spawns an attack, and
 * OnDeactivated clears up. That last hook also runs from Hazard::Initialize and Hazard::Disable,
 * so it has to cope with a trap that has not struck yet. Spawned attacks take their skill from the
 * trap's skillID, and some kinds keep a reference to what they spawned or played in order to stop
 * it later.
 */
#include "rooms/hazards/hazard_kinds.h"

#include "areaeffects/air/tornado.h"
#include "areaeffects/earth/boulder_drop.h"
#include "areaeffects/ice/blizzard.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/elements/poison.h"
#include "fx/markers/casting_circle.h"
#include "game/sound/sounds.h"
#include "rooms/hazards/hazard.h"
#include "services/start/loading_screen.h"

// The levels of the skill rows that this file reads.
namespace {
SKILL_LEVELS(AlternatingLevel, plain, alternate);
READS_SKILL_LEVELS("HazardIce", AlternatingLevel);
READS_SKILL_LEVELS("HazardIceShard", AlternatingLevel);
SKILL_LEVELS(BoulderDropLevel, rising, landing);
READS_SKILL_LEVELS("HazardBoulderDrop", BoulderDropLevel);
SKILL_LEVELS(WindVentLevel, gust, tornado);
READS_SKILL_LEVELS("HazardAir", WindVentLevel);
}  // namespace

REGISTER_COMPONENT(HazardSpikeWall);
REGISTER_COMPONENT(HazardFire);
REGISTER_COMPONENT(HazardFireWall);
REGISTER_COMPONENT(HazardIce);
REGISTER_COMPONENT(HazardEarth);
REGISTER_COMPONENT(HazardBoulderDrop);
REGISTER_COMPONENT(HazardIceShard);
REGISTER_COMPONENT(HazardAir);

namespace {

constexpr float spikeEarshot = 12, earshot = Sounds::standardMaxDistance;

// A floor's traps all start behind the loading screen.
Ref<AudioSource> PlayUnlessLoading(std::string_view sound, const Hazard& trap, float range = earshot, float volume = -1,
                                   float pitch = 1) {
    // The empty result means that a caller who keeps the source must test it before use, as
    // StopGas does.
    if (LoadingScreen::loading) return {};
    return Sounds::PlayAudioWithDistance(sound, trap.Position(), nullptr, range, volume, pitch);
}

void RunEmitter(const Hazard& trap, std::string_view child, bool running) {
    // A trap without this child is passed over, so emitters run this way are optional.
    if (const auto emitter = trap.Find<ParticleSystem>(child)) running ? emitter->Play() : emitter->Stop();
}

}  // namespace

void HazardSpikeWall::Show(std::string_view clip, std::string_view sortingLayer, float clipTime) const {
    Find<SpriteRenderer>("Spikes")->SetSortingLayer(sortingLayer);
    Get<Animator>()->Play(clip, clipTime);
}

void HazardSpikeWall::OnWindup() {
    // The clip starts at a random point, so that walls on the same cycle need not move in step.
    Show("Windup", "Trail", Random::Looks().Value());
    PlayUnlessLoading("Switch", *this, spikeEarshot);
}

void HazardSpikeWall::OnActivated() {
    Show("Activated", "Actor");
    PlayUnlessLoading("FloorSpike", *this, spikeEarshot);
}

void BurningHazard::SetAudioStatus(std::string_view loop) {
    // The old loop is stopped first, so that going from windup to burning never leaves two loops
    // under one trap.
    if (burnAudio) burnAudio->Stop();
    burnAudio = nullptr;
    if (!loop.empty()) burnAudio = Sounds::PlayIfNotPlaying(loop, nullptr, &Object(), true, -1, overrideVol);
}

void HazardFire::Show(ActivationState state) const {
    // The children must be named after the states: for Windup this plays "WindupEmitter" and stops
    // "DeactivatedEmitter" and "ActivatedEmitter".
    for (const ActivationState each : EnumValues<ActivationState>())
        RunEmitter(*this, Format("{}Emitter", each), each == state);
    Find<Collider>("Collider")->SetEnabled(state == ActivationState::Activated);
}

void HazardFire::OnWindup() {
    Show(ActivationState::Windup);
    SetAudioStatus("FireWallLoop");
}

void HazardFire::OnActivated() {
    Show(ActivationState::Activated);
    PlayUnlessLoading("FireWallStart", *this, earshot, overrideVol, Sounds::StandardPitchRange());
    SetAudioStatus("FireBlastODLoop");
}

void HazardFire::OnDeactivated() {
    Show(ActivationState::Deactivated);
    PlayUnlessLoading("FireBlastODEnd", *this, earshot, overrideVol, Sounds::StandardPitchRange());
    SetAudioStatus();
}

void HazardFireWall::Bind(Fields& f) {
    Hazard::Bind(f);
    f("attackVector", attackVector)("waveCount", waveCount)("waveDuration", waveDuration)("waveSpacing", waveSpacing);
}

void HazardFireWall::OnWindup() {
    // Placed anew at each windup, to match where the wall will start. An attackVector of (3, 0)
    // normalizes to (1, 0), which puts the mouth 0.5 to the right of the trap.
    if (const Ref<SceneObject> emitter = Find("WindupEmitter")) emitter->SetPosition(Mouth());
    RunEmitter(*this, "WindupEmitter", true);
    SetAudioStatus("FireWallLoop");
}

void HazardFireWall::OnActivated() {
    // Ends the windup's emitter and loop. The wall made next is not kept, so a later OnDeactivated
    // does not touch it.
    OnDeactivated();
    const auto wall = MakeHazard<FireWall>(FireWall::Template(), &Object(), Mouth());
    wall->SetColumnCount(waveCount);
    wall->spacing = waveSpacing;
    wall->destroyDelay = waveDuration;
    wall->moveVector = attackVector.Normalized();
    wall->spawnRate = 0.025f;
    wall->SetSkillData(hazardSkillCategory, skillID);
    wall->spawnWaveThroughStopLayermask = wall->ignoreWaveCollisions = true;
    wall->stopLayerMask = {};
}

void HazardFireWall::OnDeactivated() {
    RunEmitter(*this, "WindupEmitter", false);
    SetAudioStatus();
}

void HazardIce::Bind(Fields& f) {
    Hazard::Bind(f);
    f("snowEmitter", snowEmitter)("areaSprite", areaSprite);
    f("duration", duration)("maxHitCount", maxHitCount)("useCastingCircle", useCastingCircle);
}

void HazardIce::ShowField(bool shown) const {
    snowEmitter->SetActive(shown);
    areaSprite->SetActive(shown);
}

void HazardIce::Initialize() {
    // Shown before the base call, because for a Disabled trap that call runs the overridden
    // Disable, which hides the field again. The other way round a dormant patch would stay
    // visible.
    ShowField(true);
    Hazard::Initialize();
}

void HazardIce::Disable() {
    ShowField(false);
    Hazard::Disable();
}

void HazardIce::FixedUpdate() {
    // A patch that is always on skips the base's pulsing of the attack collider and casts a new
    // blizzard each time its own stopwatch runs out, every 2.
    if (activationType != ActivationType::Always) return Hazard::FixedUpdate();
    if (!TimerService::Check(recastStopwatch)) return;
    recastStopwatch = TimerService::Begin(recastTime);
    CreateBlizzard();
}

void HazardIce::OnWindup() {
    RunEmitter(*this, "WindupEmitter", true);
    SetCastingCircleStatus(true);
}

void HazardIce::OnActivated() {
    RunEmitter(*this, "WindupEmitter", false);
    CreateBlizzard();
    SetCastingCircleStatus(true, true);
}

void HazardIce::OnDeactivated() {
    RunEmitter(*this, "WindupEmitter", false);
    SetCastingCircleStatus(false);
}

void HazardIce::SetCastingCircleStatus(bool status, bool spinMode) {
    // The pool may have handed it on.
    if (currentCastingCircle && currentCastingCircle->parentObject == &Object()) currentCastingCircle->Reset();
    currentCastingCircle = nullptr;
    if (!status || !useCastingCircle) return;
    const Color color = spinMode ? CastingCircle::enemyColor : CastingCircle::enemyColorDim;
    // The drawing lasts as long as the windup, so the circle is complete when the strike comes: 1
    // on the Global timer, 0.75 on GlobalAlt, windupTime on a local one. The spinning circle of
    // the strike appears at once.
    currentCastingCircle = CastingCirclePool::Spawn(
        spinMode ? "Spin" : "DrawInsideOut", Position(),
        {.parentObj = Object(), .unitSizeX = 4, .color = color, .drawTime = spinMode ? 0 : WindupLength()});
    currentCastingCircle->autoSpinColor = color;
}

void HazardIce::CreateBlizzard() {
    altLevel = !altLevel;
    const auto blizzard = MakeHazard<Blizzard>(Blizzard::Template(), &Object(), Position());
    blizzard->attackBox->SetAttackInfo(hazardSkillCategory, skillID,
                                       altLevel ? AlternatingLevel::alternate : AlternatingLevel::plain);
    blizzard->duration = duration;
    // The trap looks after its own circle in SetCastingCircleStatus.
    blizzard->showCastCircle = false;
    blizzard->maxHitCount = maxHitCount;
}

void HazardEarth::Bind(Fields& f) {
    Hazard::Bind(f);
    f("radius", radius)("attackCollider", attackCollider)("effectTrans", effectTrans);
}

void HazardEarth::Start() {
    Hazard::Start();
    SetRadius();
}

void HazardEarth::SetRadius() const {
    // The collider, the effect and the poison circle of OnActivated all go by radius, and the
    // effect's scale equals it, so at scale 1 the effect should span a radius of 1. Code that
    // changes radius later has to call this again.
    attackCollider->SetRadius(radius);
    effectTrans->SetLocalScale(Vec2(radius, radius));
}

void HazardEarth::Initialize() {
    Hazard::Initialize();
    effectTrans->SetActive(activationType != ActivationType::Disabled);
}

void HazardEarth::Disable() {
    Hazard::Disable();
    effectTrans->SetActive(false);
    // Has to follow the base call, whose OnDeactivated has just started this emitter.
    RunEmitter(*this, "DeactivatedEmitter", false);
}

void HazardEarth::OnWindup() {
    Get<Animator>()->Play("Windup");
    RunEmitter(*this, "DeactivatedEmitter", false);
    StopGas();
    PlayUnlessLoading("Thud", *this);
    PlayUnlessLoading("AirWindup", *this, earshot, -1, Sounds::StandardPitchRange());
}

void HazardEarth::OnActivated() {
    Get<Animator>()->Play("Activated");
    // A trap that is always on comes here without a windup, so the resting emitter may still be
    // running.
    RunEmitter(*this, "DeactivatedEmitter", false);
    poisonCircle = PoolManager::GetPoolItem<PoisonCircle>();
    poisonCircle->Play(Position(), radius, PoisonType::Purple);
    PlayUnlessLoading("ExplosionPop", *this);
    gasAudioSource = PlayUnlessLoading("GasEscape", *this);
}

void HazardEarth::OnDeactivated() {
    Get<Animator>()->Play("Deactivated");
    RunEmitter(*this, "DeactivatedEmitter", true);
    StopGas();
}

void HazardEarth::StopGas() {
    if (poisonCircle) poisonCircle->Stop();
    if (gasAudioSource) gasAudioSource->Stop();
    // Dropping both references makes a repeated call harmless and keeps a later one from stopping
    // a circle or sound that has passed to another user.
    poisonCircle = nullptr;
    gasAudioSource = nullptr;
}

void HazardBoulderDrop::Start() {
    spawnPosition = Position();
    Hazard::Start();
}

void HazardBoulderDrop::OnWindup() {
    PoolManager::GetPoolItem<FloorCrackEffect>()->Crack(spawnPosition, 0.5f * windupTime, windupTime, 0,
                                                        FloorCrackEffectType::Small);
}

void HazardBoulderDrop::OnActivated() {
    // The boulder is not kept, and this kind has no OnDeactivated, so it does not call back a
    // boulder already dropped.
    const auto boulder = MakeHazard<BoulderDrop>(BoulderDrop::Template(), &Object(), spawnPosition);
    boulder->attack->SetAttackInfo(hazardSkillCategory, skillID);
}

void HazardIceShard::Bind(Fields& f) {
    Hazard::Bind(f);
    f("attackVector", attackVector)("attackSpeed", attackSpeed)("attackRange", attackRange);
}

void HazardIceShard::Start() {
    spawnVector = Position();
    Hazard::Start();
}

void HazardIceShard::OnWindup() {
    // attackVector is not normalized here, so its length also sets how far from the trap the shard
    // forms.
    currentIceShard = MakeHazard<IceShard>(IceShard::Template(), &Object(), spawnVector + attackVector);
    currentIceShard->attackBox->SetAttackInfo(hazardSkillCategory, skillID,
                                              altSkillLevel ? AlternatingLevel::alternate : AlternatingLevel::plain);
    currentIceShard->attackBox->knockbackOverwriteVector = attackVector;
    currentIceShard->PointIceShard(Vec3(attackVector, 0), true);
    currentIceShard->Show();
    // Holds the shard's flight timer while the shard waits; otherwise the windup would use up its
    // flight time.
    TimerService::Pause(currentIceShard->flyStopwatchID);
    altSkillLevel = !altSkillLevel;
}

void HazardIceShard::OnActivated() {
    // Without a windup there is no shard, so a trap set to Always fires nothing.
    if (!currentIceShard) return;
    TimerService::Resume(currentIceShard->flyStopwatchID);
    currentIceShard->ReleaseIceShard(attackVector);
    currentIceShard->moveSpeed = attackSpeed;
    // With the defaults this is 10 / 20 = 0.5. attackSpeed must not be zero, and flyTime has to be
    // set before RefreshFlightTime is called.
    currentIceShard->flyTime = attackRange / attackSpeed;
    currentIceShard->RefreshFlightTime();
    // Once let go, the shard is no longer the trap's, so OnDeactivated leaves it flying.
    currentIceShard = nullptr;
}

// Finds a shard when the trap is disabled in the middle of a windup; after a normal strike the
// reference is already empty.
void HazardIceShard::OnDeactivated() {
    // A shard that was never loosed is taken back.
    if (const Ref<IceShard> shard = std::exchange(currentIceShard, nullptr)) TakeBackHazard(shard->Object());
}

void HazardAir::Awake() {
    Hazard::Awake();
    // Found in Awake because Start already leads to OnDeactivated, which uses both emitters.
    // RunEmitters does not test them, so both children must exist.
    deactivatedEmitter = Find<ParticleSystem>("DeactivatedEmitter");
    windupEmitter = Find<ParticleSystem>("WindupEmitter");
}

void HazardAir::RunEmitters(bool resting, bool windup) const {
    // Both emitters are set on every call, so no state leaves the other's running: resting plays
    // the first, windup the second, and the tornado neither.
    resting ? deactivatedEmitter->Play() : deactivatedEmitter->Stop();
    windup ? windupEmitter->Play() : windupEmitter->Stop();
}

void HazardAir::Disable() {
    Hazard::Disable();
    // The base call has just started this emitter through OnDeactivated, so it can only be stopped
    // afterwards.
    deactivatedEmitter->Stop();
}

void HazardAir::OnWindup() {
    Sounds::PlayAudioWithDistance("WindWindup", Position(), nullptr, 18);
    RunEmitters(false, true);
}

void HazardAir::OnActivated() {
    RunEmitters(false, false);
    CreateTornado();
}

void HazardAir::OnDeactivated() { RunEmitters(true, false); }

void HazardAir::CreateTornado() {
    currentTornado = MakeHazard<Tornado>(Tornado::Template(), &Object(), Position() + offset);
    currentTornado->attackBox->SetAttackInfo(hazardSkillCategory, skillID);
    currentTornado->maxHitCount = 1;
    currentTornado->useCamShake = false;
    currentTornado->anim->Play("Attack", 1);
}
