#pragma once

#include "engine/base/ref.h"
#include "relics/pickups/pickup_item.h"

class Collider;
class Fields;
class FollowTransform;
class Light;
class Player;
class Template;

// Heals. It waits, marked on the map, for a player who can use it.
class HealthPowerup : public PickupItem {
public:
    static const Template* EffectTemplate();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void Activate(bool disableActivationSFX = false) override;
    void Reset() override;
    void OnNetInteract(Player* player) override;

    void CreateMinimapIndicator();
    void DestroyMinimapIndicator();

private:
    Ref<FollowTransform> compassFollowTrans;
};

// Ends all cooldowns and fills the overdrive meter.
class ManaPowerup : public PickupItem {
public:
    static const Template* effectTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void OnTriggerStay(Collider& other) override;
    void OnNetInteract(Player* player) override;

    float overdriveRecoverAmount = 100;
};

// Brings the ghost of a fallen partner a step nearer to life. One that is left bursts.
class SoulPowerup : public PickupItem {
public:
    static const Template* SoulEffectTemplate() { return HealthPowerup::EffectTemplate(); }

    void Bind(Fields& f) override;
    void Awake() override;
    void OnTriggerStay(Collider& other) override;
    void Activate(bool disableActivationSFX = false) override;
    void Disable() override;
    // The ghost gets it, whichever player is named; one that comes before the ghost waits for it.
    void OnNetInteract(Player* player) override;

private:
    void Burst() const;

    Ref<Light> itemLight;
    float lightIntensityValue = 8;
    bool activated = false, pickedUp = false;
};
