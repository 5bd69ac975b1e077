/*
 * Runs two kinds of fireball on top of Projectile: one whose end is a blast that lingers, and one
 * that bursts and is gone. Fireball turns the first ResetProjectile into an impact and passes the
 * call on to the base only once the clip has played, with `impactPlayed` marking the step between.
 * EnemyFireball reads its palette in Start, so its colour must be set by then, and it bursts in
 * the element named by its stat data.
 */
#include "attacks/projectiles/fire/fireballs.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/element_type.h"
#include "core/globals.h"
#include "core/skills/stat_data.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "game/sound/sounds.h"

const ::Template* Fireball::Template() { return ::Template::Find("Projectiles/Fireball"); }
const ::Template* EnemyFireball::Template() { return ::Template::Find("Projectiles/EnemyFireball"); }

// -- Fireball

REGISTER_COMPONENT(Fireball);

void Fireball::Bind(Fields& f) {
    Projectile::Bind(f);
    f("autoEmitSmoke", autoEmitSmoke);
}

void Fireball::Start() {
    Projectile::Start();
    Sounds::PlayAudioWithDistance("FireballCast", Position());
    // Held in the hand, it has no direction to wait for.
    moveVector == Vec2::Zero ? Show() : projectileLight->SetActive(true);
    if (!autoEmitSmoke) return;
    smokeEmitter.Follow(Object());
    smokeTimer.SetIsRunning(true);
}

void Fireball::Update() {
    Projectile::Update();
    if (!SmokeIsDue()) return;
    smokeEmitter.Play(120);
    smokeEmitStarted = true;
}

// Smoke waits 0.07 seconds from Start and begins once. Either timer being up, or `flagForReset`,
// rules it out, so none starts on a fireball that is about to end.
bool Fireball::SmokeIsDue() const {
    return autoEmitSmoke && !smokeEmitStarted && !flagForReset && !smokeTimer.IsRunning() &&
           !TimerService::Check(flyStopwatchID) && !TimerService::Check(lifeStopwatchID);
}

// One call does not end it: the first plays the impact, and calls made while the clip runs do
// nothing. It has to be called again after the clip to reach the base reset.
void Fireball::ResetProjectile() {
    if (!impactPlayed) {
        PlayImpact();
    } else if (AnimPlayed(anim)) {
        BaseResetOnly();
    }
}

void Fireball::BaseResetOnly() {
    StopSmoke();
    Projectile::ResetProjectile();
}

void Fireball::PlayImpact() {
    constexpr float empoweredFactor = 1.5f;
    impactPlayed = true;
    anim->Play("Impact", 0);
    StopSmoke();
    moveVector = Vec2::Zero;
    Sounds::PlayAt("BlazingBlitzEnd", Position());
    FireExplosion::SpawnExplosion(Position(), 1, 1, 50, 50);
    if (!isEmpowered) return;

    Object().SetLocalScale(Object().LocalScale3() * empoweredFactor);
    // The multiplier is scaled in place, so 2 becomes 3. It happens once, as `impactPlayed` is
    // already set.
    if (attackBox->atkInfo) attackBox->atkInfo->knockbackMultiplier *= empoweredFactor;
    FireExplosion::SpawnExplosion(Position(), 2.5f, 1.5f, 50, 75);
}

// -- EnemyFireball

REGISTER_COMPONENT(EnemyFireball);

void EnemyFireball::Bind(Fields& f) {
    Projectile::Bind(f);
    f("projLight", projLight);
}

void EnemyFireball::SetColor(int colorIndex) {
    projectileSpriteRenderer->GetMaterial().paletteIndex = static_cast<float>(colorIndex);
}

void EnemyFireball::Start() {
    Projectile::Start();
    const Material& material = projectileSpriteRenderer->GetMaterial();
    if (!material.palette) return;
    // Scales the index to the palette's height and rounds up: index 3 of 8 in a palette 12 pixels
    // high gives 4.5, so row 5.
    const int row = Math::CeilToInt(material.paletteIndex * material.palette->Size().y / material.paletteCount);
    fireColor = material.palette->GetPixel(0, row);
    if (projLight) projLight->color = fireColor * 2;
}

void EnemyFireball::ResetProjectile() {
    // Only the first call bursts; the base reset runs on each.
    if (!std::exchange(exploded, true)) SpawnExplosion(&Object());
    Projectile::ResetProjectile();
}

void EnemyFireball::SpawnExplosion(const SceneObject* parentTrans) const {
    // Without stat data there is no element to burst in, so it ends with neither burst nor sound.
    if (!parentTrans || !projectileStatData) return;
    const ElementType element = Globals::StrToElement(projectileStatData->GetValue<std::string>(StatData::eleStr));
    EmitSmallExplosion(parentTrans->Position(), element, 20);
    Sounds::PlayAt(impactAudioID, Position());
}
