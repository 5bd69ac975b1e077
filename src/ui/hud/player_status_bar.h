#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "ui/hud/hurt_bar.h"

class Image;
class ItemStatusBar;
class Player;
class Text;

// A player's portrait, health and overdrive meter, in a top corner. There are two, and one without a player hides.
class PlayerStatusBar : public Component {
public:
    // The share of health that counts as low, for relics too.
    static constexpr float healthBlinkThreshold = 0.3f;

    // Empty while the bars are not made yet.
    static Ref<PlayerStatusBar> ClaimPlayerStatusBar(Player* player);
    // The relic window of each player id, once its bar has been claimed.
    static std::array<Ref<ItemStatusBar>, 2>& ItemWindows();
    // None for an id whose bar was never claimed.
    static ItemStatusBar* ItemWindowOf(int playerID);

    void Awake() override;
    void Update() override;

    void Claim(Player* newPlayer);
    void Release();

private:
    void ClaimItemWindow();
    void OnPressed() const;
    void HandleHealth();
    void BlinkIfLow(float healthLeft);
    void HandleOverdrive();

    Ref<Player> player;
    Ref<Image> statusBarBG, playerPortrait, HPBarHurtFill, HPBarFill, overdriveBarFill;
    Ref<Text> HPText;
    Ref<ItemStatusBar> itemBar;
    HurtBar hurtBar{1.5f, 25};
    float blinkPhase = 0, pulsePhase = 0;
    bool healthLowAudioPlayed = false;
};
