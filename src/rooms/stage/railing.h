#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class BoxCollider;
class ElementalSpriteSelector;
class Fields;
class SortSpriteLayer;
class SpriteRenderer;

// One piece of the railing round a balcony or a pit. Its type says which piece of the outline it is and places its
// sprite and floor collider; a corner also shows the pieces that join it to its neighbours.
class Railing : public Component {
public:
    NESTED_ENUM(RailingType, TopLeftCorner, TopRightCorner, TopHorizontalCenter, TopHorizontalConnector, BotLeftCorner,
                BotRightCorner, BotHorizontalCenter, BotHorizontalConnector, LeftVerticalCenter, LeftVerticalConnector,
                RightVerticalCenter, RightVerticalConnector);

    // Where one type puts its sprite and its floor collider, and which of the selector's sprites it shows.
    struct RailingParams {
        Vec2 spritePos;
        Vec2 floorColPos;
        Vec2 floorColSize;
        int spriteIndex = 0;
    };

    static constexpr Vec2 horColSize{0.75f, 0.5625f}, horColSizeFull{1, 0.5625f}, vertColSizeFull{0.75f, 1};
    static const RailingParams* Params(RailingType type);

    void Bind(Fields& f) override;
    void Awake() override { InitComponents(); }
    void Start() override { InitRailingType(); }

    RailingType GetRailingType() const { return _railingType; }
    // Arranges the piece anew.
    void SetRailingType(RailingType type) {
        _railingType = type;
        InitRailingType();
    }

    void InitRailingType();
    void InitComponents();

    bool hasBotConnection = false, hasTopConnection = false, hasRightConnection = false, hasLeftConnection = false;

    Ref<ElementalSpriteSelector> eleSpriteSel;
    Ref<SpriteRenderer> spriteRenderer, topConSprite, botConSprite, rightConSprite, leftConSprite;
    Ref<SortSpriteLayer> spriteSorter, botConSorter;
    Ref<BoxCollider> floorCollider, botConCollider, topConCollider;

private:
    bool IsCorner() const;

    RailingType _railingType = RailingType::TopHorizontalCenter;
};
