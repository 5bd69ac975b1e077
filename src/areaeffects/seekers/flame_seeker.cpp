#include "areaeffects/seekers/flame_seeker.h"

#include "attacks/attack_kit.h"
#include "attacks/thrown/thrown_item.h"

REGISTER_COMPONENT(FlameSeeker);

void FlameSeeker::HandleCollision(Entity* entity) {
    const bool bounces = isEmpowered && !std::exchange(primaryFinished, true);
    const Vec2 heading = movement->moveVector;
    SoundManager::PlayAudioWithDistance("FireBlast", Position());
    FlameBurst::CreateBurst(Position() - heading * 0.5f, attack->GetAtkInfoAtLevel(bounces ? 3 : 2).get(), 2);
    if (!bounces) return Seeker::HandleCollision(entity);
    SoundManager::PlayAudioWithDistance("StandardHeavySwing", Position());
    thrownItem->throwHeight = 3.5f;
    thrownItem->baseFlightTime = 0.75f;
    thrownItem->ThrowToTargetVector(Position() - heading * 4);
    Reset();
}

void FlameSeeker::OnDead() {
    SoundManager::PlayAudioWithDistance("FireArcEnd", Position());
    FlameBurst::CreateBurst(Position(), "", "", 1, 0.25f);
    Seeker::OnDead();
}

void FlameSeeker::PlaySeekerAudio() { SoundManager::PlayWithDistAndSPR("FlameLight", Position()); }
