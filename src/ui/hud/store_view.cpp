#include "ui/hud/store_view.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/camera/view_clearance.h"
#include "game/roster.h"
#include "level/minimap/minimap.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "relics/stores/price_marker.h"
#include "relics/stores/store_item.h"
#include "ui/hud/city_npc_names.h"
#include "ui/hud/clear_of_hud.h"

REGISTER_COMPONENT(StoreView);

namespace {

// Stands this near each other, foot to foot, belong to one store: the hub's rows, and a floor's row of arcana, whose
// stands stand further apart.
constexpr float besideDistance = 5.25f;
// Where a stand's foot is, from its origin.
constexpr Vec2 footOffset{0, -1.1f};
// What a shopper fills about its feet, in units.
constexpr Rect shopperBody{-0.6f, -0.3f, 1.2f, 1.9f};
// Kept between the store and what it clears, in units.
constexpr float margin = 0.2f;

Rect Joined(const std::optional<Rect>& area, const Rect& part) { return area ? area->Joined(part) : part; }

Vec2 FootOf(const StoreItem& stand) { return stand.Position() + footOffset; }

// The world renderers in an object's tree; its cards and words are on canvases, which have their own say.
void JoinDrawn(const SceneObject& root, std::optional<Rect>& area) {
    for (const Ref<Renderer>& renderer : root.GetAllInChildren<Renderer>()) {
        if (dynamic_cast<const Canvas*>(renderer.Get()) || renderer->GetInParents<Canvas>()) continue;
        area = Joined(area, renderer->Bounds());
    }
}

std::vector<Vec2> LocalShoppers() {
    std::vector<Vec2> shoppers;
    for (Player* player : Roster::LivePlayers()) {
        if (BattleServerManager::IsLocalPlayer(player->playerID) && !player->IsInState("Dead"))
            shoppers.push_back(player->Position());
    }
    return shoppers;
}

// The corner map and its count of foes, which hang over the world's top right.
void AddMap(std::vector<Rect>& boxes) {
    const Ref<Minimap> map = Minimap::Instance();
    if (!map || !map->IsActive() || !map->canvas || !map->canvas->Enabled()) return;
    for (const Ref<SceneObject> part : {map->canvas->Object().Find("TransparentBG"), map->enemyIndicatorTrans}) {
        if (part && part->IsActive()) boxes.push_back(Layout::Of(*part).WorldArea());
    }
}

}  // namespace

Vec2 StoreView::Framing(Vec2 framing) {
    framed.reset();
    offset = Lerp(offset, Clearance(framing), Time::UnscaledDelta() * rate);
    return offset;
}

std::vector<StoreItem*> StoreView::Shopped() const { return StoreAround(LocalShoppers(), nearness); }

Vec2 StoreView::Clearance(Vec2 framing) {
    const std::vector<Vec2> shoppers = LocalShoppers();
    std::vector<StoreItem*> store = StoreAround(shoppers, nearness);
    const Ref<Camera> camera = Get<Camera>();
    const float pixelsPerUnit = camera ? camera->PixelsPerUnit() : 0;
    if (store.empty() || pixelsPerUnit <= 0) return Vec2::Zero;

    // A part of the bar that makes way for a way under it counts where it stands, so that the store's framing does not
    // leap as it fades.
    Clearing clearing{.camera = *camera,
                      .boxes = ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept),
                      .screen = Rect::FromCorners(Vec2::Zero, Screen::Size()),
                      .shift = (Position() - framing) * pixelsPerUnit,
                      .reach = reach * pixelsPerUnit,
                      .drop = drop * pixelsPerUnit,
                      .nearness = nearness};
    AddMap(clearing.boxes);
    // The on-screen buttons by the squares round them, as the camera keeps the store clear of them.
    for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls())
        clearing.boxes.push_back(Rect::FromCenter(disc.center, Vec2::One * (2 * disc.radius)));
    for (const Ref<SceneObject>& way : ClearOfHud::Ways()) {
        const Vec2 at = way->Position();
        const Rect drawn = Rect::FromCorners(camera->WorldToScreen(at + ViewClearance::wayBody.Min()) + clearing.shift,
                                             camera->WorldToScreen(at + ViewClearance::wayBody.Max()) + clearing.shift);
        clearing.ways.push_back(drawn);
    }
    // Where the whole store is too wide for that, as a floor's row of five arcana between the stick and the buttons of
    // a small touch screen, the view clears the stand that each shopper is at and those beside it, or else that stand
    // alone, so that what a shopper looks at reads whole; as the shopper walks along the row, they go with it.
    std::vector<StoreItem*> at;
    for (const Vec2 shopper : shoppers) {
        const auto nearest = std::ranges::min_element(
            store, {}, [&](const StoreItem* stand) { return Distance(shopper, FootOf(*stand)); });
        if (Distance(shopper, FootOf(**nearest)) <= nearness && std::ranges::find(at, *nearest) == at.end())
            at.push_back(*nearest);
    }
    std::vector<StoreItem*> beside = at;
    for (StoreItem* stand : store) {
        const bool byOne = std::ranges::any_of(
            at, [&](const StoreItem* one) { return Distance(FootOf(*one), FootOf(*stand)) <= besideDistance; });
        if (byOne && std::ranges::find(beside, stand) == beside.end()) beside.push_back(stand);
    }
    for (const std::vector<StoreItem*>* stands : {&store, &beside, &at}) {
        if (stands->empty() || (stands != &store && stands->size() == store.size())) continue;
        // A way under the interface is taken out from under it with the store where that can be, and else left to
        // the camera.
        for (const bool evenUnder : {true, false}) {
            clearing.evenUnder = evenUnder;
            // The store goes up and aside on screen as the camera goes down and the other way.
            if (const auto clear = clearing.Of(*stands, shoppers)) {
                framed = clear->area;
                framedAgainst = std::move(clearing.boxes);
                return -clear->move / pixelsPerUnit;
            }
        }
    }
    return Vec2::Zero;
}

std::optional<StoreView::Clearing::Clear> StoreView::Clearing::Of(std::span<StoreItem* const> stands,
                                                                  std::span<const Vec2> shoppers) const {
    std::optional<Rect> area;
    for (const StoreItem* stand : stands) {
        if (const auto shown = ShownArea(*stand)) area = Joined(area, *shown);
    }
    // A partner who stays away is framed as ever, and does not hold the store in view.
    for (const Vec2 shopper : shoppers) {
        const bool atStore = std::ranges::any_of(
            stands, [&](const StoreItem* stand) { return Distance(shopper, FootOf(*stand)) <= nearness; });
        if (atStore) area = Joined(area, Rect::FromCorners(shopper + shopperBody.Min(), shopper + shopperBody.Max()));
    }
    if (!area) return std::nullopt;
    // A character who stands among the stands, as the mimic beside the relic stands of the plaza, shows its name plate
    // over them or under its feet: the view clears it, and the character too where it can, with the store.
    const auto amongStands = [&](const SceneObject* wearer) {
        return wearer && std::ranges::any_of(stands, [&](const StoreItem* stand) {
                   return Distance(wearer->Position(), FootOf(*stand)) <= besideDistance;
               });
    };
    std::optional<Rect> withPlates = area, withWearers = area;
    for (const NpcName* plate : NpcName::AllLive()) {
        const Rect shown = Layout::Of(plate->Object()).WorldArea();
        if (!shown.Overlaps(*area) && !amongStands(plate->wearer.Get())) continue;
        withPlates = Joined(withPlates, shown);
        withWearers = Joined(withWearers, shown);
        if (plate->wearer) JoinDrawn(*plate->wearer, withWearers);
    }
    // Where it would be drawn with the camera at the framing point.
    std::vector<Rect> choices{*withWearers};
    for (const Rect& less : {*withPlates, *area})
        if (less != choices.back()) choices.push_back(less);
    const Rect moves = Rect::FromCorners(Vec2(-reach.x, -drop), reach);
    for (const Rect& shown : choices) {
        const Rect kept = Grown(shown, margin);
        const Rect onScreen =
            Rect::FromCorners(camera.WorldToScreen(kept.Min()) + shift, camera.WorldToScreen(kept.Max()) + shift);
        if (const auto move = ClearOfHud::ClearingMove(onScreen, ways, evenUnder, boxes, {}, screen, moves))
            return Clear{*move, kept};
    }
    return std::nullopt;
}

std::vector<StoreItem*> StoreView::StoreAround(std::span<const Vec2> shoppers, float nearness) {
    std::vector<StoreItem*> store, rest;
    for (StoreItem* stand : StoreItem::AllLive()) {
        const bool near =
            std::ranges::any_of(shoppers, [&](Vec2 shopper) { return Distance(shopper, FootOf(*stand)) <= nearness; });
        (near ? store : rest).push_back(stand);
    }
    // Each stand that joins may bring its neighbours.
    for (size_t joined = 0; joined < store.size(); ++joined) {
        const Vec2 foot = FootOf(*store[joined]);
        const auto beside = std::ranges::stable_partition(
            rest, [&](StoreItem* other) { return Distance(FootOf(*other), foot) > besideDistance; });
        store.insert(store.end(), beside.begin(), beside.end());
        rest.erase(beside.begin(), beside.end());
    }
    return store;
}

std::optional<Rect> StoreView::ShownArea(const StoreItem& stand) {
    std::optional<Rect> area;
    JoinDrawn(stand.Object(), area);
    if (stand.priceMarker && stand.priceMarker->Object().IsActive()) JoinDrawn(stand.priceMarker->Object(), area);
    if (stand.topText && stand.topText->Object().IsActive() && !stand.topText->GetText().empty())
        area = Joined(area, Layout::Of(stand.topText->Object()).WorldArea());
    return area;
}
