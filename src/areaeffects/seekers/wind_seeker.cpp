/*
 * Gives the wind seeker its blast, its end and its sound. A hit goes through CreateBurst before
 * the base handler sends the seeker to its death. One that runs out of time goes straight to
 * OnDead, which shows an effect and plays a sound but creates no blast.
 */
#include "areaeffects/seekers/wind_seeker.h"

#include "areaeffects/air/tumble_fist.h"
#include "areaeffects/bursts/wind_burst.h"
#include "areaeffects/seekers/seeker.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* WindSeeker::Template() { return ::Template::Find("AreaEffects/WindSeeker"); }

REGISTER_COMPONENT(WindSeeker);

void WindSeeker::HandleCollision(Entity* entity) {
    CreateBurst(Position());
    Seeker::HandleCollision(entity);
}

void WindSeeker::CreateBurst(Vec2 at) {
    // The fist is an extra for the empowered; the burst below is made for both kinds.
    if (isEmpowered && attack && attack->atkInfo) {
        const auto fist = Spawning::MakeCopy<TumbleFist>(TumbleFist::Template(), nullptr, at);
        fist->attack->SetAttackInfo(*attack->atkInfo, 4);
        fist->hitCount = 5;
        fist->hitInterval = 0.2f;
    }
    if (attack && attack->atkInfo) {
        // The burst is made from a local copy of the record, and the new level is then set on the
        // burst's own attack, not on the seeker's.
        AttackInfo record = *attack->atkInfo;
        if (const auto burst = WindBurst::CreateBurst(at, &record, 2.5f))
            burst->attack->ChangeAttackInfoLevel(isEmpowered ? 3 : 2);
    }
    EmitEffect("AirVortex", {1, at, ParticleEffectOverrides::Radius1p5});
    Sounds::PlayAudioWithDistance("TornadoEnd", at);
}

void WindSeeker::OnDead() {
    Sounds::PlayAudioWithDistance("TornadoEnd", Position());
    EmitEffect("WindBurstEffect", {5, Position()});
    Seeker::OnDead();
}

void WindSeeker::PlaySeekerAudio() {
    // The clips call this as it rolls, and only calls 2, 4, 6 and so on are heard.
    if (++audioCalls % 2 == 0) Sounds::PlayAt("WindCircle", Position());
}
