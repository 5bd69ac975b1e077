/*
 * Loads materials by name and gives access to their properties by the names that material files
 * use. One table for each type of property ties a name to a member, and the same tables serve the
 * getters, the setters and the reading of files, so a property added to a table reaches all of
 * them. Loaded materials are shared and constant; a component's field takes a copy of its own.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"

namespace {

template <class T>
struct Property {
    std::string_view name;
    T Material::*member;
};

constexpr Property<float> floatProperties[] = {
    {"_PaletteIndex", &Material::paletteIndex},     {"_PaletteCount", &Material::paletteCount},
    {"_FlashAmount", &Material::flashAmount},       {"_DissolveAmount", &Material::dissolveAmount},
    {"_Fillpercentage", &Material::fillPercentage},
};
constexpr Property<Color> colorProperties[] = {
    {"_OutlineColor", &Material::outlineColor},
    {"_OutlineColor2", &Material::outlineColor2},
    {"_FlashColor", &Material::flashColor},
};
constexpr Property<const Texture*> textureProperties[] = {
    {"_Texture", &Material::texture},
    {"_Palette", &Material::palette},
};

// The type of the table fixes the type of the member, so a colour's name looked up among the
// floats gives null, just as an unknown name does.
template <class T, size_t Count>
T Material::*Lookup(const Property<T> (&properties)[Count], std::string_view name) {
    for (const Property<T>& property : properties) {
        if (property.name == name) return property.member;
    }
    return nullptr;
}

// For callers that expect the property to exist. They still have to check for null, since the
// error is only logged.
template <class T, size_t Count>
T Material::*Require(const Property<T> (&properties)[Count], std::string_view name) {
    const auto member = Lookup(properties, name);
    if (!member) Log::Error("Materials have no property {} of that type", name);
    return member;
}

Material ReadMaterial(const std::string& path) {
    Material material;
    FieldReader reader{.where = path};
    Fields::Read([&](Fields& f) { material.Bind(f); }, Assets::ReadData(path), reader);
    for (const std::string& problem : reader.problems) Log::Error("{}", problem);
    // A count of 0 stands for one palette to each row of the texture: a palette 8 texels high
    // gives 8. It has to wait until the fields are read, and a count from the file is kept.
    if (material.palette && material.paletteCount == 0)
        material.paletteCount = static_cast<float>(material.palette->Height());
    return material;
}

}  // namespace

const Material* Material::Find(std::string_view id) {
    // A map's entries stay in place as others are added, so the pointers handed out remain valid.
    // Only materials that exist are remembered; a missing one is looked for again at each call.
    static std::map<std::string, Material, std::less<>> loaded;
    if (const auto known = loaded.find(id); known != loaded.end()) return &known->second;
    const std::string path = Format("Materials/{}.mat", id);
    return Assets::Exists(path) ? &loaded.emplace(id, ReadMaterial(path)).first->second : nullptr;
}

const Material& Material::Lit() {
    static constexpr Material lit;
    return lit;
}

const Material& Material::Unlit() {
    static constexpr Material unlit{.lit = false};
    return unlit;
}

bool Material::HasProperty(std::string_view name) const {
    // Without a palette texture its index, its count and the texture itself are reported as
    // absent, though the getters and setters still reach them.
    if (name.starts_with("_Palette") && !palette) return false;
    return Lookup(floatProperties, name) || Lookup(colorProperties, name) || Lookup(textureProperties, name);
}

float Material::GetFloat(std::string_view name) const {
    const auto member = Require(floatProperties, name);
    return member ? this->*member : 0;
}

void Material::SetFloat(std::string_view name, float value) {
    if (const auto member = Require(floatProperties, name)) this->*member = value;
}

Color Material::GetColor(std::string_view name) const {
    const auto member = Require(colorProperties, name);
    return member ? this->*member : Color::Clear;
}

void Material::SetColor(std::string_view name, Color value) {
    if (const auto member = Require(colorProperties, name)) this->*member = value;
}

// Null can mean an unset texture as well as an unknown name; only the latter logs an error.
const Texture* Material::GetTexture(std::string_view name) const {
    const auto member = Require(textureProperties, name);
    return member ? this->*member : nullptr;
}

void Material::SetTexture(std::string_view name, const Texture* value) {
    if (const auto member = Require(textureProperties, name)) this->*member = value;
}

void Material::Bind(Fields& f) {
    f("lit", lit)("additive", additive)("masked", masked)("fillInverted", fillInverted)("ringOnly", ringOnly);
    for (const auto& [name, member] : floatProperties) f(name, this->*member);
    for (const auto& [name, member] : colorProperties) f(name, this->*member);
    for (const auto& [name, member] : textureProperties) f(name, this->*member);
}

// Read as a reference to a shared material and then copied, so that later changes to this field
// leave the shared one as it was. Where no material results, the field is reset to the lit default
// and does not keep its former value.
void FieldTraits<Material>::Read(Material& field, const Data& value, FieldReader& reader) {
    const Material* shared = nullptr;
    FieldTraits<const Material*>::Read(shared, value, reader);
    field = shared ? *shared : Material::Lit();
}
