#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class BoxCollider;
class Collider;
class Fields;
class Routine;
class SceneObject;

// The hub's scripted parts. It opens the areas that the player's progress has earned and, on the first visit after the
// tutorial, lets the gate's knights introduce themselves when a player walks in.
class HubEventHandler : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    // A cursed relic was bought in the hub during this visit: the cursed stands stay closed.
    static inline bool cursePurchased = false;
    // Plays the introduction even when the player did not come from the tutorial's room.
    static inline bool playCutSceneOverride = false;

    // Element bosses beaten, over all saved runs.
    static int BossKills();

private:
    static constexpr std::array<std::string_view, 5> bossNameList = {"EarthBoss", "FireBoss", "IceBoss", "AirBoss",
                                                                     "LightningBoss"};

    void ShowClearedGameArea();
    void ShowBossRushArea();
    void DisableTrigger();
    void OnLevelLoad(const std::string& nextLevel, const std::string& previous);
    Routine Introduction();

    Ref<SceneObject> cursedMerchantArea, jewelerArea, bossRushArea, bossRushCrates;
    Vec3 emoteOffset{-38, 32.5f, 0};
    std::array<Vec3, 4> knightPositions{Vec3{34.5f, -25.25f, 0}, Vec3{41.5f, -25.25f, 0}, Vec3{27.5f, -8, 0},
                                        Vec3{48.5f, -8, 0}};
    std::vector<Ref<BoxCollider>> boxCollider2Ds;
    bool introductionStarted = false;
    bool hookedLevelLoad = false;
};

// Points a new player at the difficulty seller: a short word on the first visit, then an alert bubble over the seller
// every second until its dialog has been opened.
class HubDifficultyNpcAlert : public Component {
public:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Keeps the alert on even when the saved flags say it is no longer needed.
    static inline bool playCutDifficultyNpcAlert = false;
    // Forgotten with the run, as the hub's own flag is.
    static inline bool cursePurchased = false;

private:
    void Disable();
    void EmitAlert() const;
    Routine FirstVisitDialog();
    Routine WaitForSellerDialog();

    Vec3 emoteOffset{-38, 33, 0};
    Ref<BoxCollider> boxCollider2D;
    float delayTime = 0;
    float waited = 0;
};

// A hub trigger counts a player's feet only.
bool IsHubPlayerContact(const Collider& other);
