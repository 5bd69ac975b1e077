/*
 * Keeps a player's shield bar and icon pings at the player's hurt box, and creates the cast bar.
 * Awake finds the child parts by path, and Start takes the player and its health from
 * parentPlayer, which must be set by then. Each LateUpdate moves the HUD, refreshes the shield bar
 * and fades pings that lie over a boss. MiscPing and CooldownPing are called from elsewhere; they
 * swap the icon and play its animation.
 */
#include "player/player_hud.h"

#include "core/combat/health.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "fx/sprites/figure_ring.h"
#include "player/player.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/world_bars.h"

REGISTER_COMPONENT(PlayerHUD);

void PlayerHUD::Awake() {
    cdPingAnimator = Find<Animator>("CooldownPing");
    cooldownPingImage = Find<Image>("CooldownPing/Cooldown");
    miscPingAnimator = Find<Animator>("MiscPing");
    miscPingImage = Find<Image>("MiscPing/Misc");
    cdPingGroup = Find<GraphicGroup>("CooldownPing");
    miscPingGroup = Find<GraphicGroup>("MiscPing");
    respawnImage = Find("PlayerDeathMenu/RespawnImage");
    playerShieldBar = Find<Image>("PlayerShieldBar");
    playerShieldBarBG = Find<Image>("PlayerShieldBarBG");
    playerShieldBar->SetEnabled(false);
    playerShieldBarBG->SetEnabled(false);
}

void PlayerHUD::Start() {
    playerScript = parentPlayer->Get<Player>();
    playerHealth = playerScript->health;
    if (!castBar) CreateCastBar();
    ShowRespawnButton();
}

// The bar hangs beside the HUD, under the same parent, so it is given the player separately and
// ToggleBars has to switch it by itself.
void PlayerHUD::CreateCastBar() {
    castBar = Instantiate<CastBar>(CastBar::Template(), {.position = Position(), .parent = Object().Parent()});
    castBar->parentTrans = parentPlayer;
    castBar->SetBarDimensions(0.44f, 0.56f, 0.7f, 0.71f);
}

void PlayerHUD::ShowRespawnButton() {
    respawnImage->Get<Image>()->sprite = GameUI::GetInputSprite(playerScript->inputDevice.get(), "Confirm");
}

void PlayerHUD::LateUpdate() {
    // Empty until Start has run.
    if (!playerScript) return;
    SetPosition(playerScript->HurtBoxPosition());
    HandleShieldBar();
    FadeOverBosses();
}

void PlayerHUD::FadeOverBosses() {
    for (const auto& [group, icon] : {std::pair(cdPingGroup, cooldownPingImage), {miscPingGroup, miscPingImage}}) {
        if (!group || !icon) continue;
        // An icon with no opacity is not tested against bosses, and its group goes back to full
        // alpha.
        const bool overBoss =
            icon->color.a * icon->FadeAlpha() > 0 && FigureRing::BossOver(icon->GetLayout().WorldArea());
        group->alpha = overBoss ? pingOverBoss : 1;
    }
}

void PlayerHUD::HandleShieldBar() {
    // Less than one point counts as no shield: 0.4 hides both images, 1 shows them.
    const bool hasShield = playerHealth->CurrentShieldValue() >= 1;
    playerShieldBar->SetEnabled(hasShield);
    playerShieldBarBG->SetEnabled(hasShield);
    playerShieldBar->SetFillAmount(playerHealth->ShieldPercentage());
}

void PlayerHUD::MiscPing(std::string_view itemID) {
    miscPingImage->sprite = Sprite::Find(Format("Items/ItemIcons/{}", itemID));
    miscPingAnimator->Play("MiscPing", 0);
}

void PlayerHUD::CooldownPing(std::string_view skillID) {
    cooldownPingImage->sprite = Sprite::Find(Format("UI/Skills/{}", skillID));
    cdPingAnimator->Play("CooldownReady", 0);
}

void PlayerHUD::ToggleBars(bool enable) {
    if (castBar) castBar->Object().SetActive(enable);
}
