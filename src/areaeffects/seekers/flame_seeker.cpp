/*
 * Gives the flame seeker its hit, its bounce and its end. A plain one bursts and then follows the
 * base handler into the Dead state. An empowered one is thrown back and trails again after its
 * first hit, then dies on its second like any other.
 */
#include "areaeffects/seekers/flame_seeker.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/seekers/seeker.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* FlameSeeker::Template() { return ::Template::Find("AreaEffects/FlameSeeker"); }

REGISTER_COMPONENT(FlameSeeker);

void FlameSeeker::HandleCollision(Entity* entity) {
    // The flag is set only when empowered, so the first empowered hit gives true (burst level 3)
    // and the next gives false (level 2).
    const bool bounces = isEmpowered && !std::exchange(primaryFinished, true);
    const Vec2 heading = movement->moveVector;
    Sounds::PlayAudioWithDistance("FireBlast", Position());
    FlameBurst::CreateBurst(Position() - heading * 0.5f, attack->GetAtkInfoAtLevel(bounces ? 3 : 2).get(), 2);
    if (!bounces) return Seeker::HandleCollision(entity);
    Sounds::PlayAudioWithDistance("StandardHeavySwing", Position());
    thrownItem->throwHeight = 3.5f;
    thrownItem->baseFlightTime = 0.75f;
    thrownItem->ThrowToTargetVector(Position() - heading * 4);
    // Idle waits for the throw to complete before it looks for prey again.
    Reset();
}

void FlameSeeker::OnDead() {
    Sounds::PlayAudioWithDistance("FireArcEnd", Position());
    FlameBurst::CreateBurst(Position(), "", "", 1, 0.25f);
    Seeker::OnDead();
}

void FlameSeeker::PlaySeekerAudio() { Sounds::PlayAt("FlameLight", Position()); }
