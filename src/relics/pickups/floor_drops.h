#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "level/minimap/compass_indicator_type.h"
#include "relics/pickups/pickup_item.h"

class Collider;
class CompassIndicatorTrigger;
class Fields;
class Light;
class Player;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Template;

// What relics and arcana on the floor share: they glow, show on the map, cannot be taken for a moment, and fade towards
// the end of a lifetime. Those out of their pools are listed (`AllLive`), for the interface to make way for them.
class FloorDrop : public PickupItem, public LiveList<FloorDrop> {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    // Where its picture stands in the world, an arcana's card with its frame, in flight as on the floor; none before
    // it has one.
    std::optional<Rect> Drawn() const;
    // Each picture on the screen moves out from under the interface as this device's camera shows it, once the
    // frame's animation has placed it: by as little as clears the panels, the bar, the corner buttons and map and
    // the on-screen controls, up to half its own size either way, and back to its place once that is clear. One
    // hidden further than that stays, and the part over it makes way for it (`MakesWay`). Only its looks move: it is
    // taken where it lies, and nothing that both devices share reads where it is drawn.
    static void KeepPicturesClear();

    bool noPickUpMode = true;
    Ref<Light> itemLight;

protected:
    virtual bool IsOfUseTo(const Player&) const { return true; }
    void Present(const Sprite* icon, CompassIndicatorType markerType);

    float spawnEnableTime = 0.4f;
    float faintestAlpha = 0;

private:
    void FadeOut();
    // What the picture keeps clear of in this frame, as the camera shows it.
    struct Interface;
    // Its picture, and the mark above it, back at their places; and moved as far as keeps them clear in this frame.
    void PictureAtHome();
    void KeepPictureClear(const Interface& hud);

    Ref<SpriteRenderer> itemIcon;
    std::vector<Ref<SpriteRenderer>> pictures;  // the icon and what stands behind it
    Ref<CompassIndicatorTrigger> compassTrigger;
    int enableStopwatchID = noTimer;
    float itemLightInitIntensity = 0, spriteInitAlpha = 1;
    float fadeoutStartVal = 0;  // The seconds of life left at which it begins to fade.
    Ref<SceneObject> mark;      // what stands over the picture, as an arcana's star for one not yet held
    // How far the picture and the mark stand moved out from under the interface, in world units, and where the
    // picture was put so: the animation that bobs it writes its height afresh in each frame.
    Vec2 clearing, placed;
    bool wentBack = false;  // whether it went back under the interface for want of reach, and stands there still
};

// A relic on the floor.
class ItemDrop : public FloorDrop {
public:
    static const ::Template* Template();

    // Its prompt is only shown to a player standing on it, so it floats where that player's own would, over the head.
    ItemDrop() { overheadPromptHeight = 2.75f; }
    void Bind(Fields& f) override;
    void Awake() override;
    void Activate(bool disableActivationSFX = false) override;
    void OnInteract(Player* player) override;
    void OnNetInteract(Player* player) override;

    std::string itemID;

private:
    bool IsOfUseTo(const Player& player) const override;
};

// An arcana on the floor.
class SkillDrop : public FloorDrop {
public:
    SkillDrop();
    void Bind(Fields& f) override;
    void Awake() override;
    void Activate(bool disableActivationSFX = false) override;
    void Reset() override;
    void OnInteract(Player* player) override;
    void OnNetInteract(Player* player) override;

    // Takes the id and the variant from a spawn's `otherValue`.
    void SetFromMarkedID(std::string_view markedID);

    std::string skillID;
    bool isSignature = false, isEmpowered = false;
    bool lockedSkillSelected = false;  // It is new to the player, and wears a badge.
    Ref<SpriteRenderer> standardSR, empoweredSR, sigSR;

private:
    bool startActivated = false;
    Ref<SceneObject> newSkillIndicator;
};

// A spot in a room at which a relic lies from the start: the given one, or a drawn one.
class RelicDrop : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;

    std::string itemID;
    float cursedChance = 0.1f;

private:
    void LayDown() const;
};
