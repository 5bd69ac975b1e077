#pragma once

#include <utility>
#include <vector>

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "level/minimap/map_view.h"
#include "ui/hud/makes_way.h"

class Button;
class Fields;
class SceneObject;
class TileGrid;

// The map in the corner of the screen, shown on element floors. It cuts the floor into sections for the players to
// uncover, and counts how many they have.
class Minimap : public MapView {
public:
    // A generated floor, or a room that was built by itself before or after its padding.
    NESTED_ENUM(MinimapMode, STAGE_ARCHITECT, CRAFTED_ROOM, CRAFTED_ROOM_FINAL);

    // The side of a section, in cells.
    static constexpr int revealDistance = 4;
    static constexpr float minimapZVal = -40;

    static Ref<Minimap> Instance() { return instance; }
    // The explored share, from 0 to 1. In two-device play it is the host's.
    static float RevealedVal();
    // "42%".
    static std::string RevealedPercentage();
    // From the options' slider: 0 to 1.
    static void SetSizePercentage(float value);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string& scene) override;

    // Builds the sections of this grid, or of the floor's, under the level's meshes.
    void InitStageVars(std::shared_ptr<TileGrid> newTileGrid = {});
    void GenerateMinimapMeshes(const TileGrid& tileGrid);
    void Activate() { Show(true); }
    void Disable() { Show(false); }
    // As shares of the screen: where it stands unless the interface is in the way.
    void SetMinimapRect(Rect viewport);
    // How faint the player would have this floor's map, from 0 to 1, as the touch layout editor's slider sets it. It
    // holds as rooms are revealed and as the map makes way; a new floor's map shows whole.
    void SetFade(float chosen);
    float Fade() const { return fade; }
    // What a section of the map shows at: as far as the map makes way, and as faint as the player would have it.
    float SectionAlpha() const { return opacity * fade; }
    // Where it shows, in screen pixels, with its frame and caption; nothing while it is hidden. A map that gives way
    // to a teleporter or exit still stands there.
    std::optional<Rect> ShownArea() const;
    // How much of it shows, from 0 to 1. A teleporter or exit of the view that passes behind it, as one that the
    // players walk towards from beyond the screen's edge in its rows, where the pause button and the buttons below
    // leave it no way round, would be hidden as under a bar: the map makes way for it as a `MakesWay` does.
    float Opacity() const { return opacity; }

    static inline int sectionCount = 0, revealedSectionCount = 0;
    // What the sections of this floor's map cover, in world units; empty before a floor is mapped.
    static inline Rect mappedArea;
    // The viewport at the slider's end, and twice the slider's value.
    static inline Rect minimapOriginalRect;
    static inline float minimapSizePercentage = 1;

    MinimapMode mode = MinimapMode::STAGE_ARCHITECT;
    Ref<SceneObject> minimapTrans;  // Holds the sections.

private:
    std::span<const LabelFit> LabelFits() const override;
    void OnLevelGenerated();
    // Shows the map at `viewport`, as shares of the screen.
    void Place(Rect viewport);
    // Where it stands clear of the interface: below what hangs over it, as a second player's panel, and above what
    // stands below it, as the on-screen buttons, smaller where the room between is short; at its own place if it can.
    Rect ClearViewport() const;
    // Fades out, or back in, as the ways of the view pass behind it or clear of it.
    void MakeWayForWays();
    void ShowAt(float shown);
    void ShowSections() const;

    Rect placed;  // where it stands unless the interface is in the way, as shares of the screen

    static inline Ref<Minimap> instance;

    Ref<Button> buttonMapFull;

    float opacity = 1, fade = 1;
    MakesWay::Watch ways;  // for making way
    float clearAlpha = 1;  // of its camera's own background
    LayerMask seenLayers;  // its camera's own
};
