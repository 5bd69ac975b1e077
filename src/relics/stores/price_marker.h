#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class PixelDigits;
class SceneObject;
class Sprite;
class SpriteRenderer;

// The price tag on the floor before a stand. It shows figures, or a cross once the stand is sold.
class PriceMarker : public Component {
public:
    static constexpr std::string_view soldText = "x";

    void Bind(Fields& f) override;
    void Update() override;

    bool PlatinumMarker() const { return platinum; }
    void SetPlatinumMarker(bool value);
    void SetSprite() const;
    void Show();
    // Sorts it as if it stood that much higher or lower.
    void OffsetSortValue(float value = 0) const;
    const std::string& GetText() const;
    void SetText(std::string_view value) const;

    bool visible = false;

private:
    std::array<const Sprite*, 2> spriteVars{};  // For gold, and for platinum.
    Ref<SpriteRenderer> spriteRenderer, shadowSpriteRenderer;
    Ref<PixelDigits> text;
    Ref<SceneObject> soldMark;
    bool platinum = false;
};
