#pragma once

#include "engine/scene/component.h"

class Animator;
class CastBar;
class Health;
class Image;
class Player;

// What floats over a player: the cast bar, the shield bar, and the icons that pop up when cooldowns change.
class PlayerHUD : public Component {
public:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // A relic's icon; "HourglassUI" tells that cooldowns were shortened.
    void MiscPing(std::string_view itemID);
    // An arcana is ready again.
    void CooldownPing(std::string_view skillID);
    void ToggleBars(bool enable);

    Ref<SceneObject> parentPlayer;
    Ref<Player> playerScript;
    Ref<CastBar> castBar;

private:
    void CreateCastBar();
    void ShowRespawnButton();
    void HandleShieldBar();

    Ref<Health> playerHealth;
    Ref<Image> cooldownPingImage, miscPingImage;
    Ref<Animator> cdPingAnimator, miscPingAnimator;
    Ref<SceneObject> respawnImage;
    Ref<Image> playerShieldBar, playerShieldBarBG;
};
