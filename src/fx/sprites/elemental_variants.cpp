/*
 * Fits objects to an element by spawning templates or swapping sprites. Components settle their
 * element through ElementalComponent, then ask each of their variations for its entry, which
 * ChooseVariant finds with a fallback to Neutral. ElementalSpriteVars works apart from this: it
 * holds a list for each group of elements and picks from it at random.
 */
#include "fx/sprites/elemental_variants.h"

#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "level/level.h"

REGISTER_COMPONENT(ElementalTemplateSpawner);
REGISTER_COMPONENT(ElementalSpriteSelector);

// The first exact match wins at once, but among Neutral entries the last one counts. Given Neutral
// A, Fire B and Neutral C, Fire yields B and Water yields C. With neither kind the result is null.
// It points into the vector, so it must not outlive a change to it.
template <class Entry>
static const Entry* ChooseVariant(const std::vector<Entry>& entries, ElementType element) {
    const Entry* neutral = nullptr;
    for (const Entry& entry : entries) {
        if (entry.element == element) return &entry;
        if (entry.element == ElementType::Neutral) neutral = &entry;
    }
    return neutral;
}

// A forced element keeps the bound value and leaves `initialized` false, so Element() calls this
// again each time, at no cost but the early return. If the force is lifted later, the next call
// looks the element up.
void ElementalComponent::Initialize() {
    initialized = !forceElement;
    if (forceElement) return;
    const Ref<Entity> parentEntity = Get<Entity>();
    entityElement = parentEntity ? parentEntity->element : Level::element;
}

// Looked up on demand, so that a caller who comes before Start does not get the unset default.
ElementType ElementalComponent::Element() {
    if (!initialized) Initialize();
    return entityElement;
}

const ElementalTemplate* ElementalTemplateVariation::GetElementalTemplate(ElementType element) const {
    return ChooseVariant(templates, element);
}

void ElementalTemplateSpawner::Bind(Fields& f) {
    ElementalComponent::Bind(f);
    f("SpawnOnStart", SpawnOnStart)("variations", variations);
}

void ElementalTemplateSpawner::Start() {
    Initialize();
    if (SpawnOnStart) SpawnTemplate();
}

void ElementalTemplateSpawner::SpawnTemplate() {
    for (const ElementalTemplateVariation& variation : variations) {
        const ElementalTemplate* entry = variation.GetElementalTemplate(Element());
        // Each variation adds at most one copy; one with no matching entry, or an entry without a
        // template, is passed over.
        if (entry && entry->source) Spawning::MakeCopy(entry->source, &Object(), Position() + entry->templateLocalPos);
    }
}

const ElementalSprite* ElementalSpriteVariation::GetElementalSprite(ElementType element) const {
    return ChooseVariant(sprites, element);
}

const Sprite* ElementalSpriteVariation::GetSpriteOfElement(ElementType element) const {
    const ElementalSprite* entry = GetElementalSprite(element);
    return entry ? entry->sprite : nullptr;
}

void ElementalSpriteSelector::Bind(Fields& f) {
    ElementalComponent::Bind(f);
    f("AssignSpriteOnStart", AssignSpriteOnStart)("variations", variations);
}

void ElementalSpriteSelector::Start() {
    Initialize();
    if (AssignSpriteOnStart) AssignSprite();
}

void ElementalSpriteSelector::AssignSprite() {
    for (const ElementalSpriteVariation& variation : variations) {
        const auto renderer = variation.spriteObject ? variation.spriteObject->Get<SpriteRenderer>() : nullptr;
        const ElementalSprite* entry = variation.GetElementalSprite(Element());
        // Without a renderer or an entry the object keeps its present sprite, and the other
        // variations are still handled.
        if (!renderer || !entry) continue;
        renderer->sprite = entry->sprite;
        if (entry->spriteLocalPos != Vec2::Zero) renderer->Object().SetLocalPosition(entry->spriteLocalPos);
    }
}

void ElementalSpriteSelector::SetElement(ElementType element) {
    entityElement = element;
    AssignSprite();
}

// An index out of range throws, and so does a negative one, since the cast turns it into a huge
// number.
const Sprite* ElementalSpriteSelector::GetSpriteForVariation(int index) {
    return variations.at(static_cast<size_t>(index)).GetSpriteOfElement(Element());
}

void ElementalSpriteVars::Bind(Fields& f) {
    f("neutralSprites", neutralSprites)("fireSprites", fireSprites)("airSprites", airSprites);
    f("earthSprites", earthSprites)("lightningSprites", lightningSprites)("waterSprites", waterSprites);
    f("chaosSprites", chaosSprites);
}

// Some elements share a list: Ice uses water's, Plant and Poison use earth's. An empty list falls
// back to the neutral one, so Ice without water sprites gets a neutral sprite, and null results
// only if that list is empty too.
const Sprite* ElementalSpriteVars::GetElementalSprite(ElementType element) const {
    const std::vector<const Sprite*>& own = [&]() -> auto& {
        using enum ElementType;
        switch (element) {
            case Fire: return fireSprites;
            case Water:
            case Ice: return waterSprites;
            case Air: return airSprites;
            case Lightning: return lightningSprites;
            case Earth:
            case Plant:
            case Poison: return earthSprites;
            case Chaos: return chaosSprites;
            default: return neutralSprites;
        }
    }();
    const std::vector<const Sprite*>& choices = own.empty() ? neutralSprites : own;
    return choices.empty() ? nullptr : Random::Looks().Pick(choices);
}

// Built on the first call and shared by all later ones, so the reference stays good between calls.
const BoolVarStatMod& EmpowerStatMods::DefaultEmpowerMod() {
    static const BoolVarStatMod mod{"DefaultEmpower", true, 60};
    return mod;
}

const BoolVarStatMod& EmpowerStatMods::DebugEmpowerMod() {
    static const BoolVarStatMod mod{"DebugEmpower", true, 0};
    return mod;
}
