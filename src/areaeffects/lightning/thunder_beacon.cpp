/*
 * Drops a series of thunder blasts on its own spot while a looping field of sparks marks the area.
 * Start makes the first blast itself and leaves the rest to an interval timer, which Update polls
 * until it is done. Initialize must therefore come before Start, which reads the count, interval
 * and radius.
 */
#include "areaeffects/lightning/thunder_beacon.h"

#include "areaeffects/lightning/thunder_blast.h"
#include "core/timers/timer_service.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* ThunderBeacon::Template() { return ::Template::Find("AreaEffects/ThunderBeacon"); }

REGISTER_COMPONENT(ThunderBeacon);

void ThunderBeacon::Bind(Fields& f) {
    f("burstCount", burstCount)("burstInterval", burstInterval)("burstRadius", burstRadius);
}

void ThunderBeacon::Initialize(std::string_view category, std::string_view id, int count, float interval,
                               float radius) {
    skillCategory = category;
    skillID = id;
    burstCount = count;
    burstInterval = interval;
    burstRadius = radius;
}

void ThunderBeacon::Start() {
    CreateBlast();
    // One blast has already been made, so the timer gets one beat fewer. Three bursts at 0.75
    // seconds fall at about 0, 0.75 and 1.5 seconds.
    burstStopwatchID = TimerService::Begin(burstInterval, true, burstInterval, burstCount - 1);
    currentLightningField = PlayEffect(
        "LightningField",
        {.emissionRate = 5, .position = Position(), .overrides = {.radius = burstRadius - 0.5f}, .loop = true});
}

void ThunderBeacon::Update() {
    // The object lives on for a quarter of a second after Destroy is asked for, and without this
    // check the ending would run again in that time.
    if (destroyQueued) return;
    switch (TimerService::CheckInterval(burstStopwatchID)) {
        case StopwatchState::Ready: CreateBlast(); break;
        case StopwatchState::Running: break;
        case StopwatchState::Done:
            destroyQueued = true;
            if (currentLightningField) currentLightningField->Stop();
            Object().Destroy(0.25f);
            break;
    }
}

// Each strikes at its first physics step.
void ThunderBeacon::CreateBlast() {
    currentThunderBlast = Instantiate<ThunderBlast>(ThunderBlast::Template(), {.position = Position()});
    if (!currentThunderBlast) return;
    currentThunderBlast->SetSkillData(skillCategory, skillID, 1, false);
    // Radius and delay are set straight after creation because the blast's own Start reads both. A
    // delay of 0 replaces its default of one second.
    currentThunderBlast->atkRadius = burstRadius;
    currentThunderBlast->delayTime = 0;
}
