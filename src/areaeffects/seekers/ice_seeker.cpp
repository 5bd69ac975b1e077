/*
 * Adds ice effects to the seeker's hit and death, and a wave of spikes to the hit of an empowered
 * one. A hit shows the floor burst, makes the wave if there is to be one, and then hands over to
 * the base, which leads through the Dead state to OnDead. Running out of time reaches OnDead
 * without a hit, so it leaves no wave.
 */
#include "areaeffects/seekers/ice_seeker.h"

#include "areaeffects/seekers/seeker.h"
#include "areaeffects/waves/ice_wave.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* IceSeeker::Template() { return ::Template::Find("AreaEffects/IceSeeker"); }

REGISTER_COMPONENT(IceSeeker);

void IceSeeker::HandleCollision(Entity* entity) {
    EmitEffect("IceFloorBurst", {30, Position()});
    Sounds::PlayAudioWithDistance("Shatter", Position());
    // Comes before the base handler because the wave reads this seeker's position, heading and
    // attack, and the base handler leads to its destruction.
    if (isEmpowered) CreateIceWave();
    Seeker::HandleCollision(entity);
}

void IceSeeker::CreateIceWave() {
    constexpr int waveLevel = 2, columns = 6;
    currentIceWaveBase = Spawning::MakeCopy<IceWaveBase>(IceWaveBase::Template(), nullptr, Position());
    // The wave runs on in the direction the seeker was moving when it struck.
    currentIceWaveBase->moveVector = movement->moveVector;
    const AttackInfo& hit = *attack->atkInfo;
    currentIceWaveBase->SetSkillData(hit.skillCategory, hit.skillID, waveLevel, false);
    currentIceWaveBase->spawnAtOrigin = true;
    currentIceWaveBase->spacing = 1.25f;
    currentIceWaveBase->spawnRate = 0.0625f;
    currentIceWaveBase->SetColumnCount(columns);
    currentIceWaveBase->spawnReturnWave = false;
}

void IceSeeker::OnDead() {
    EmitEffect("IcicleBreakEffect", {10, Position()});
    Sounds::PlayAudioWithDistance("IceExplode", Position());
    Seeker::OnDead();
}

void IceSeeker::PlaySeekerAudio() { Sounds::PlayAt("IceSeeker", Position()); }
