/*
 * Implements small shared helpers: spawning from a template or an asset path, recognising scenes
 * by name, rolling chances, fetching materials, formatting texts and converting elements. Random
 * draws come from the Rng that the caller passes, so the caller decides which sequence they
 * advance. Scene tests compare names, and those without an argument read the active scene at the
 * moment of the call. The one thing kept here is the table of language suffixes.
 */
#include "core/globals.h"

#include "core/assets/asset_lookup.h"
#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"

Ref<SceneObject> Spawning::Spawn(const Template* source, const Placement& placement) {
    return Instantiate(source, placement);
}

Ref<SceneObject> Spawning::Spawn(std::string_view path, const Placement& placement) {
    return Instantiate(AssetLookup::IdOf(path), placement);
}

Ref<SceneObject> Spawning::FindOrCreateSceneObject(std::string_view name, SceneObject* parent) {
    // Without a parent nothing is looked up, so such a call makes a new object even if one of that
    // name exists.
    if (const Ref<SceneObject> found = parent ? parent->Find(name) : nullptr) return found;
    const Ref<SceneObject> created = SceneObject::Create(std::string(name));
    if (parent) created->SetParent(parent);
    return created;
}

bool Globals::InGameScene(std::string_view levelName) {
    const std::string_view name = levelName.empty() ? Scenes::Active() : levelName;
    // The five floors must match in full, while "Boss" may stand anywhere in the name: "IceBoss"
    // passes, "Ice2" does not.
    return name == "Ice" || name == "Earth" || name == "Fire" || name == "Air" || name == "Lightning" ||
           Contains(name, "Boss");
}

bool Globals::IsTutorial() { return Scenes::Active() == "Tutorial"; }

bool Globals::IsMuseum() { return IsTutorial() || Scenes::Active() == "Epilogue"; }

bool Globals::IsPvPScene() { return Contains(Scenes::Active(), "PvP"); }

bool Globals::RandBool(Rng& draws) { return Roll(0.5f, draws); }

// The draw stands first because || would skip it after a true left side. With the tests swapped, a
// certain roll would take no number and later draws from the sequence would shift.
bool Globals::Roll(float chance, Rng& draws) { return draws.Value() < chance || chance >= 1; }

const Material* Globals::SpriteUnlitMaterial() {
    return AssetLookup::Get<Material>("Assets/Materials/Basic/Sprite-Unlit.mat");
}

const Material* Globals::SpriteDiffuseMasked() {
    return AssetLookup::Get<Material>("Assets/Materials/Basic/SpriteDiffuseMasked.mat");
}

const Material* Globals::PaletteSwapMasked() {
    return AssetLookup::Get<Material>("Assets/Materials/PaletteSwapMasked.mat");
}

void Globals::SetOutlineColor(SpriteRenderer* givenRenderer, Color givenColor) {
    if (givenRenderer) givenRenderer->GetMaterial().outlineColor = givenColor;
}

std::string Globals::TimeToString(float timeInSeconds) {
    // For 125.25 the whole part is 125 and the rest gives 25 hundredths, so the text is "2:05.25".
    const int whole = Math::ToInt(timeInSeconds);
    const int hundredths = Math::ToInt((timeInSeconds - static_cast<float>(whole)) * 100);
    return Format("{}:{:02}.{:02}", whole / 60, whole % 60, hundredths);
}

std::string Globals::TimeFlatToString(int timeInSeconds) {
    // Minutes do not roll over into hours: 3725 gives "62:05".
    return Format("{:02}:{:02}", timeInSeconds / 60, timeInSeconds % 60);
}

std::string Globals::PercentToStr(float givenValue, std::string_view prefix) {
    std::string number = Format("{:.2f}", std::abs(givenValue * 100));
    // Two decimals are always written, so the trimming stops at the point at the latest and cannot
    // eat zeros of the whole part: "50.00" becomes "50." and then "50", while "12.50" becomes
    // "12.5".
    number.erase(number.find_last_not_of('0') + 1);
    if (number.ends_with('.')) number.pop_back();
    return Format("{} {} %", prefix, number);
}

std::string Globals::PercentToStr(const NumVarStatMod& givenMod, std::string_view prefix) {
    return givenMod ? PercentToStr(givenMod->modValue, prefix) : "";
}

ElementType Globals::StrToElement(std::string_view elementStr) {
    if (const auto element = ParseEnum<ElementType>(elementStr)) return *element;
    throw std::invalid_argument(Format("\"{}\" is no element", elementStr));
}

int Globals::ElementToInt(ElementType element) {
    const auto found = std::find(std::begin(arcanaElements), std::end(arcanaElements), element);
    // 0 is also the place of the first element, so the result alone does not show whether the
    // element was found.
    return found == std::end(arcanaElements) ? 0 : static_cast<int>(found - arcanaElements);
}

ElementType Globals::IntToElement(int elementIndex) {
    return elementIndex >= 0 && elementIndex < std::ssize(arcanaElements) ? arcanaElements[elementIndex]
                                                                          : ElementType::Fire;
}

const OrderedMap<Language, std::string>& GameNumbers::LangSubStrDict() {
    using enum Language;
    // Built on the first call and kept from then on, so the returned reference stays valid for
    // callers to hold.
    static const OrderedMap<Language, std::string> suffixes = {
        {Chinese, "_chi.json"},  {English, "_eng.json"}, {Japanese, "_jpn.json"},
        {Spanish, "_spa.json"},  {Korean, "_kor.json"},  {French, "_fra.json"},
        {German, "_deu.json"},   {Russian, "_rus.json"}, {ChineseTraditional, "_cht.json"},
        {Developer, "_dev.json"}};
    return suffixes;
}
