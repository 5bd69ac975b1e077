/*
 * Waits out a delay and then strikes once, making a visible bolt, a damaging burst, a clap and a
 * camera shake. Start begins the timer and sizes the warning light, so delayTime and atkRadius
 * must be set before it. FixedUpdate watches the timer and hands over to Strike, which passes the
 * skill record on to the burst and queues the object's removal.
 */
#include "areaeffects/lightning/thunder_blast.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ThunderBlast::Template() { return ::Template::Find("AreaEffects/ThunderBlast"); }

REGISTER_COMPONENT(ThunderBlast);

void ThunderBlast::Bind(Fields& f) {
    f("delayTime", delayTime)("destroyDelay", destroyDelay)("atkRadius", atkRadius)("lightPartSys", lightPartSys);
}

void ThunderBlast::SetSkillData(std::string_view category, std::string_view id, int level, bool ultimate) {
    skillCat = category;
    skillID = id;
    skillLevel = level;
    isUlt = ultimate;
}

void ThunderBlast::Start() {
    // Even a delay of 0 goes through the timer, so the strike comes from FixedUpdate and not from
    // here.
    delayStopwatchID = TimerService::Begin(delayTime);
    // The warning fills the circle, short of its rim.
    if (lightPartSys) lightPartSys->shape.radius = atkRadius - 0.5f;
}

void ThunderBlast::FixedUpdate() {
    // destroyQueued keeps the strike single, since the timer would still read as run out during
    // destroyDelay.
    if (!destroyQueued && TimerService::Check(delayStopwatchID)) Strike();
}

void ThunderBlast::Strike() {
    destroyQueued = true;
    atkPosition = Position();
    Instantiate<LightningStrike>(LightningStrike::Template(), {.position = atkPosition});

    curBurst = ElementalBurst::CreateBurst(LightningBurst::Template(), atkPosition, skillCat, skillID, skillLevel,
                                           atkRadius, isUlt)
                   .As<LightningBurst>();
    if (curBurst && curBurst->attack) {
        // Copied whatever its value, with z dropped, while the multiplier below replaces the
        // burst's own only when it is not 0.
        curBurst->attack->knockbackOverwriteVector = Vec2(knockbackOverwriteVector.x, knockbackOverwriteVector.y);
        if (knockbackMultiplierOverride != 0)
            curBurst->attack->knockbackMultiplierOverride = knockbackMultiplierOverride;
    }

    Sounds::PlayAudioWithDistance("ThunderClap", atkPosition, nullptr, 24);
    ShakeCamera(1);
    if (lightPartSys) lightPartSys->Stop();
    // The object stays for destroyDelay after its light is told to stop.
    Object().Destroy(destroyDelay);
}
