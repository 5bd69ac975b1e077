/*
 * Keeps one hidden plate for each CityNames value and shows, names and places it on request. Show
 * puts a plate over the character's head, or under the feet where a store's wares are in the way,
 * and LateUpdate then fades every live plate near the interface and the touch controls. Awake
 * fills nameDict, so before it, or for a type without a plate, Show and Hide do nothing.
 */
#include "ui/hud/city_npc_names.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "relics/stores/store_item.h"
#include "ui/hud/store_view.h"

REGISTER_COMPONENT(NpcName);
REGISTER_COMPONENT(CityNpcNames);

void NpcName::Bind(Fields& f) { f("text", text)("group", group); }

void NpcName::FadeBeside(std::span<const Rect> interface, std::span<const ClearOfHud::Disc> discs,
                         const Camera& camera) {
    if (group)
        group->alpha = ClearOfHud::ShownBeside(Layout::Of(Object()).WorldArea(), interface, discs, camera, fadeWidth);
}

void NpcName::Place(Vec3 overHead, std::span<const Rect> wares) {
    // The plate is moved first because its area is then measured where it stands.
    SetPos(overHead);
    const auto meets = [&](const Rect& area) {
        return std::ranges::any_of(wares, [&](const Rect& ware) { return ware.Overlaps(area); });
    };
    const Rect above = Layout::Of(Object()).WorldArea();
    if (!wearer || !meets(above)) return;
    // Brings the plate's top to belowGap under the wearer's position. With the wearer at y 2 and
    // the top at 5, the drop is 2 - 0.3 - 5 = -3.3, and the top lands at 1.7.
    const float drop = wearer->Position().y - belowGap - above.Max().y;
    if (meets(Rect{above.x, above.y + drop, above.width, above.height})) return;
    SetPos(overHead + Vec3(0, drop, 0));
}

void NpcName::SetName(std::string_view name) {
    if (text) text->SetText(name);
}

const Template* CityNpcNames::Template() { return ::Template::Find("Effects/UI/CityNpcNames"); }

void CityNpcNames::Bind(Fields& f) { f("CName", cName); }

void CityNpcNames::Awake() {
    if (!cName) return Log::Error("The name plates have no plate to copy");
    for (int type = 0; type < static_cast<int>(CityNames::Max); ++type) {
        const Ref<SceneObject> plate = Instantiate(cName, {.parent = &Object()});
        plate->SetName(EnumName(static_cast<CityNames>(type)));
        plate->SetActive(false);
        nameDict.emplace(static_cast<CityNames>(type), plate->Get<NpcName>());
    }
}

void CityNpcNames::LateUpdate() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || NpcName::AllLive().empty()) return;
    std::vector<Rect> interface = ClearOfHud::EdgeBoxes();
    // Beyond the screen's edges counts as the interface does, so that a plate that the view carries off the top fades
    // out there rather than show half its name.
    const Vec2 screen = Screen::Size();
    // Four bands, each a screen deep, frame the view: at 1920 by 1080 this one runs from -1920 to
    // 3840 across and from -1080 to 0 in height.
    interface.push_back(Rect::FromCorners({-screen.x, -screen.y}, {2 * screen.x, 0}));
    interface.push_back(Rect::FromCorners({-screen.x, screen.y}, {2 * screen.x, 2 * screen.y}));
    interface.push_back(Rect::FromCorners({-screen.x, 0}, {0, screen.y}));
    interface.push_back(Rect::FromCorners({screen.x, 0}, {2 * screen.x, screen.y}));
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    for (NpcName* plate : NpcName::AllLive()) plate->FadeBeside(interface, discs, *camera);
}

void CityNpcNames::Show(CityNames type, std::string_view name, Vec3 worldPosition, SceneObject* wearer) {
    const Ref<NpcName>* plate = nameDict.Find(type);
    if (!plate || !*plate) return;
    (*plate)->wearer = wearer;
    (*plate)->Object().SetActive(true);
    (*plate)->SetName(name);
    (*plate)->Place(worldPosition, Wares());
}

std::span<const Rect> CityNpcNames::Wares() {
    // Plates placed in the same frame share one gathering. The span looks into the member vector,
    // so it holds only until the next gathering refills it.
    if (waresFrame == Time::Frame()) return wares;
    waresFrame = Time::Frame();
    wares.clear();
    for (const StoreItem* stand : StoreItem::AllLive()) {
        if (const std::optional<Rect> shown = StoreView::ShownArea(*stand)) wares.push_back(*shown);
    }
    return wares;
}

void CityNpcNames::Hide(CityNames type) {
    const Ref<NpcName>* plate = nameDict.Find(type);
    if (plate && *plate) (*plate)->Object().SetActive(false);
}
