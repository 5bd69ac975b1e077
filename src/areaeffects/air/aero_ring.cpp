/*
 * Runs a short-lived ring of wind that follows a caster and strikes repeatedly by switching its
 * collider off and on. Init sets its strength and whom it follows, Start sets the life clock
 * going, and the update methods then share the work: one watches the clock and the sound, one
 * pulses the collider, one moves the ring. All endings pass through Reset, whose resetQueued flag
 * also stops the first two.
 */
#include "areaeffects/air/aero_ring.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* AeroRing::Template() { return ::Template::Find("AreaEffects/AeroRing"); }

REGISTER_COMPONENT(AeroRing);

namespace {

const ParticleSystemOverride effectOverride{.startSize = 4.5f};
const Vec2 dustOffset{0, -1.5f};  // Its dust rises from the floor under it.

}  // namespace

void AeroRing::Bind(Fields& f) {
    f("spriteRenderer", spriteRenderer)("ringEmitterTrans", ringEmitterTrans);
    f("ringMainEmitterTrans", ringMainEmitterTrans)("ringEmitterEffect", ringEmitterEffect)("attack", attack);
    f("attackCol", attackCol);
}

void AeroRing::Init(SceneObject* followed, std::string_view category, std::string_view skillID, bool empowered) {
    parentTrans = followed;
    if (!empowered) {
        attack->SetAttackInfo(category, skillID, 1);
        if (ringEmitterEffect) ringEmitterEffect->Play({.emissionRate = 20});
        return;
    }
    // Only an empowered ring gets this far; a plain one keeps the 0.3 second pulse and the
    // collider radius it came with.
    atkStopwatch.SetDelay(0.25f);
    if (attackCol) attackCol->SetRadius(2.5f);
    attack->SetAttackInfo(category, skillID, 2);
    if (const auto anim = Get<Animator>()) anim->Play("SpinLarge", 0);
    if (ringEmitterTrans) ringEmitterTrans->SetLocalScale(Vec3(1.5f, 1.5f, 1));
    if (ringMainEmitterTrans) ringMainEmitterTrans->SetLocalScale(Vec3(1.25f, 1.25f, 1));
    if (ringEmitterEffect) ringEmitterEffect->Play({.emissionRate = 40, .overrides = effectOverride});
}

void AeroRing::Start() {
    // Update ends the ring as soon as this clock isn't running, so it must be started before the
    // first Update.
    lifeStopwatch.SetIsRunning(true);
    EmitDustCircle(80, 0.25f, Position() + dustOffset);
    Sounds::PlayAudioWithDistance("TornadoStart", Position(), nullptr, Sounds::standardMaxDistance, 0.1f);
    ShakeCamera(0.25f);
    SustainLoop();
}

void AeroRing::SustainLoop() {
    if (audioStopwatch.IsRunning()) return;
    audioStopwatch.SetIsRunning(true);
    // A new sound starts each time the one-second stopwatch runs out, and loopAudio keeps the
    // newest for Reset to stop.
    loopAudio =
        Sounds::PlayAudioWithDistance("TornadoLoop", {}, &Object(), Sounds::standardMaxDistance, 0.0625f, 1.25f);
}

void AeroRing::Update() {
    if (resetQueued) return;
    if (!lifeStopwatch.IsRunning()) return Reset();
    SustainLoop();
}

// Off for one step each time its stopwatch comes round, so that whoever stands in it is struck again.
void AeroRing::FixedUpdate() {
    if (resetQueued || !attackCol) return;
    if (atkStopwatch.IsRunning()) return attackCol->SetEnabled(true);
    // The first step also lands here, so the ring begins with its collider off and can strike from
    // the next step. At 0.25 seconds an empowered ring pulses about eight times in its two
    // seconds.
    atkStopwatch.SetIsRunning(true);
    attackCol->SetEnabled(false);
}

void AeroRing::LateUpdate() {
    // Only the position is copied, so the caster's turning and scale don't affect the ring.
    if (parentTrans) SetPosition(parentTrans->Position());
}

void AeroRing::Reset() {
    // The exchange lets just the first call through, whether it comes from Update or from outside,
    // so the burst and the destruction happen once.
    if (std::exchange(resetQueued, true)) return;
    parentTrans = nullptr;
    if (attack) attack->Object().SetActive(false);
    EmitEffect("WindBurstEffect", {5, Position()});
    EmitEffect("WindTwirlEffect", {1, Position(), {}, Vec3(0, 0, 33)});
    EmitEffect("WindTwirlEffect", {1, Position(), {}, Vec3(0, 0, -33)});
    EmitDustCircle(80, 0.25f, Position() + dustOffset);
    if (const Ref<AudioSource> loop = std::exchange(loopAudio, nullptr); loop && loop->IsPlaying()) {
        loop->Stop();
        Sounds::PlayAudioWithDistance("WindBlastSharp", Position(), nullptr, Sounds::standardMaxDistance, 0.1f);
    }
    if (ringEmitterEffect) ringEmitterEffect->Stop();
    DestroyObject();
}
