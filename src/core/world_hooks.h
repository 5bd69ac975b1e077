#pragma once

#include <vector>

#include "core/element_type.h"
#include "core/entity/target_info.h"
#include "core/util/shared.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"

class Body;
class Component;
class Entity;
class IState;
class Inventory;
class NodeMap;
class SceneObject;
class TileGrid;
template <class T>
class Ref;

// The game's world as the foundation's actors meet it: the lists that their searches walk, the camera, the floor and
// its paths, and a component to run routines that outlive a scene. The game sets these as it loads
// (game/foundation_hooks.cpp); an empty hook leaves its part out, as in a test of the foundation alone.
struct WorldHooks {
    // The scene's allies and enemies, as searches for targets walk them.
    static inline ObjectList* (*allies)() = nullptr;
    static inline ObjectList* (*enemies)() = nullptr;
    // Puts an object among the enemies, with what every enemy is given there.
    static inline void (*addEnemy)(SceneObject& object) = nullptr;
    // The camera's object.
    static inline SceneObject* (*camera)() = nullptr;
    // A component that lives as long as the game, to run routines on.
    static inline Component* (*routineHost)() = nullptr;
    // The way through the floor's path-finding map, or none.
    static inline std::vector<Vec2> (*planPath)(NodeMap& map, Vec2 start, Vec2 end, LayerMask layers) = nullptr;

    // Whether a gravity well pulls on that body.
    static inline bool (*canBePulled)(const Body& body) = nullptr;

    // The level of a player's arcana that the state is, or -1 for any other state.
    static inline int (*skillLevel)(const IState& state) = nullptr;
    // A short sign on a player's display, such as the hourglass of cooldowns cut short.
    static inline void (*pingHud)(Entity& player, std::string_view sign) = nullptr;
    // A player's bar of time left to walk on air over pits; and its end.
    static inline void (*showAirWalk)(Entity& player, int timerID) = nullptr;
    static inline void (*endAirWalk)(Entity& player) = nullptr;
    // The puff of a step on air, at a tile.
    static inline void (*showAirStep)(Vec2 tile) = nullptr;

    // -- The other device

    // An enemy's state was entered, in two-device play; and, on the host, begun, for its copy on the guest's device.
    static inline void (*stateEntered)(Component& owner) = nullptr;
    static inline void (*stateStarted)(Component& owner, std::string_view state) = nullptr;

    // A player's safe ground before a fall, which the host keeps for both; and a device's own player falling.
    static inline void (*recordSafeGround)(int playerID, Vec2 position) = nullptr;
    static inline void (*sendFall)(int playerID) = nullptr;

    // -- The floor

    // The element of the floor that is played.
    static inline ElementType (*floorElement)() = nullptr;
    // Sets the generated floor or, in a hand-made scene, its first room, and its tile grid (none if it has no room).
    static inline void (*findFloor)(Ref<SceneObject>& container, Shared<TileGrid>& grid) = nullptr;
    // Whether that cell of a tile grid is a pit.
    static inline bool (*isPit)(const TileGrid& grid, int row, int col) = nullptr;
    // Whether the point lies beyond the generated floor's edge, on no floor, pit or wall of it: what stands there falls
    // as into a pit. False off a generated floor.
    static inline bool (*beyondFloor)(Vec2 point) = nullptr;
    // Has the entity told each time a floor has been built.
    static inline void (*followFloors)(Entity& entity) = nullptr;
    // An entity's own inventory of relics.
    static inline Shared<Inventory> (*makeInventory)(Entity& owner) = nullptr;
};
