/*
 * Small scene components that bind their fields by name for the scene data and act, if at all,
 * once as they start. HideHubNpc only binds its references and hides nothing itself.
 */
#include "game/scene_components.h"

#include "core/game_numbers.h"
#include "engine/platform/app_window.h"
#include "engine/platform/platform.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(SequelBanner);
REGISTER_COMPONENT(HideHubNpc);
REGISTER_COMPONENT(IOSRate);

void SequelBanner::Bind(Fields& f) {
    f("bgObject", bgObject);
    f.Method("OpenLink", this, &SequelBanner::OpenLink);
}

void SequelBanner::Awake() {
    // With no address the whole banner is switched off, its background included; otherwise the
    // background is switched on, so bgObject must be bound by then.
    GameNumbers::QuorvaneTwoURL.empty() ? Object().SetActive(false) : bgObject->SetActive(true);
}

void SequelBanner::OpenLink() { Platform::OpenUrl(GameNumbers::QuorvaneTwoURL); }

void HideHubNpc::Bind(Fields& f) {
    f("itemMerchant", itemMerchant)("skillMerchant", skillMerchant)("outfitMerchant", outfitMerchant);
    f("difficultyNpc", difficultyNpc)("bossRush", bossRush)("hubDifficultyNpcAlert", hubDifficultyNpcAlert);
}

void IOSRate::Start() { AppWindow::SetTargetFrameRate(60); }
