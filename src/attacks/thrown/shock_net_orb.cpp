/*
 * Looses lightning streams from a landed orb, one for each listed point. Start sets a single timer
 * over the flight and the first wait. Update idles until the throw is complete and that timer has
 * run out, then has FireNext take the front point and restarts the timer for the next. The list
 * doubles as the record of progress: once it is empty, the attack ends.
 */
#include "attacks/thrown/shock_net_orb.h"

#include "areaeffects/lightning/lightning_stream.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ShockNetOrb::Template() { return ::Template::Find("ThrownItems/ShockNetOrb"); }

REGISTER_COMPONENT(ShockNetOrb);

void ShockNetOrb::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("initDelay", initDelay)("attackDelay", attackDelay)("atkHitCount", atkHitCount)("atkHitInterval", atkHitInterval);
}

void ShockNetOrb::SetSkillVars(std::string_view givenCategory, std::string_view givenID, int givenLevel) {
    skillCategory = givenCategory;
    skillID = givenID;
    skillLevel = givenLevel;
}

void ShockNetOrb::Start() {
    ThrownItem::Start();
    // InitThrow works out calcFlightTime, so this has to follow the base Start. A flight of 0.8 s
    // and a wait of 1 s put the first stream 1.8 s from here.
    attackStopwatchID = TimerService::Begin(calcFlightTime + initDelay);
    Sounds::PlayAudioWithDistance("StaticCrackle", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Sounds::StandardPitchRange());
}

void ShockNetOrb::Update() {
    if (!throwComplete || attackComplete || !TimerService::Check(attackStopwatchID)) return;
    // An orb that was given no points has nothing to strike.
    if (targetLocList.empty()) {
        attackComplete = true;
        Object().Destroy();
        return;
    }
    FireNext();
    if (targetLocList.empty()) {
        attackComplete = true;
        // Five hits 0.1 s apart keep the orb for another 0.5 s, while attackComplete stops Update
        // from firing.
        Object().Destroy(atkHitInterval * static_cast<float>(atkHitCount));
    } else {
        attackStopwatchID = TimerService::Begin(attackDelay);
    }
}

void ShockNetOrb::FireNext() {
    ShakeCamera(0.25f);
    const Vec2 from = spriteTrans ? spriteTrans->Position() : Position();
    const auto stream = Instantiate<LightningStream>(LightningStream::Template(),
                                                     {.position = from, .parent = Object().Parent().Get()});
    const Vec2 target = targetLocList.front();
    // The point is used up even if no stream was spawned, so the list shrinks on each call and
    // Update reaches its end.
    targetLocList.erase(targetLocList.begin());
    if (!stream) return;
    stream->hitCount = atkHitCount;
    stream->hitInterval = atkHitInterval;
    stream->targetLocation = target;
    if (stream->attack) stream->attack->SetAttackInfo(skillCategory, skillID, skillLevel, false);
}
