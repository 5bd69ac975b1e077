/*
 * Gives six fire projectiles their own launches, flight details and endings on top of the classes
 * they extend. Launch effects sit in Start, and ResetProjectile is the common end point, where
 * explosions, fields and loose flames are made. Five of the six pass the reset on to their parent
 * class; FireMinionProjectile replaces it with a delayed destruction of its own. Where an ending
 * needs the shot's position, heading or child objects intact, it comes before the parent's reset.
 */
#include "attacks/projectiles/fire/fire_shots.h"

#include "areaeffects/fire/flak_field.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/element_type.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* FireArrow::Template() { return ::Template::Find("Projectiles/FireArrow"); }
const ::Template* FireShuriken::Template() { return ::Template::Find("Projectiles/FireShuriken"); }
const ::Template* FireMinionProjectile::Template() { return ::Template::Find("Projectiles/FireMinionProjectile"); }
const ::Template* FlakFieldProjectile::Template() { return ::Template::Find("Projectiles/FlakFieldProjectile"); }
const ::Template* FlameSlash::Template() { return ::Template::Find("Projectiles/FlameSlash"); }
const ::Template* IgnitionOrb::Template() { return ::Template::Find("Projectiles/IgnitionOrb"); }

// -- FireArrow

REGISTER_COMPONENT(FireArrow);

void FireArrow::ResetProjectile() {
    Projectile::ResetProjectile();
    EmitSmallExplosion(Position(), ElementType::Fire);
}

// -- FireShuriken

REGISTER_COMPONENT(FireShuriken);

void FireShuriken::Start() {
    Shuriken::Start();
    Sounds::PlayAt("FireBlastODEnd", Position());
}

void FireShuriken::ResetProjectile() {
    Shuriken::ResetProjectile();
    FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f);
}

// -- FireMinionProjectile

REGISTER_COMPONENT(FireMinionProjectile);

void FireMinionProjectile::Start() {
    Projectile::Start();
    smokeEmitter.Follow(Object());
    smokeEmitter.Play(50);
    Sounds::PlayAt("FireChargeup", Object());
}

void FireMinionProjectile::Update() {
    // destroyQueued stops the projectile's own logic in the half second between its end and its
    // destruction.
    if (!destroyQueued) Projectile::Update();
}

void FireMinionProjectile::FixedUpdate() {
    if (!destroyQueued) Projectile::FixedUpdate();
}

// The base reset is not called here. The projectile is stopped, hidden and disarmed, and its
// object stays for another 0.5 seconds. The exchange lets only the first call through, so the
// explosion and the sound come once and the delay is not started again.
void FireMinionProjectile::ResetProjectile() {
    if (std::exchange(destroyQueued, true)) return;
    smokeEmitter.Stop();
    rigidbody2D->SetVelocity(Vec2::Zero);
    Hide();
    SetArmed(false);
    FireExplosion::SpawnExplosion(Position(), 0.25f, 0.5f, 6, 8);
    Sounds::PlayAt("FireArcEnd", Position());
    DestroyObject(0.5f);
}

// -- FlakFieldProjectile

REGISTER_COMPONENT(FlakFieldProjectile);

void FlakFieldProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("trailEmitter", trailEmitter);
}

void FlakFieldProjectile::Start() {
    Projectile::Start();
    smokeEmitter.Follow(Object());
    smokeEmitter.Play(80, ParticleEffectOverrides::StartLifeTime0p5);
}

void FlakFieldProjectile::ResetProjectile() {
    smokeEmitter.Stop();
    trailEmitter->Stop();
    // Made before the base reset, while position, heading and hit box are still those of the
    // flight.
    CreateFlakField();
    Projectile::ResetProjectile();
}

void FlakFieldProjectile::CreateFlakField() {
    constexpr Vec2 toTheFloor{0, -0.9f};
    // The field lies below the shot and a little ahead: from (5, 3) with a heading of (1, 0), it
    // is placed at (5.35, 2.1).
    curField =
        Spawning::MakeCopy<FlakField>(FlakField::Template(), nullptr, Position() + toTheFloor + moveVector * 0.35f);
    curField->isEmpowered = isEmpowered;
    // The field takes over the shot's attack info, with its targets then set for the floor. If the
    // hit box has none, the field's attack is left as it was created.
    if (attackBox->atkInfo)
        AttackInfo::SetFloorTargets(*curField->attack->SetAttackInfo(*attackBox->atkInfo)->targetNames);
}

// -- FlameSlash

REGISTER_COMPONENT(FlameSlash);

void FlameSlash::Bind(Fields& f) {
    Projectile::Bind(f);
    f("partSysTrans", partSysTrans)("firePartSystems", firePartSystems);
}

void FlameSlash::Start() {
    Projectile::Start();
    PlayAtPitch("VacuumExplosion", Position(), 0.85f, 0.95f);
}

void FlameSlash::ResetProjectile() {
    // The flames are flung only once, since a second pass would add another body and another push
    // to a root that is already detached and due to be destroyed.
    if (!std::exchange(partSysReset, true)) FlingFlames();
    Projectile::ResetProjectile();
}

void FlameSlash::FlingFlames() {
    for (const auto& flames : firePartSystems) flames->Stop();
    // Detached before the base reset runs, so that the flames can drift on for 0.75 seconds
    // without the slash.
    partSysTrans->SetParent(nullptr);
    // The push grows with the flight speed: with a unit heading and a speed of 10 its size is 350.
    partSysTrans->Add<Body>()->AddForce(moveVector * moveSpeed * 35);
    partSysTrans->Destroy(0.75f);
    Sounds::PlayAudioWithDistance("FireBlastODEnd", Position());
}

// -- IgnitionOrb

REGISTER_COMPONENT(IgnitionOrb);

void IgnitionOrb::Bind(Fields& f) {
    Projectile::Bind(f);
    f("lerpMoveSpeed", lerpMoveSpeed)("lerpTime", lerpTime);
}

void IgnitionOrb::Awake() {
    Projectile::Awake();
    firePartSys = Find<ParticleSystem>("FireEmitter");
}

// Its flashes as it is loosed and as it ends strike nothing: a burst's blast, as the burst's start would set it off.
void IgnitionOrb::Start() {
    Projectile::Start();
    FireExplosionAtStart::Spawn(Position(), 1, 15, 25);
    if (!lerpMoveSpeed) return;
    // The given speed is put aside as the goal and the orb starts from rest. Without
    // lerpMoveSpeed, Start has already returned and moveSpeed is left alone.
    baseMoveSpeed = std::exchange(moveSpeed, 0.0f);
    lerpStopwatchID = TimerService::Begin(lerpTime);
    lerpEnd = TimerService::PlainEnd(lerpStopwatchID);
    // Kept for comparison: once Lost gives another value, LerpShare no longer relies on the
    // stopwatch and reports the change as finished.
    timersLost = TimerService::Lost();
}

void IgnitionOrb::Update() {
    Projectile::Update();
    if (!IsSpent()) HandleAudio(true);
}

void IgnitionOrb::FixedUpdate() {
    // Its own settings lie past the projectile's, on a line that the projectile's step does not read: asked for first,
    // it comes while that step runs.
    __builtin_prefetch(&lerpMoveSpeed);
    Projectile::FixedUpdate();
    if (!lerpMoveSpeed) return;
    const float lerpValue = LerpShare();
    // The setting doubles as the running flag. It drops at a share of 1, yet the line below still
    // runs in that step, so the orb ends on its full baseMoveSpeed and later steps leave moveSpeed
    // alone.
    lerpMoveSpeed = lerpValue < 1;
    moveSpeed = Math::Lerp(0, baseMoveSpeed, lerpValue);
}

// A crowd of orbs coming up to speed read the places of their stopwatches in the timers' table in every step. The
// stopwatch, which nothing else stops or changes, runs until the first Update not before its end, or until the table
// loses it; while it runs its share is as GetTimePercentage works it out.
float IgnitionOrb::LerpShare() const {
    const float now = TimerService::Now();
    // In each of these cases the orb goes to full speed at once. Ruling out a lerpTime of zero or
    // less also protects the division below, and the negated comparison sends an end that is not a
    // number to 1 as well.
    if (lerpTime <= 0 || TimerService::Lost() != timersLost || !(lerpEnd > now)) return 1;
    // With a lerpTime of 2 and 0.5 seconds left, the share is 1 - 0.5 / 2 = 0.75.
    return 1 - (lerpEnd - now) / lerpTime;
}

void IgnitionOrb::ResetProjectile() {
    // The fire is passed to the object's parent first, so that it can fade after the orb has been
    // reset.
    LeaveToFade(firePartSys, 1, Object().Parent());
    FireExplosionAtStart::Spawn(Position(), 1, 15, 25);
    Projectile::ResetProjectile();
    // The sound stays off after this because Update sustains it only while the orb is not spent.
    HandleAudio(false);
}

void IgnitionOrb::HandleAudio(bool status) const { status ? burnAudio.Sustain(Position()) : burnAudio.Stop(); }
