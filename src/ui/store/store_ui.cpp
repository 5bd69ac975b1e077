#include "ui/store/store_ui.h"

#include <algorithm>
#include <utility>

#include "core/assets/asset_lookup.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/wallet.h"
#include "ui/hud/play_interface.h"
#include "ui/store/main_window.h"

REGISTER_COMPONENT(StoreUI);
REGISTER_COMPONENT(SkillStoreUI);

// -- Any store

void StoreUI::Load(Player* shopper) {
    Object().SetActive(true);
    if (shopper && shopper->playerID >= 0 && shopper->playerID < std::ssize(shoppers))
        shoppers[static_cast<size_t>(shopper->playerID)] = shopper;
}

void StoreUI::Close(Player* shopper) {
    if (!shopper) return;
    if (shopper->fsm) shopper->fsm->ChangeState("Idle");
    for (Ref<Player>& place : shoppers)
        if (place == shopper) place = nullptr;
    if (std::ranges::none_of(shoppers, [](const Ref<Player>& place) { return static_cast<bool>(place); }))
        Object().SetActive(false);
}

bool StoreUI::TryPurchase(Player*, int goldAmount) {
    if (Player::goldWallet && Player::goldWallet->Withdraw(goldAmount)) {
        Sounds::PlayAudio("MenuBuy", 1.0f, true);
        return true;
    }
    Sounds::PlayAudio("MenuError", 1.0f, true);
    return false;
}

// -- The arcana store

const Template* SkillStoreUI::MainWindowTemplate() {
    static const Template* const window = AssetLookup::Get("UI/SkillStore/MainWindow");
    return window;
}

void SkillStoreUI::RepositionWindow(Layout& rectangle, int position) {
    // On a screen narrower than 4:3, as a phone held upright, a window is as tall as on a 4:3 screen as wide, hanging
    // from the top: down the whole screen, its three rows of arcana stretched into slips three times as tall as wide.
    const Vec2 screen = Screen::Size();
    const float foot = screen.y > 0 ? 1 - std::min(1.0f, screen.x * 0.75f / screen.y) : 0;
    Anchor anchor{{0, 0}, {0, 0}};
    if (position == 1) anchor = {{0, foot}, {0.5f, 1}};
    if (position == 2) anchor = {{0.5f, foot}, {1, 1}};
    if (position == 3) anchor = {{0.25f, foot}, {0.75f, 1}};
    rectangle.SetAnchor(anchor);
    // It grows from its top corner at the screen's edge, as a window alone on a narrow screen does.
    rectangle.SetPivot({position == 2 ? 1.0f : position == 3 ? 0.5f : 0.0f, 1});
    rectangle.SetOffsets(Vec2::Zero, Vec2::Zero);
}

float SkillStoreUI::LoneWindowScale(Vec2 screen) {
    // There its height is three quarters of the screen's width; it may grow until it fills the width or the height.
    const float tallest = screen.x > 0 ? screen.y / (screen.x * 0.75f) : 1;
    return std::clamp(tallest, 1.0f, 2.0f);
}

Ref<MainWindow> SkillStoreUI::MakeWindow(int position, Ref<Layout>& rectangle) {
    const Ref<SceneObject> made = Instantiate(MainWindowTemplate(), {.parent = &Object()});
    rectangle = &Layout::Of(*made);
    RepositionWindow(*rectangle, position);
    made->SetActive(false);
    return made->Get<MainWindow>();
}

void SkillStoreUI::Load(Player* player) {
    StoreUI::Load(player);
    // The windows take the place of the cooldown bar and the touch controls, as the other build screens do, and of a
    // player's panel that one reaches over.
    PlayInterface::Cover(*this, {.cornerButtons = false, .frame = &Object()});
    if (!p1Window) p1Window = MakeWindow(1, p1RectTrans);
    if (!p2Window) p2Window = MakeWindow(2, p2RectTrans);
    const bool first = !player || player->playerID == 0;
    const Ref<MainWindow> window = first ? p1Window : p2Window;
    window->Object().SetActive(true);
    window->currentPlayer = Roster::playerScripts[first ? 0 : 1];
    ScaleLoneWindow();
}

bool SkillStoreUI::Shown(const Ref<MainWindow>& window) { return window && window->Object().IsActiveSelf(); }

// One window alone takes the width of a narrow screen, where its half would hold it too small to read; two shoppers
// keep their halves.
void SkillStoreUI::ScaleLoneWindow() {
    const float scale = Shown(p1Window) != Shown(p2Window) ? LoneWindowScale(Screen::Size()) : 1;
    for (const Ref<MainWindow>& window : {p1Window, p2Window}) {
        if (!window) continue;
        const bool large = Shown(window) && scale > 1;
        window->Object().SetLocalScale(Vec3::One * (large ? scale : 1));
        // Beside so large a window the corner map would show a sliver of its frame.
        if (large) {
            PlayInterface::Cover(*window, PlayInterface::cornerMapOnly);
        } else {
            PlayInterface::Uncover(*window);
        }
    }
}

void SkillStoreUI::Update() {
    // A phone turned while the store is open.
    if (std::exchange(laidOutFor, Screen::Size()) != Screen::Size()) {
        if (p1RectTrans) RepositionWindow(*p1RectTrans, 1);
        if (p2RectTrans) RepositionWindow(*p2RectTrans, 2);
    }
    ScaleLoneWindow();
    if (Shown(p1Window) || Shown(p2Window)) return;
    PlayInterface::Uncover(*this);
    Object().SetActive(false);
}
