/*
 * Adds lightning to the pulse cycle of Ward: on arrival and on each later pulse, Strike makes a
 * burst and a bolt at the ward's spot. The ward's own circle is switched on beside it by
 * Ward::Start and Ward::OnPulseActivate. As Strike is virtual, the _Ext variant swaps what is
 * spawned and keeps the timing.
 */
#include "areaeffects/wards/lightning_ward.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_tools.h"
#include "core/element_type.h"
#include "core/spawning.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* LightningWard::Template() { return ::Template::Find("AreaEffects/LightningWard"); }
const ::Template* LightningWard_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalLightningWard/LightningWard_Ext");
}

REGISTER_COMPONENT(LightningWard);
REGISTER_COMPONENT(LightningWard_Ext);

void LightningWard::Awake() {
    Ward::Awake();
    // Stands only if the attack carries no info, as Ward::Start otherwise takes the element from
    // there.
    element = ElementType::Lightning;
}

void LightningWard::Start() {
    Ward::Start();
    // Must follow Ward::Start, which sets spawnPosition and widens an empowered circle to 4;
    // Strike reads both.
    Strike();
    PlayAtPitch("BoltClaymore", spawnPosition, 1.25f);
}

void LightningWard::DestroyWard() {
    // Tested but not set here: with the flag already up, Ward::DestroyWard would return at once.
    if (destroyQueued) return;
    Ward::DestroyWard();
    Sounds::PlayAt("LightningBurst", spawnPosition);
}

void LightningWard::OnPulseActivate() {
    // Its arrival was the first pulse.
    if (std::exchange(isFirstAtk, false)) return;
    Ward::OnPulseActivate();
    Strike();
    EmitEffect("LightningAuraEffect", {3, spawnPosition + Vec2(0, 1), LightningAuraEffect::SmallLongAuraOverride});
    Sounds::PlayAt("StaticCrackle", spawnPosition);
}

void LightningWard::Strike() const {
    LightningBurst::CreateBurst(spawnPosition, nullptr, attackCollider->Radius());
    Spawning::MakeCopy(LightningStrike::Template(), Object().Parent(), spawnPosition);
}

void LightningWard_Ext::Strike() const {
    LightningBurst_Ext::CreateBurst(spawnPosition, nullptr, attackCollider->Radius());
    Spawning::MakeCopy(LightningStrike_Ext::Template(), Object().Parent(), spawnPosition);
}
