#include "level/minimap/minimap.h"

#include <optional>

#include "core/directions.h"
#include "core/grid_types.h"
#include "core/language.h"
#include "core/util/object_tools.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/map_view.h"
#include "level/minimap/minimap_fullscreen.h"
#include "level/minimap/minimap_section.h"
#include "level/tilesets/tile_set.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "ui/hud/clear_of_hud.h"

REGISTER_COMPONENT(Minimap);
START_UP_OBJECT(Core, 150, "MinimapCamera", "Assets/Templates/Environment/MinimapCamera.template",
                GameScreens::minimap);

namespace {

constexpr float startIconScale = 2.75f;
// Where the map's bottom left corner is, unless that would push it past the limit.
constexpr Vec2 viewportCorner{0.89f, 0.565f}, viewportLimit{0.99f, 0.98f};
// The band over the map that holds the floor's name and the explored share, in interface units.
constexpr float captionHeight = 12;

// Floors, pits, and the first ring around the floors, its corners with it.
std::optional<TileLayer> LayerOnMap(const TileGrid& grid, IntVec2 cell) {
    const Tile* tile = grid.Find(cell);
    if (!tile) return std::nullopt;
    if (tile->IsPit()) return TileLayer::Pit;
    if (grid.CheckAdjacentTiles(cell.x, cell.y, &Tile::IsFloor) == MapOrdinalDirections::None) return std::nullopt;
    if (tile->overlay != Tile::OverlayType::None) return TileLayer::Overlay;
    if (tile->IsWall()) return TileLayer::Wall;
    return tile->IsFloor() ? std::optional(TileLayer::Floor) : std::nullopt;
}

// A tile of the map is one colour, so the cells of a section that show the same tile are drawn as the few rectangles
// that they make up: each cell grows along its row as far as the same tile goes, then down as far as whole rows of it
// go. The rectangles cover the pixels that the cells did and show the same colour, as fewer and larger quads, which a
// rasterizer fills at less cost than a cell's few pixels each.
std::vector<Mesh::Tile> SectionQuads(const TileGrid& grid, const TileSet& tileSet, IntVec2 corner) {
    constexpr int side = Minimap::revealDistance;
    std::optional<Rect> uvs[side][side];
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            const IntVec2 cell = corner + IntVec2(row, col);
            const std::optional<TileLayer> layer = LayerOnMap(grid, cell);
            if (!layer) continue;
            const Vec2 position = tileSet.GetTilePositionInGrid(*grid.Find(cell), *layer, cell.x, cell.y, grid);
            uvs[row][col] = tileSet.GetUVFromTilePosition(position);
        }
    }
    std::vector<Mesh::Tile> quads;
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            const std::optional<Rect> uv = uvs[row][col];
            if (!uv) continue;
            int cols = 1, rows = 1;
            while (col + cols < side && uvs[row][col + cols] == uv) ++cols;
            const auto rowMatches = [&](int below) {
                for (int c = col; c < col + cols; ++c)
                    if (uvs[below][c] != uv) return false;
                return true;
            };
            while (row + rows < side && rowMatches(row + rows)) ++rows;
            for (int r = row; r < row + rows; ++r)
                for (int c = col; c < col + cols; ++c) uvs[r][c].reset();
            const IntVec2 first = corner + IntVec2(row, col), last = first + IntVec2(rows - 1, cols - 1);
            quads.push_back({Enclose(CellArea(first), CellArea(last)), *uv});
        }
    }
    return quads;
}

// Every section lies at the map's own origin and holds its cells where they are on the floor. A mesh is drawn from its
// origin put on the nearest pixel, so sections placed apart would each be put there by a different part of a pixel,
// and where the map is drawn at no whole number of pixels to a cell they would part by a pixel at their joins.
void AddSection(SceneObject& parent, IntVec2 corner, std::vector<Mesh::Tile> quads, const Material* material) {
    constexpr IntVec2 size{Minimap::revealDistance, Minimap::revealDistance};
    const Ref<SceneObject> section = SceneObject::Create(Format("MinimapSection{}", Minimap::sectionCount++), &parent);
    section->SetLayer("Minimap");
    section->SetTag("Minimap");

    const Ref<BoxCollider> box = section->Add<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(Vec2(size));
    box->SetOffset(CellCorner(corner) + CellCorner(size) / 2);
    const Ref<MeshRenderer> renderer = section->Add<MeshRenderer>();
    renderer->SetEnabled(false);
    renderer->mesh = std::make_shared<Mesh>(std::move(quads));
    renderer->SetMaterial(material);
    renderer->GetMaterial().lit = false;
    section->Add<MinimapSection>();
}

}  // namespace

float Minimap::RevealedVal() {
    const float local = sectionCount > 0
                            ? Math::Clamp01(static_cast<float>(revealedSectionCount) / static_cast<float>(sectionCount))
                            : 0;
    const Ref<TransportObject> host = BattleServerManager::IsNetworked() ? BattleServerManager::Server() : nullptr;
    if (!host) return local;
    if (BattleServerManager::IsHost()) host->mapProgress = local;
    return host->mapProgress;
}

std::string Minimap::RevealedPercentage() { return Format("{}%", Math::RoundToInt(RevealedVal() * 100)); }

void Minimap::SetSizePercentage(float value) {
    minimapSizePercentage = 2 * value;
    if (!instance) return;
    const float screenHeight = Screen::Size().y;
    const float caption = screenHeight > 0 ? captionHeight * Canvas::ScreenScale() / screenHeight : 0;
    const Vec2 size = minimapOriginalRect.Size() * value, furthest = viewportLimit - size - Vec2(0, caption);
    instance->SetMinimapRect(
        {std::min(viewportCorner.x, furthest.x), std::min(viewportCorner.y, furthest.y), size.x, size.y});
}

void Minimap::SetMinimapRect(Rect viewport) {
    placed = viewport;
    Place(viewport);
}

void Minimap::Place(Rect viewport) {
    minimapCamera->viewport = viewport;
    Layout::Of(*transparentBG).SetAnchor({viewport.Min(), viewport.Max()});
    transparentBG->SetActive(viewport.width > 0);
}

Rect Minimap::ClearViewport() const {
    const Vec2 screen = Screen::Size();
    const std::optional<Rect> shown = ShownArea();
    if (!shown || screen.x <= 0 || screen.y <= 0 || placed.width <= 0) return placed;
    // What its frame, caption and count of foes add about the map itself, in pixels, wherever it stands: measured from
    // the viewport that the frame is laid out about, to the fraction of a pixel, rather than from the whole pixels that
    // the map is drawn in, which would make what they add change as the map moves by a fraction of a pixel.
    const Rect& viewport = minimapCamera->viewport;
    const Rect view = Rect::FromCorners(viewport.Min() * screen, viewport.Max() * screen);
    const float above = shown->Max().y - view.Max().y, below = view.y - shown->y;
    // It keeps the shape that it has on a screen of the canvas's own proportions, hanging from the same corner: its
    // share of a screen narrower than that, as a phone's held upright, stood tall and thin.
    const Vec2 shape = placed.Size() * Canvas::referenceSize;
    const Rect given = Rect::FromCorners(placed.Min() * screen, placed.Max() * screen);
    const float shaped = std::min(given.height, given.width * shape.y / shape.x);
    const Rect at = Rect::FromCorners({given.x, given.Max().y - shaped}, given.Max());
    const float from = at.x - (view.x - shown->x), to = at.Max().x + (shown->Max().x - view.Max().x);
    // A little room between it and what it keeps clear of.
    const float gap = 2 * Canvas::ScreenScale();
    float top = screen.y, bottom = 0;
    const float middle = at.Center().y;
    const auto bound = [&](float low, float high) {
        if ((low + high) / 2 > middle) {
            top = std::min(top, low - gap);
        } else {
            bottom = std::max(bottom, high + gap);
        }
    };
    for (const Rect& box : ClearOfHud::EdgeBoxes()) {
        if (box.x < to && from < box.Max().x) bound(box.y, box.Max().y);
    }
    for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls()) {
        const float dx = disc.center.x - std::clamp(disc.center.x, from, to);
        if (std::abs(dx) >= disc.radius) continue;
        const float half = std::sqrt(disc.radius * disc.radius - dx * dx);
        bound(disc.center.y - half, disc.center.y + half);
    }
    // Lowered as far as clears what hangs over it, and made smaller, to its right, where that leaves too little room.
    const float room = top - bottom - above - below, height = std::min(at.height, std::max(room, at.height / 2));
    const float width = at.width * height / at.height;
    const float high = std::min(at.Max().y, top - above);
    const Rect clear = Rect::FromCorners({at.Max().x - width, std::max(high - height, bottom + below)},
                                         {at.Max().x, std::max(high, bottom + below + height)});
    const Vec2 share(1 / screen.x, 1 / screen.y);
    return Rect::FromCorners(clear.Min() * share, clear.Max() * share);
}

std::optional<Rect> Minimap::ShownArea() const {
    if (!IsActive()) return {};
    const Rect view = minimapCamera->PixelRect();
    const std::optional<Rect> frame = ClearOfHud::ShownArea(transparentBG.Get());
    return frame ? Enclose(view, *frame) : view;
}

void Minimap::Bind(Fields& f) {
    MapView::Bind(f);
    f("mode", mode)("buttonMapFull", buttonMapFull);
}

void Minimap::Awake() {
    if (!BecomeInstance(instance)) return;
    minimapOriginalRect = minimapCamera->viewport;
    clearAlpha = minimapCamera->clearColor.a;
    seenLayers = minimapCamera->layerMask;
    buttonMapFull->onClick.Add(this, [] {
        if (const auto fullscreen = MinimapFullscreen::Instance()) fullscreen->Activate();
    });
}

void Minimap::Start() {
    SetSizePercentage(GameDataManager::gameSettings.miniMapSize);
    LevelGenerator::levelGeneratedEventHandlers.Add(this, &Minimap::OnLevelGenerated);
}

void Minimap::Update() {
    // A change of language empties the label.
    if (IsActive() && floorIndicatorText->GetText().empty())
        floorIndicatorText->SetText(GameController::CurrentStageStr());
    if (revealPercentageText->Object().IsActive()) revealPercentageText->SetText(RevealedPercentage());
}

void Minimap::LateUpdate() {
    if (const Ref<Camera> main = Camera::Main()) SetPosition(main->Position());
    // Put away, it makes way for nothing: the full map, which draws the same rooms, shows them whole.
    if (!IsActive()) return MakeWayForWays();
    // Its frame's canvas hangs from it and is fitted back onto the screen only as the interface is laid out for
    // drawing: until then, after a move of the view, the frame stands off by as much as the view moved, and the map
    // would be placed against panels that it stood beside there, as when the view jumps with the players to another
    // room, where it rose for a frame into the panel that it stood below.
    if (canvas) canvas->FitToScreen();
    // What its frame draws moves by fractions of a pixel from frame to frame, as its skulls pulse and go out, and the
    // place found moved with it: the map was placed anew, and its frame laid out again, in nearly every frame. It moves
    // once the place that clears the interface is half a pixel or more from where it stands.
    const Rect clear = ClearViewport(), &now = minimapCamera->viewport;
    const Vec2 screen = Screen::Size();
    const auto apart = [&](Vec2 a, Vec2 b) {
        const Vec2 pixels = (a - b) * screen;
        return std::abs(pixels.x) >= 0.5f || std::abs(pixels.y) >= 0.5f;
    };
    if (apart(clear.Min(), now.Min()) || apart(clear.Max(), now.Max())) Place(clear);
    MakeWayForWays();
}

void Minimap::MakeWayForWays() {
    const std::optional<Rect> area = ShownArea();
    if (!area) {
        ways.Reset();
        return ShowAt(1);
    }
    ShowAt(ways.Next(opacity, area));
}

void Minimap::ShowAt(float shown) {
    if (shown == opacity) return;
    opacity = shown;
    ShowSections();
    minimapCamera->clearColor.a = clearAlpha * opacity;
    // The icons on it go with the rest once it has faded out whole.
    minimapCamera->layerMask = opacity > 0 ? seenLayers : LayerMask();
    if (const Ref<GraphicGroup> group = canvas ? canvas->Get<GraphicGroup>() : nullptr) group->tint.a = opacity;
}

void Minimap::OnSceneLoaded(const std::string& scene) {
    ways.Reset();
    ShowAt(1);
    const bool isFloor = NextLevelLoader::InTierScene(scene);
    floorIndicatorText->SetText(isFloor ? GameController::CurrentStageStr() : "");
    Show(isFloor);
}

void Minimap::OnLevelGenerated() {
    if (!NextLevelLoader::InTierScene()) return;
    CompassIndicatorTrigger::Spawn(CompassIndicatorType::StartRoom, Level::startPosition, nullptr, startIconScale);
}

void Minimap::InitStageVars(std::shared_ptr<TileGrid> newTileGrid) {
    const std::shared_ptr<TileGrid> tileGrid = newTileGrid ? std::move(newTileGrid) : Level::tileGrid;
    if (!Level::levelContainer) return;
    const Ref<SceneObject> meshes = Level::levelContainer->Find("Meshes");
    if (!meshes) {
        return Log::Warning(
            "Minimap: Unable to find mesh container. If custom scene, please reload tileGrid to generate proper mesh "
            "containers");
    }
    minimapTrans = meshes->Find("Minimap");
    if (!minimapTrans) {
        constexpr Vec2 paddedRoomOffset = CellCorner({TileGrid::wallHeight + 8, 8});
        minimapTrans = SceneObject::Create("Minimap", meshes);
        minimapTrans->SetLocalPosition(
            Vec3(mode == MinimapMode::CRAFTED_ROOM_FINAL ? paddedRoomOffset : Vec2::Zero, minimapZVal));
    }
    DestroyChildren(*minimapTrans, true);
    fade = 1;
    sectionCount = revealedSectionCount = 0;
    mappedArea = {};
    if (tileGrid) GenerateMinimapMeshes(*tileGrid);
}

void Minimap::SetFade(float chosen) {
    fade = chosen;
    ShowSections();
}

void Minimap::ShowSections() const {
    if (!minimapTrans) return;
    for (const auto& section : minimapTrans->GetAllInChildren<MeshRenderer>(Inactive::Include))
        section->color.a = SectionAlpha();
}

// Only the sections that hold a tile have anything to show, so only those over the rows and columns of the tiles are
// looked through, in the same order.
void Minimap::GenerateMinimapMeshes(const TileGrid& tileGrid) {
    const TileSet& tileSet = *TileSet::GetTileSet("MinimapTileSet");
    IntVec2 first(tileGrid.RowCount(), tileGrid.ColCount()), last(-1, -1);
    tileGrid.ForEachTile([&](const Tile&, int row, int col) {
        first = {std::min(first.x, row), std::min(first.y, col)};
        last = {std::max(last.x, row), std::max(last.y, col)};
    });
    const auto sectionOf = [](int line) { return line - line % revealDistance; };
    for (int row = sectionOf(first.x); row <= last.x; row += revealDistance) {
        for (int col = sectionOf(first.y); col <= last.y; col += revealDistance) {
            std::vector<Mesh::Tile> quads = SectionQuads(tileGrid, tileSet, {row, col});
            if (quads.empty()) continue;
            for (const Mesh::Tile& quad : quads)
                mappedArea = mappedArea.Size() == Vec2::Zero ? quad.area : Enclose(mappedArea, quad.area);
            AddSection(*minimapTrans, {row, col}, std::move(quads), tileSet.material);
        }
    }
}

std::span<const MapView::LabelFit> Minimap::LabelFits() const {
    using enum Language;
    static constexpr LabelFit fits[] = {{Japanese, 1.1f, 1.1f, -72}, {Korean, 1.1f, 1.1f, -72},
                                        {Chinese, 1.1f, 1.1f, -50},  {ChineseTraditional, 1.1f, 1.1f, -50},
                                        {Spanish, 1.1f, 1.1f, 24},   {French, 1, 1, 10},
                                        {Russian, 1, 1, -18}};
    return fits;
}
