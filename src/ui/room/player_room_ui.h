#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class LoadoutUI;
class Player;
class RelicChestTouchUI;
class RelicChestUI;
class SceneObject;
class SpellBookTouchUI;
class SpellBookUI;
class Template;
class WardrobeTouchUI;
class WardrobeUI;

// Holds the player room's screens, one of each for both players, opens the right one for the device in use when a
// character asks, and tells the characters which is open. Every screen closes itself.
class PlayerRoomUI : public Component {
public:
    static const ::Template* Template();

    // Makes one when the scene has none.
    static Ref<PlayerRoomUI> CurrentUI();
    static bool CurrentUIExists() { return currentUI; }

    void Awake() override;
    void Initialize();

    // (x, y) is where the asker stands; the screens close when the player walks away from it.
    void OpenSpellBook(Player* player, float x, float y);
    void OpenWardrobe(Player* player, float x, float y);
    void OpenRelicChest(Player* player, float x, float y);
    void OpenLoadout(Player* player, float x, float y);

    // One screen serves both players, so the player asked about does not matter.
    bool AnyUIOpen() const;
    bool SpellBookIsOpen() const;
    bool WardrobeIsOpen() const;
    bool RelicChestIsOpen() const;
    bool LoadoutIsOpen() const;
    bool IsUsingSpellBook(const Player*) const { return SpellBookIsOpen(); }
    bool IsUsingWardrobe(const Player*) const { return WardrobeIsOpen(); }
    bool IsUsingRelicChest(const Player*) const { return RelicChestIsOpen(); }
    bool IsUsingLoadout(const Player*) const { return LoadoutIsOpen(); }
    bool SpellBookElementChosen() const;

    Ref<SceneObject> wardrobeObjs, relicChestObjs;
    Ref<WardrobeUI> wardrobes;
    Ref<WardrobeTouchUI> wardrobeTouch;
    Ref<RelicChestUI> relicChests;
    Ref<RelicChestTouchUI> relicChestTouch;
    Ref<SceneObject> spellBookObjs, loadoutObjs;
    Ref<SpellBookUI> spellBook;
    Ref<SpellBookTouchUI> spellBookTouch;
    Ref<LoadoutUI> loadouts;

private:
    static bool Touch();
    static bool Pause(Player* player);

    static inline Ref<PlayerRoomUI> currentUI;
};
