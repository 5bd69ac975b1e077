#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/hud/clear_of_hud.h"

class Camera;
class Fields;
class GraphicGroup;
class Template;
class Text;

// The hub's characters that wear a name plate. Mirror and Tome have plates that nobody wears.
NAMED_ENUM(CityNames, SpellMerchant, SpellBook, OutfitMerchant, Jeweler, CardShuffler, ElementSeer, DifficultySeller,
           CursedMerchant, BossRushSeller, Wardrobe, Mimic, ItemMerchant, Mirror, Tome, Max);

// One name plate over a character's head; those that show are live.
class NpcName : public Component, public LiveList<NpcName> {
public:
    void Bind(Fields& f) override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }

    void SetName(std::string_view name);
    void SetPos(Vec3 worldPosition) { Object().SetPosition(worldPosition); }
    // Over its wearer's head at `overHead`; where it would meet one of `wares` there, as the spell book's plate over
    // the first arcana stand beside it, under the wearer's feet instead, unless it meets one there too.
    void Place(Vec3 overHead, std::span<const Rect> wares);
    // Fades as the view brings it up to the interface of play, so that a plate near the screen's edge does not show
    // its name through the money or a panel.
    void FadeBeside(std::span<const Rect> interface, std::span<const ClearOfHud::Disc> discs, const Camera& camera);

    // The character whose name it shows, if it said so.
    Ref<SceneObject> wearer;

private:
    static constexpr float fadeWidth = 0.25f;  // In units, off the interface, as a number over a target.
    static constexpr float belowGap = 0.3f;    // In units, from the wearer's feet down to a plate under them.

    Ref<Text> text;
    Ref<GraphicGroup> group;
};

// The set of name plates that the hub's characters share: one for each of them, shown while nobody's prompt is up.
class CityNpcNames : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    void Show(CityNames type, std::string_view name, Vec3 worldPosition, SceneObject* wearer = nullptr);
    void Hide(CityNames type);

private:
    // What the store stands show in the world, gathered once a frame for the plates that are placed in it.
    std::span<const Rect> Wares();

    std::vector<Rect> wares;
    int waresFrame = -1;
    const ::Template* cName = nullptr;
    OrderedMap<CityNames, Ref<NpcName>> nameDict;
};
