#pragma once

#include <string_view>

#include "engine/base/color.h"
#include "engine/scene/fields.h"

class Texture;

// How a picture is shaded. Materials are plain values: the assets are shared and constant, and every renderer has a
// copy of its own to change. The values travel in the vertices, so differing ones do not break a batch.
struct Material {
    // The asset "Materials/<id>.mat", or null. It is a map of the names that Bind gives.
    static const Material* Find(std::string_view id);
    // What a renderer starts with.
    static const Material& Lit();
    static const Material& Unlit();

    // Access by property name (beside each field below). Every material has all of the properties, except that only
    // one with a palette has the three palette ones. An unknown name is a logged error.
    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    const Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, const Texture* value);

    // Names the values for templates and clips: the properties by their names, the switches as they are called here.
    void Bind(Fields& f);

    bool lit = true;            // Darkened and brightened by the lights.
    bool additive = false;      // Adds its colour to what lies behind.
    bool masked = false;        // Only shows inside a SpriteMask.
    bool fillInverted = false;  // The filled part is the hidden one, as on a cooldown shade.
    bool ringOnly = false;      // Only the outline shows: a figure's ring, drawn again above what would hide it.
    bool givesWay = false;      // Fades within the frame's clearings (Renderer::GivesWay); kept by its renderer.

    const Texture* texture = nullptr;  // "_Texture": what meshes, lines and trails show.
    const Texture* palette = nullptr;  // "_Palette": a row for each look, a column for each role.
    float paletteIndex = 0;            // "_PaletteIndex": the row.
    float paletteCount = 0;            // "_PaletteCount": the palette's rows, unless it is given.
    Color outlineColor{0, 0, 0, 0};    // "_OutlineColor": the ring of pixels around the picture.
    Color outlineColor2{0, 0, 0, 0};   // "_OutlineColor2": the ring around that one.
    Color flashColor{1, 1, 1, 1};      // "_FlashColor"
    float flashAmount = 0;             // "_FlashAmount": 1 is a silhouette in the flash colour.
    float dissolveAmount = 0;          // "_DissolveAmount": the share of pixels that have burnt away.
    float fillPercentage = 1;          // "_Fillpercentage": the share shown, 0 to 1, clockwise from the top.
};

// In a template a material is written as the id of the asset to copy.
DECLARE_FIELD_TYPE(Material);
