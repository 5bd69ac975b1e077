/*
 * Draws the health of an enemy in a stack of bars at the top of the screen. Claim binds a bar to
 * an enemy, and Update fills it until the enemy or its health is gone, then releases it. No list
 * manages the stack: a bar finds its row by counting the live bars that come before it, then fits
 * its width between the player panels or drops below them. Last it sets its opacity, which also
 * decides whether the static queries report it to other code.
 */
#include "ui/hud/enemy_health_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bosses/boss.h"
#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/text/text_manager.h"
#include "level/minimap/minimap_fullscreen.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/hurt_bar.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/player_status_bar.h"

const ::Template* EnemyHealthBar::Template() { return ::Template::Find("UI/EnemyHealthBar"); }

REGISTER_COMPONENT(EnemyHealthBar);

void EnemyHealthBar::Bind(Fields& f) {
    f("healthUpdateDelayTime", healthUpdateDelayTime)("hurtFillSpeed", hurtFillSpeed);
}

void EnemyHealthBar::Awake() {
    hurtBar = HurtBar(healthUpdateDelayTime, hurtFillSpeed);
    // On the bar's own canvas, so that the camera and all else that keeps clear of the bar still find it where it
    // stands while it lets a foe show through.
    group = Object().GetOrAdd<GraphicGroup>();
    HPBarFill = Find<Image>("HealthBarFill");
    HPBarHurtFill = Find<Image>("HealthBarHurtFill");
    shieldBarFill = Find<Image>("ShieldBarFill");
    TextManager::AddUIRef("", Find<Text>("EnemyName"));
    // Starts the top at the largest float so that the first child's edge replaces it. These depths
    // are measured down from the top of the screen in canvas units, before any drop or row is
    // added.
    firstRow = {std::numeric_limits<float>::max(), 0, 0, 0};
    for (const Ref<SceneObject>& child : Object().Children()) {
        Layout& part = Layout::Of(*child);
        // The original width and position are kept, because Place and FitBetweenStatusBars work
        // from them and not from the current values; otherwise the shifts would add up.
        parts.push_back({&part, part.Size().x, part.At()});
        fullWidth = std::max(fullWidth, part.Size().x);
        firstRow.top = std::min(firstRow.top, -part.OffsetMax().y);
    }
    shownWidth = firstRow.width = fullWidth;
    if (parts.empty() || !parts.front().layout) return;
    // The first child serves as the trough, whose height is what gets compared with the player
    // panels.
    firstRow.troughTop = -parts.front().layout->OffsetMax().y;
    firstRow.troughBottom = -parts.front().layout->OffsetMin().y;
}

void EnemyHealthBar::Claim(Enemy* newEnemy) {
    hurtBar.Reset();
    enemy = newEnemy;
    forBoss = dynamic_cast<Boss*>(newEnemy) != nullptr;
    // Starts as if nothing had been under the bar for the full wait, so it doesn't dim before
    // FoeUnder finds something.
    sinceFoeUnder = waitSeconds;
    if (group) group->alpha = 1;
    // A rising number gives bars their order by time of claim, and a reused bar goes behind the
    // older ones.
    claimed = ++claims;
    Object().SetActive(true);
}

void EnemyHealthBar::Release() {
    enemy = nullptr;
    Object().SetActive(false);
}

void EnemyHealthBar::SetName(std::string_view name) const { Find<Text>("EnemyName")->SetText(name); }

float EnemyHealthBar::Shown() const { return group ? group->alpha : 1; }

void EnemyHealthBar::FadeIn() {
    Object().SetActive(true);
    for (const Ref<Graphic>& graphic : GetAllInChildren<Graphic>()) {
        graphic->SetFadeAlpha(0.01f);
        graphic->CrossFadeAlpha(1, 0.25f);
    }
    fillInTimer = fillInTime;
}

void EnemyHealthBar::Update() {
    if (!enemy || !enemy->health) return Release();
    const Health& health = *enemy->health;
    fillInTimer -= Time::Delta();
    // During the fill-in the bar sweeps from empty to full whatever the real health is: with a
    // quarter of the time left it stands at 0.75. Afterwards it shows the true share.
    HPBarFill->SetFillAmount(fillInTimer > 0 ? 1 - fillInTimer / fillInTime : health.HealthPercentage());
    // Once the foe has fallen, what the last blows took drains at once, rather than under its parting words.
    HPBarHurtFill->SetFillAmount(hurtBar.Share(health.healthStat.CurrentValue(), health.healthStat.ModifiedValue()));
    shieldBarFill->SetFillAmount(health.ShieldPercentage());
    // The order matters: the fit depends on the row, and the test for foes underneath needs the
    // bar in its final place for this frame.
    TakeRow();
    FitBetweenStatusBars();
    LetFoesShowThrough();
}

// The joined screen area of the active parts, or nothing when the bar is hidden or has no active
// part.
std::optional<Rect> EnemyHealthBar::RowArea() const {
    if (!rowShown || !Object().IsActive()) return {};
    std::optional<Rect> shown;
    for (const Part& part : parts) {
        if (!part.layout || !part.layout->Object().IsActive()) continue;
        const Rect area = part.layout->WorldArea();
        shown = shown ? shown->Joined(area) : area;
    }
    return shown;
}

std::vector<Rect> EnemyHealthBar::ShownAreas() {
    std::vector<Rect> areas;
    for (const EnemyHealthBar* bar : AllLive()) {
        // A bar that has faded out completely no longer claims any space.
        if (!bar->enemy || bar->Shown() <= 0) continue;
        if (const std::optional<Rect> area = bar->RowArea()) areas.push_back(*area);
    }
    return areas;
}

bool EnemyHealthBar::FallenShowing() {
    return std::ranges::any_of(AllLive(), [](const EnemyHealthBar* bar) {
        return bar->enemy && bar->hurtBar.Fallen() && bar->Shown() > 0 && bar->RowArea();
    });
}

bool EnemyHealthBar::FoeUnder() const {
    const Ref<Camera> camera = Camera::Main();
    const std::optional<Rect> shown = RowArea();
    if (!camera || !shown) return false;
    if (ClearOfHud::PlayerUnder(*shown)) return true;
    // Looks at the enemies of all live bars, not just this one's own, since any of them can walk
    // behind this row.
    return std::ranges::any_of(AllLive(), [&](const EnemyHealthBar* bar) {
        const Enemy* foe = bar->enemy.Get();
        if (!foe || !foe->spriteRenderer || !foe->spriteRenderer->Object().IsActive()) return false;
        const Rect bounds = foe->spriteRenderer->Bounds();
        return Rect::FromCorners(camera->WorldToScreen(bounds.Min()), camera->WorldToScreen(bounds.Max()))
            .Overlaps(*shown);
    });
}

void EnemyHealthBar::LetFoesShowThrough() {
    // The whole floor's map and the equipment menus lie over the top of the screen where the bars stand.
    const Ref<MinimapFullscreen> map = MinimapFullscreen::Instance();
    const Ref<LowerHUD> gear = GameUI::P1Hud;
    if ((map && map->IsActive()) || (gear && (gear->equipMenuActive || gear->TouchMesOpen()))) {
        // Hidden at once, without a fade. After the menu closes, the code below raises the opacity
        // again from zero, or straight to throughAlpha if a foe was under the bar within the wait.
        group->alpha = 0;
        return;
    }
    // Unscaled time keeps the fades at the same speed when the game is slowed or paused.
    const float dt = Time::UnscaledDelta();
    // Once the foe has fallen and what the last blows took has drained, there is nothing left to read.
    if (hurtBar.Drained()) {
        group->alpha = std::max(0.f, group->alpha - dt / goneSeconds);
        return;
    }
    // The bar brightens only after waitSeconds with nothing beneath it, so a foe crossing its edge
    // doesn't make it flicker.
    sinceFoeUnder = FoeUnder() ? 0 : sinceFoeUnder + dt;
    if (sinceFoeUnder < waitSeconds) {
        // Dimming from 1 to throughAlpha takes exactly fadeSeconds. The way back is scaled to the
        // full range instead: from a throughAlpha of 0.25, say, it takes three quarters of
        // backSeconds.
        group->alpha = std::max(throughAlpha, group->alpha - dt * (1 - throughAlpha) / fadeSeconds);
    } else {
        group->alpha = std::min(1.f, group->alpha + dt / backSeconds);
    }
}

bool EnemyHealthBar::ComesBefore(const EnemyHealthBar& other) const {
    // Bosses come first, then the earlier claim.
    return forBoss != other.forBoss ? forBoss : claimed < other.claimed;
}

float EnemyHealthBar::StackDepth() {
    int rows = 0;
    for (const EnemyHealthBar* bar : AllLive()) rows += bar->enemy ? 1 : 0;
    if (rows == 0) return 0;
    // The offset of the lowest visible row from the undropped first one; with a single bar that is
    // just the drop.
    return static_cast<float>(std::min(rows, shownRows) - 1) * rowStep + DropBelowPanels();
}

void EnemyHealthBar::TakeRow() {
    int taken = 0;
    // Bars without an enemy don't count, so the rows below close up by themselves after a release.
    for (const EnemyHealthBar* other : AllLive()) taken += other != this && other->enemy && other->ComesBefore(*this);
    const bool shown = taken < shownRows;
    if (taken == row && shown == rowShown) return;
    row = taken;
    rowShown = shown;
    Place();
}

void EnemyHealthBar::Place() const {
    // A bar beyond the last visible row waits at that row's place. Only its parts are switched
    // off, so its own Update goes on and can take a row when one comes free.
    const float down = static_cast<float>(std::min(row, shownRows - 1)) * rowStep + drop;
    for (const Part& part : parts) {
        if (!part.layout) continue;
        part.layout->Object().SetActive(rowShown);
        part.layout->SetAt(part.at - Vec2(0, down));
    }
}

// Half the width that fits around the middle of the screen at this depth, in canvas units. The
// result can fall below zero, so callers apply their own minimum. `lowest`, if given, collects the
// bottom edge of the deepest panel that was in the way.
float EnemyHealthBar::HalfBetweenPanels(float troughTop, float troughBottom, float* lowest) {
    const float scale = Canvas::ScreenScale();
    const Vec2 screen = Screen::Size();
    const float middle = screen.x / 2;
    float half = firstRow.width / 2;
    if (scale <= 0) return half;
    for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
        const Ref<SceneObject> panel = bar && bar->Object().IsActive() ? bar->Object().Find("HealthBar") : nullptr;
        if (!panel) continue;
        const Rect area = Layout::Of(*panel).WorldArea();
        const float top = (screen.y - area.Max().y) / scale, bottom = (screen.y - area.y) / scale;
        const bool level = top < troughBottom && troughTop < bottom;
        // A panel across the middle is passed over, because no narrower bar could avoid it.
        if (!level || area.Contains({middle, area.Center().y})) continue;
        const float apart = area.x > middle ? area.x - middle : middle - area.Max().x;
        // On a screen 1920 wide at scale 2, a left panel ending at 600 leaves 360 pixels, or 180
        // units, less the clearance.
        half = std::min(half, apart / scale - clearance);
        if (lowest) *lowest = std::max(*lowest, bottom);
    }
    return half;
}

float EnemyHealthBar::DropBelowPanels() {
    if (firstRow.width <= 0) return 0;
    float lowest = 0;
    // Measured at the undropped first row, so that dropping the bar can't change the answer and
    // make it jump back and forth.
    const float half = HalfBetweenPanels(firstRow.troughTop, firstRow.troughBottom, &lowest);
    if (std::floor(half) * 2 >= narrowest) return 0;
    // With a panel ending at 90, a clearance of 6 and a first row at 20, say, the drop is 76.
    return std::max(0.f, lowest + clearance - firstRow.top);
}

void EnemyHealthBar::FitBetweenStatusBars() {
    if (parts.empty() || !parts.front().layout) return;
    const float newDrop = DropBelowPanels();
    if (newDrop != drop) {
        drop = newDrop;
        Place();
    }
    // Below the panels the bar has the whole width of the screen's middle; beside them, what they leave of it.
    const float down = static_cast<float>(std::min(row, shownRows - 1)) * rowStep;
    const float half =
        drop > 0 ? fullWidth / 2 : HalfBetweenPanels(firstRow.troughTop + down, firstRow.troughBottom + down);
    // Rounding down the half keeps the width a whole, even number: 75.6 gives 150.
    const float width = std::max(std::floor(half) * 2, narrowest);
    if (width == shownWidth) return;
    shownWidth = width;
    for (const Part& part : parts) {
        // The parts lose the same amount, not the same share, which keeps their margins: if 200
        // shrinks to 160, a part 180 wide becomes 140.
        if (part.layout) part.layout->SetSize({part.width - (fullWidth - width), part.layout->Size().y});
    }
}
