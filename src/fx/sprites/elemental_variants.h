#pragma once

#include "core/element_type.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

class BoolVarStatMod;

// Objects with a look for each element. Where an element has none, the Neutral one stands in.

// Knows its object's element: that of its entity or else the floor's, unless one is forced.
class ElementalComponent : public Component {
public:
    void Bind(Fields& f) override { f("entityElement", entityElement)("forceElement", forceElement); }
    void Initialize();

    ElementType entityElement = ElementType::Neutral;
    bool forceElement = false;

protected:
    ElementType Element();

private:
    bool initialized = false;
};

struct ElementalTemplate {
    void Bind(Fields& f) { f("element", element)("template", source)("templateLocalPos", templateLocalPos); }

    ElementType element = ElementType::Neutral;
    const Template* source = nullptr;
    Vec2 templateLocalPos;
};

struct ElementalTemplateVariation {
    void Bind(Fields& f) { f("variationName", variationName)("templates", templates); }
    const ElementalTemplate* GetElementalTemplate(ElementType element) const;

    std::string variationName;
    std::vector<ElementalTemplate> templates;
};

class ElementalTemplateSpawner : public ElementalComponent {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void SpawnTemplate();

    bool SpawnOnStart = true;
    std::vector<ElementalTemplateVariation> variations;
};

struct ElementalSprite {
    void Bind(Fields& f) { f("element", element)("sprite", sprite)("spriteLocalPos", spriteLocalPos); }

    ElementType element = ElementType::Neutral;
    const Sprite* sprite = nullptr;
    Vec2 spriteLocalPos;  // Zero leaves the object where it is.
};

struct ElementalSpriteVariation {
    void Bind(Fields& f) { f("spriteObject", spriteObject)("sprites", sprites); }
    const ElementalSprite* GetElementalSprite(ElementType element) const;
    const Sprite* GetSpriteOfElement(ElementType element) const;

    Ref<SceneObject> spriteObject;
    std::vector<ElementalSprite> sprites;
};

//     ElementalSpriteSelector:
//       variations: [{spriteObject: Sprite, sprites: [{sprite: Props/Urn}, {element: Fire, sprite: Props/FireUrn}]}]
class ElementalSpriteSelector : public ElementalComponent {
public:
    void Bind(Fields& f) override;
    void Start() override;

    void AssignSprite();
    void SetElement(ElementType element);
    const Sprite* GetSpriteForVariation(int index);

    bool AssignSpriteOnStart = true;
    std::vector<ElementalSpriteVariation> variations;
};

// Sprites to pick from at random, by element.
struct ElementalSpriteVars {
    void Bind(Fields& f);
    const Sprite* GetElementalSprite(ElementType element) const;

    std::vector<const Sprite*> neutralSprites, fireSprites, airSprites, earthSprites, lightningSprites, waterSprites,
        chaosSprites;
};

// The shared modifiers that mark an arcana as empowered.
struct EmpowerStatMods {
    static const BoolVarStatMod& DefaultEmpowerMod();
    static const BoolVarStatMod& DebugEmpowerMod();
};
