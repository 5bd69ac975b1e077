/*
 * Draws a stand's price tag: a sprite for gold or platinum, its shadow, and either a price or the
 * sold cross. The first Update turns the renderers on unless Show has already run.
 */
#include "relics/stores/price_marker.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/pixel_digits.h"
#include "fx/sprites/sorting.h"

REGISTER_COMPONENT(PriceMarker);

void PriceMarker::Bind(Fields& f) {
    f("spriteVars", spriteVars)("text", text)("soldMark", soldMark);
    f("spriteRenderer", spriteRenderer)("shadowSpriteRenderer", shadowSpriteRenderer);
}

void PriceMarker::Update() {
    // Clearing visible from outside makes the next Update show the tag again.
    if (!visible) Show();
}

void PriceMarker::SetPlatinumMarker(bool value) {
    platinum = value;
    SetSprite();
}

void PriceMarker::SetSprite() const { spriteRenderer->sprite = spriteVars[platinum ? 1 : 0]; }

void PriceMarker::Show() {
    SetSprite();
    spriteRenderer->SetEnabled(true);
    shadowSpriteRenderer->SetEnabled(true);
    visible = true;
}

void PriceMarker::OffsetSortValue(float value) const {
    // Inactive children are included, so that a part shown later sorts like the rest.
    for (const auto& sorter : GetAllInChildren<SortGenericLayer>(Inactive::Include)) sorter->yValueOffset = value;
}

const std::string& PriceMarker::GetText() const { return text->text; }

void PriceMarker::SetText(std::string_view value) const {
    text->text = value;
    // Any text other than soldText hides the cross again.
    soldMark->SetActive(value == soldText);
}
