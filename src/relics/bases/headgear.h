#pragma once

#include "core/directions.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "relics/item.h"

class Animator;
class Entity;
class Fields;
class HeadPosition;
class SceneObject;
class SortSpriteLayer;
class Sprite;
class SpriteRenderer;
struct Vec2;
template <class Key, class Value>
class OrderedMap;

// A hat on an actor's head. It follows the wearer's facing, flashes and visibility. Of several, the newest shows.
class Headgear : public Component {
public:
    using Stack = std::vector<Ref<Headgear>>;

    // Each wearer's hats, the top one last.
    static OrderedMap<Ref<Entity>, Stack>& EquippedHeadgearList();
    static void UpdateEquippedHeadgearList(Entity* parentEntity, Headgear* curHeadgear, bool remove = false);

    void Bind(Fields& f) override;
    void Awake() override;
    void OnDisable() override { Hide(false, disabled); }
    void LateUpdate() override;

    void Initialize(Entity* wearer, std::string_view relicID, SceneObject* newParent = nullptr);
    void Equip(bool skipUpdate = false);
    void Show(bool equip = false);
    void Hide(bool destroyOnHide = false, bool disable = false);

    std::string ID = "UndefinedHeadgear";
    bool disabled = true;  // Under another hat.
    bool hidden = true;
    bool initialized = false;
    Ref<Entity> parentEntity;
    Ref<SpriteRenderer> spriteRenderer;

private:
    enum View { Up, Right, Down, DiagonalUp, DiagonalDown };

    static std::optional<View> ViewAlong(Vec2 direction);
    bool spriteVarAvailable(View view) const { return view < std::ssize(spriteVariations) && spriteVariations[view]; }
    bool WearerIsVisible() const;
    void SetFacingDirection();
    bool SetOverrideDirection();
    void SetMirrored(bool mirrored) const;
    void MirrorParentSprite() const;

    std::vector<const Sprite*> spriteVariations;  // By View; the diagonals may be left out.
    Ref<Animator> anim;
    Ref<SpriteRenderer> parentSprite;
    Ref<SortSpriteLayer> spriteSorter;
    Ref<HeadPosition> parentHeadPos;
    FacingDirection lastFacingDir = FacingDirection::Down;
};

// A relic that shows as a hat while it is held. An override of either operation calls the base.
class HeadgearItem : public Item {
public:
    // The hat is a template's id, such as "Headgear/TopHat".
    HeadgearItem(std::string_view id, std::string_view hat) : Item(id), headgearTemplate(hat) {}

    void Activate() override;
    void Deactivate() override;

    Ref<Headgear> curHeadgear;

protected:
    std::string headgearTemplate;
};

// A hat that switches its relic's change on as it is put on and off as it is taken off.
class SwitchedHeadgearItem : public HeadgearItem {
public:
    using HeadgearItem::HeadgearItem;

    void Activate() override {
        HeadgearItem::Activate();
        SetModStatus(true);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetModStatus(false);
    }

protected:
    virtual void SetModStatus(bool status) = 0;
};
