#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class CastBar;
class GraphicGroup;
class Health;
class Image;
class Player;
class SceneObject;

// What floats over a player: the cast bar, the shield bar, and the icons that pop up when cooldowns change. An icon
// that pops up over a boss, as one standing just behind the player, shows faint there, so that her face stays readable.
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

    // How much of an icon shows where it lies over a boss.
    static constexpr float pingOverBoss = 0.3f;

    Ref<SceneObject> parentPlayer;
    Ref<Player> playerScript;
    Ref<CastBar> castBar;

private:
    void CreateCastBar();
    void ShowRespawnButton();
    void HandleShieldBar();
    void FadeOverBosses();

    Ref<Health> playerHealth;
    Ref<Image> cooldownPingImage, miscPingImage;
    Ref<Animator> cdPingAnimator, miscPingAnimator;
    Ref<GraphicGroup> cdPingGroup, miscPingGroup;
    Ref<SceneObject> respawnImage;
    Ref<Image> playerShieldBar, playerShieldBarBG;
};
