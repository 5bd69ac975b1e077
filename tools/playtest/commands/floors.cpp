// Looking at generated floors and at single rooms.

#include <optional>

#include "core/grid_types.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_section.h"
#include "level/pathfinding/pathfinder.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "level/tilesets/tile_set.h"
#include "playtest/script.h"

namespace {

// In pixels, along the longer side of the picture; a larger area is drawn at fewer pixels per
// cell.
constexpr float largestPicture = 4096;

// In full light and without the interface.
void SaveArea(const Rect& area, float pixelsPerCell, const std::string& file) {
    // Holds what is switched off for the picture, so that the same objects are switched on again
    // at the end.
    std::vector<Ref<Component>> others(Canvas::All().begin(), Canvas::All().end());
    for (const Ref<Camera>& camera : Scenes::FindComponents<Camera>()) {
        // A camera that is already off stays out of the list, or the last loop would switch it on.
        if (camera->Enabled()) others.push_back(camera);
    }
    for (const Ref<Component>& other : others) other->SetEnabled(false);

    const Ref<Camera> camera = SceneObject::Create("Overview")->Add<Camera>();
    camera->SetPosition(area.Center());
    // The size is half the height in view, so the area fills the picture from top to bottom; its
    // width fits because the screen gets the area's proportions below.
    camera->size = area.height / 2;
    camera->layerMask = ~LayerMask(Layer("Minimap"));
    camera->vignette = 0;
    const int width = Screen::Width(), height = Screen::Height();
    const Color ambient = Light::Ambient();
    // The scale gives way to the limit: 600 by 300 cells at 8 pixels would be 4800 wide, so 4096 /
    // 600, about 6.83, is used and the picture is 4096 by 2048.
    const Vec2 size = area.Size() * std::min(pixelsPerCell, largestPicture / std::max(area.width, area.height));
    Screen::SetSize(Math::RoundToInt(size.x), Math::RoundToInt(size.y));
    Light::SetAmbient({0.65f, 0.65f, 0.65f, 1});
    Screenshot::Save(file);

    Light::SetAmbient(ambient);
    Screen::SetSize(width, height);
    camera->Object().DestroyNow();
    for (const Ref<Component>& other : others) other->SetEnabled(true);
}

// Takes the next word if one is left, so it must be called after the words that stand before the
// scale have been read.
float PixelsPerCell(Words& words, float fallback) { return words.AtEnd() ? fallback : words.Float(); }

}  // namespace

// floor-shot FILE.png [PIXELS PER CELL]
PLAYTEST_COMMAND("floor-shot") {
    if (!Level::levelContainer) throw ScriptFailure("no floor has been generated");
    // The grid's least position is the top left corner and its greatest the bottom right, hence
    // the exchange of their y values when the rectangle is made.
    const Vec2 topLeft = Level::minTileGridPosition, bottomRight = Level::maxTileGridPosition;
    // Read in a statement of its own: the order in which a call's arguments are evaluated is
    // unspecified, and the file comes before the scale.
    const std::string file = words.Word();
    SaveArea(Rect::FromCorners({topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}), PixelsPerCell(words, 8), file);
}

// room-shot NAME FILE.png [PIXELS PER CELL [TILE SET]]: builds that room by itself, far from all else, decorated and
// drawn in that tile set or the floor's.
PLAYTEST_COMMAND("room-shot") {
    constexpr Vec2 farAway{-400, 400};
    constexpr float unusedPadding = 6;
    const std::string name = words.Word(), file = words.Word();
    const float pixelsPerCell = PixelsPerCell(words, 16);
    const std::string tileSet = words.AtEnd() ? Level::tileSetName : words.Word();
    // Checked before the room is loaded, so that a wrong name leaves no room behind.
    if (!TileSet::GetTileSet(tileSet)) throw ScriptFailure("there is no tile set {}", tileSet);
    const Ref<Room> room = Room::Load(name, true, nullptr, farAway);
    if (!room) throw ScriptFailure("there is no room {}", name);
    // A standalone room is drawn as it was loaded; the tile set is not handed to it here.
    if (!room->standalone) {
        room->forceTileSet = tileSet;
        room->generateWalls = room->generateOverlay = room->generateMeshes = room->generatePits = true;
        room->Generate();
    }
    Script::RunFrames(2);
    const Vec2 size(IntVec2(room->Width(), room->Height()));
    // The room's position is its top left corner: one of 30 by 20 cells at (-400, 400) has its
    // centre at (-385, 390).
    const Rect area = Rect::FromCenter(room->Position() + Vec2(size.x, -size.y) / 2, size);
    SaveArea(Grown(area, -unusedPadding), pixelsPerCell, file);
    room->Object().DestroyNow();
}

PLAYTEST_COMMAND("reveal-map") {
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) section->Reveal(true);
    for (const Ref<CompassIndicatorTrigger>& trigger : CompassIndicatorTrigger::Triggers()) trigger->Activate(true);
}

PLAYTEST_STATE("floor") {
    if (!Level::levelContainer) return;
    const auto point = [](Vec2 at) { return Data::Map({{"x", at.x}, {"y", at.y}}); };
    Data rooms = Data::List();
    for (const PlacedRoom& placed : Level::GridRoomTupleList()) rooms.Add(placed.room->name);
    state.Set("floor", Data::Map({{"rooms", rooms},
                                  {"tileSet", Level::tileSetName},
                                  {"exit", point(Level::exitPosition)},
                                  {"explored", Minimap::RevealedVal()},
                                  {"pathsReady", Pathfinder::nodeMapGenerated}}));
    // Where the corner map shows, with its frame and caption, in pixels.
    const Ref<Minimap> map = Minimap::Instance();
    // Without a minimap, or while it has no shown area, the state has no cornerMap entry at all.
    if (const std::optional<Rect> shown = map ? map->ShownArea() : std::nullopt)
        state.Set("cornerMap", Data::Map({{"width", shown->width}, {"height", shown->height}}));
}
