#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Collider;
class Fields;
class Player;
class StoreUI;

// The keeper of a store screen. A player who stands at it sees the prompt, and holding Interact while standing or
// running opens the store for that player, who waits in "Paused" until the store lets it go. The screen is made from
// the interface template of the store's name when the scene has none yet.
class StoreNPC : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    std::vector<Ref<Player>> shoppers;  // in the order they came
    std::string storeName = "SkillStoreUI";
    Ref<StoreUI> storeUI;

private:
    // The player whose hurt box this is.
    static Player* ShopperOf(Collider& other);
};

// Marks the arcana store's keeper, the jester who runs it; it does nothing of its own.
class SkillJester : public Component {};
