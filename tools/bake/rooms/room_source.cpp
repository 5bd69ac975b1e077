/*
 * Turns the rooms written in YAML into checked tile grids, database stubs and template sources.
 * Library gathers the rooms of all files and resolves what each inherits; the constructor then
 * reads the character map, paints it into tiles and, unless the room is standalone, checks that it
 * fits the floors. Stub and the checks read the finished tiles, so painting has to come first.
 * Templates instead go back to the character map, to place an object at each mark.
 */
#include "bake/rooms/room_source.h"

#include <map>

#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "core/directions.h"
#include "core/element_table.h"
#include "core/element_type.h"
#include "core/grid_types.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"

namespace bake {
namespace {

using Terrain = Tile::TerrainType;
using Connection = Tile::ConnectionType;
using CharacterMap = std::vector<std::string>;

constexpr int blockSize = 4;
// Bounds the chain of "like" links. A loop shows only by exceeding it, so an honest chain of more
// than 16 links fails too.
constexpr int deepestLikeness = 16;
// In the order of the connection types, from the first after None.
constexpr std::string_view doorways = "^v><NSEW";

// Only a missing node gives the fallback; a misspelt value fails. Fail must not return, since
// `value` is read right after it.
template <class E>
E EnumAt(const Node& node, E fallback) {
    const std::optional<E> value = node ? ParseEnum<E>(node.String()) : fallback;
    if (!value) node.Fail("'" + node.String() + "' is no " + ClassNameOf(typeid(E)));
    return *value;
}

// Each room by name, with the defaults of its file.
class Library {
public:
    // Entries point into the documents that the job has read, so the library must not outlive
    // them. Names are unique across all files, not just within one.
    explicit Library(Job& job) {
        for (const std::string& path : job.List("Rooms", ".rooms")) {
            const Node& file = job.ReadYaml(path);
            for (const Node& room : file) {
                if (room.Key() == "defaults") continue;
                if (!rooms.emplace(room.Key(), Entry{&room, &file["defaults"]}).second)
                    room.Fail("there is another room named '" + room.Key() + "'");
            }
        }
    }

    // Merges from the far end of the chain: if b is like a, the order is the defaults of a's file,
    // then a, then b. The defaults of b's own file are not used. `name` must exist, which is why
    // "like" is checked before the recursion.
    Node Resolve(const std::string& name, int depth = 0) const {
        const auto [room, defaults] = rooms.at(name);
        const Node& like = (*room)["like"];
        if (like && !rooms.contains(like.String())) like.Fail("there is no room '" + like.String() + "'");
        if (depth > deepestLikeness) like.Fail("the room is like itself");
        Node inherited = like ? Resolve(like.String(), depth + 1) : Node::Map().Merged(*defaults);
        return inherited.Merged(*room).PlaceAt(*room);
    }

    struct Entry {
        const Node *room, *defaults;
    };
    OrderedMap<std::string, Entry> rooms;
};

// `from` and `to` pair up by position and must be equally long. Each symbol is translated once, so
// "<>" to "><" is a true swap; two replacements in a row would merge both symbols into one.
void SwapSymbols(CharacterMap& map, std::string_view from, std::string_view to) {
    for (std::string& line : map) {
        for (char& symbol : line) symbol = Contains(from, {&symbol, 1}) ? to[from.find(symbol)] : symbol;
    }
}

// Needs at least one row and rows of equal length, which ReadMap has checked. In a map of 2 rows
// and 3 columns, the top left cell moves to row 0, column 1 of the new 3 x 2 map.
CharacterMap TurnedClockwise(const CharacterMap& map) {
    CharacterMap turned(map[0].size(), std::string(map.size(), ' '));
    for (size_t row = 0; row < map.size(); ++row) {
        for (size_t col = 0; col < map[row].size(); ++col) turned[col][map.size() - 1 - row] = map[row][col];
    }
    // Doorways name the side they face, so their symbols must turn along with their places.
    SwapSymbols(turned, "^>v<NESW", ">v<^ESWN");
    return turned;
}

CharacterMap ReadMap(const Node& room) {
    // Rows may be parted by line breaks or spaces, so a space can never be a symbol.
    CharacterMap map = Split(Replace(Trim(room.Need("map").String()), "\n", " "), " ");
    std::erase(map, "");
    if (map.empty()) room["map"].Fail("the map is empty");
    for (const std::string& line : map) {
        if (line.size() != map[0].size()) room["map"].Fail("the row '" + line + "' is not as long as the first");
    }
    // Flips come before turns, and the order matters: flipping after a quarter turn would mirror
    // the other axis of the map as written.
    const std::string flip = room["flip"].String("");
    if (Contains(flip, "x")) {
        for (std::string& line : map) std::ranges::reverse(line);
        SwapSymbols(map, "<>EW", "><WE");
    }
    if (Contains(flip, "y")) {
        std::ranges::reverse(map);
        SwapSymbols(map, "^vNS", "v^SN");
    }
    const int turn = room["turn"].Int(0);
    if (turn < 0 || turn % 90 != 0) room["turn"].Fail("a turn is 90, 180 or 270");
    // A turn of 270 makes three passes, and 450 counts as 90.
    for (int turned = 0; turned < turn % 360; turned += 90) map = TurnedClockwise(map);
    return map;
}

// In the offset, x counts rows and y columns. `side` must be a single direction from the table,
// because the search result is used unchecked.
IntVec2 Outward(MapDirections side) {
    return std::ranges::find(neighbourSteps, static_cast<MapOrdinalDirections>(side), &NeighbourStep::direction)
        ->offset;
}

}  // namespace

std::vector<RoomSource> RoomSource::All(Job& job) {
    const Library library(job);
    std::vector<RoomSource> all;
    for (const std::string& name : library.rooms.Keys()) {
        // A name with a leading underscore serves only as a base for "like" here, though Find
        // still returns such a room.
        if (!name.starts_with('_')) all.push_back(RoomSource(name, library.Resolve(name)));
    }
    return all;
}

std::optional<RoomSource> RoomSource::Find(Job& job, const std::string& id) {
    if (!id.starts_with("Rooms/")) return std::nullopt;
    const Library library(job);
    const std::string name = id.substr(id.find('/') + 1);
    return library.rooms.contains(name) ? std::optional(RoomSource(name, library.Resolve(name))) : std::nullopt;
}

// The type, scale and map are read from `entry`, so it must be initialised before them.
RoomSource::RoomSource(std::string givenName, Node givenEntry)
    : name(std::move(givenName)),
      entry(std::move(givenEntry)),
      type(EnumAt(entry["type"], RoomType::Standard)),
      scale(entry["scale"].Int(1)),
      map(ReadMap(entry)) {
    // Runs on the merged entry, so an unknown key inherited from defaults or another room fails as
    // well.
    entry.AllowKeys({"like", "type", "scale", "map", "flip", "turn", "marks", "enemies", "interactables", "root",
                     "randomEnemies", "randomInteractables", "standalone", "tileSet"});
    // Checked before ReadTiles, which multiplies the grid's size by it.
    if (scale < 1) entry["scale"].Fail("the scale is at least 1");
    ReadTiles();
    if (!IsStandalone()) CheckFitsFloors();
}

// Null if the symbol is no mark. The pointer leads into `entry` and is valid only as long as that
// is.
const Node* RoomSource::MarkOf(char symbol) const {
    const Node& mark = entry["marks"][std::string(1, symbol)];
    return mark ? &mark : nullptr;
}

void RoomSource::ReadTiles() {
    const int rows = static_cast<int>(map.size()), cols = static_cast<int>(map[0].size());
    // Each character becomes a square block: 3 rows of 4 characters at scale 4 give 12 x 16 cells.
    tiles = TileGrid(rows * scale, cols * scale);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const Node* mark = MarkOf(map[row][col]);
            // A mark hides the ground below it, so "on" supplies that symbol, floor by default. It
            // is used as written, after any flip or turn of the map.
            PaintBlock({row, col}, mark ? (*mark)["on"].String(".")[0] : map[row][col]);
        }
    }
}

void RoomSource::PaintBlock(IntVec2 block, char symbol) {
    const size_t doorway = doorways.find(symbol);
    if (doorway == doorways.npos && !Contains(".~#", {&symbol, 1}))
        entry["map"].Fail(Format("'{}' is neither ground nor one of the marks", symbol));
    // Hallways cross and touch each other, so they have nothing beside their floor.
    if (symbol == '#' && type == RoomType::Hallway) return;

    const Terrain terrain = symbol == '#' ? Terrain::Impassable : symbol == '~' ? Terrain::Pit : Terrain::Floor;
    // The position in `doorways` plus 1 is the connection's value: '>' at index 2 gives 3.
    const auto connection = doorway == doorways.npos ? Connection::None : static_cast<Connection>(doorway + 1);
    TileGridSection cells(tiles, block.x * scale, block.y * scale, scale, scale);
    for (int row = 0; row < scale; ++row) {
        for (int col = 0; col < scale; ++col) {
            Tile* tile = cells.Set(row, col, Tile::Make(terrain));
            if (connection == Connection::None) continue;
            const IntVec2 beyond = IntVec2(row, col) + Outward(SideOf(connection));
            // Only cells whose outward neighbour leaves the block carry the connection. At scale 4
            // that is 4 cells along one side; the other 12 are plain floor.
            if (!cells.InBounds(beyond.x, beyond.y)) tile->connection = connection;
        }
    }
}

void RoomSource::CheckFitsFloors() const {
    // Must precede CheckDoorways, which steps through whole blocks.
    if (tiles.RowCount() % blockSize != 0 || tiles.ColCount() % blockSize != 0)
        entry["map"].Fail(
            Format("{} x {} cells: the sizes must be multiples of 4", tiles.ColCount(), tiles.RowCount()));
    CheckDoorways();

    using enum RoomType;
    const MapDirections sides = Stub().AllowedConnections();
    // These types must be able to join a floor from any side.
    const bool isAskedFor = type == Exit || type == ItemStore || type == SkillStore || type == Misc || type == Party;
    if (sides == MapDirections::None) entry["map"].Fail("the room has no doorway");
    if (isAskedFor && sides != MapDirections::Everything) entry["map"].Fail("this type needs a doorway on every side");
    const bool forEveryTier = Contains(name, ElementTable::everyTierInfix);
    // Start rooms and hallways are exempt from the naming rule, as are the types that need every
    // doorway.
    if (!isAskedFor && type != Start && type != Hallway && !forEveryTier && !ElementTable::OfRoom(name))
        entry.Fail("the name needs '_ge_' or a tier's code, or no floor will use the room");
}

// Every doorway must fill whole blocks along the room's edge, or hallways would meet it askew.
void RoomSource::CheckDoorways() const {
    tiles.ForEachTile([&](const Tile& tile, int row, int col) {
        if (tile.connection == Connection::None) return;
        const IntVec2 outward = Outward(SideOf(tile.connection));
        // Outward.x is the step in rows, so a doorway facing up or down runs along its row.
        const bool liesAlongRow = outward.x != 0;
        bool fits = !tiles.InBounds(row + outward.x, col + outward.y);
        for (int n = 0; n < blockSize; ++n) {
            // Rounds down to the block's start: column 6 checks columns 4 to 7. A doorway over
            // columns 2 to 5 therefore fails, although it is four cells wide.
            const Tile* other =
                liesAlongRow ? tiles.Find(row, col - col % blockSize + n) : tiles.Find(row - row % blockSize + n, col);
            fits = fits && other && other->connection == tile.connection;
        }
        if (!fits) {
            entry["map"].Fail(Format(
                "the doorway at column {}, row {} must lie on the edge and fill whole blocks of 4 cells", col, row));
        }
    });
}

// Worked out anew from the tiles on each call, so they must be painted already. Sizes are in
// cells, not in characters of the map.
RoomStub RoomSource::Stub() const {
    const RoomConnectionInfo connections = Room::GetConnectionInfo(tiles);
    RoomStub stub(type);
    stub.name = name;
    stub.width = tiles.ColCount();
    stub.height = tiles.RowCount();
    // A room's element is that of the tier whose code its name carries.
    const ElementRow* tier = ElementTable::OfRoom(name);
    stub.element = tier ? tier->element : ElementType::Neutral;
    stub.optionalConnections = connections.optionalConnections;
    stub.requiredConnections = connections.requiredConnections;
    return stub;
}

Node RoomSource::RoomFields() const {
    Node fields = Node::Map({{"name", name},
                             {"type", EnumName(type)},
                             {"element", EnumName(Stub().element)},
                             {"tmxPath", MapPath()},
                             {"forceTileSet", entry["tileSet"].String("")},
                             {"randomEnemies", entry["randomEnemies"].Bool(false)},
                             {"randomInteractables", entry["randomInteractables"].Bool(false)}});
    // All five flags follow the one setting: either the room does each of these stages or none.
    for (const char* stage : {"standalone", "generateMeshes", "generateWalls", "generatePits", "generateOverlay"})
        fields.Set(stage, IsStandalone());
    return fields;
}

// The groups "enemies" and "interactables", with an object at the centre of each mark on the map.
Node RoomSource::PlacedMarks() const {
    std::map<std::string, Node> groups = {{"enemies", Node::Map()}, {"interactables", Node::Map()}};
    for (size_t row = 0; row < map.size(); ++row) {
        for (size_t col = 0; col < map[row].size(); ++col) {
            const Node* mark = MarkOf(map[row][col]);
            if (!mark) continue;
            // Without "in", a mark counts as an interactable.
            const auto group = groups.find((*mark)["in"].String("interactables"));
            if (group == groups.end()) (*mark)["in"].Fail("'in' is enemies or interactables");

            Vec2 position = CellCenter({static_cast<int>(row), static_cast<int>(col)}) * static_cast<float>(scale);
            // Added after scaling, so an offset is not multiplied by the scale.
            if (const Node& offset = (*mark)["offset"]) position += {offset.At(0).Float(), offset.At(1).Float()};
            const std::string base = (*mark)["base"].IsScalar() ? (*mark)["base"].String() : "Mark";
            Node object = *mark;
            // These keys only steer the placing and would otherwise end up in the object.
            for (const char* key : {"in", "on", "offset"}) object.Remove(key);
            object.Set("position", Node::List({position.x, position.y}));
            // The group's size so far keeps names apart: a base "Foo/Bar" placed third becomes
            // "Bar#2". A base without a slash is used whole, since rfind's npos plus 1 is 0.
            group->second.Set(Format("{}#{}", base.substr(base.rfind('/') + 1), group->second.Size()), object);
        }
    }
    return Node::Map({{"enemies", groups["enemies"]}, {"interactables", groups["interactables"]}});
}

// Objects listed by hand are merged after the placed marks. They can therefore address a mark by
// its made-up name, such as "Mark#0".
Node RoomSource::TemplateSource() const {
    const Node marks = PlacedMarks();
    const auto group = [&](const char* key) {
        return Node::Map({{"children", entry[key] ? marks[key].Merged(entry[key]) : marks[key]}});
    };
    Node source = Node::Map(
        {{"tag", "Room"},
         {"Room", RoomFields().PlaceAt(entry)},
         {"children", Node::Map({{"Enemies", group("enemies")}, {"Interactables", group("interactables")}})}});
    // "root" is merged last, over the complete tree, so it can reach the room's fields and
    // children too.
    return (entry["root"] ? source.Merged(entry["root"]) : source).PlaceAt(entry);
}

}  // namespace bake
