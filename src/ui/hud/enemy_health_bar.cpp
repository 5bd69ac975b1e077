#include "ui/hud/enemy_health_bar.h"

#include "bosses/boss.h"
#include "core/combat/health.h"
#include "enemies/enemy.h"
#include "engine/ui/ui.h"
#include "game/game_controller.h"
#include "game/text/text_manager.h"
#include "ui/hud/player_status_bar.h"

REGISTER_COMPONENT(EnemyHealthBar);

void EnemyHealthBar::Bind(Fields& f) {
    f("healthUpdateDelayTime", healthUpdateDelayTime)("hurtFillSpeed", hurtFillSpeed);
}

void EnemyHealthBar::Awake() {
    hurtBar = HurtBar(healthUpdateDelayTime, hurtFillSpeed);
    HPBarFill = Find<Image>("HealthBarFill");
    HPBarHurtFill = Find<Image>("HealthBarHurtFill");
    shieldBarFill = Find<Image>("ShieldBarFill");
    TextManager::AddUIRef("", Find<Text>("EnemyName"));
    for (const Ref<SceneObject>& child : Object().Children()) {
        Layout& part = Layout::Of(*child);
        parts.push_back({&part, part.Size().x, part.At()});
        fullWidth = std::max(fullWidth, part.Size().x);
    }
    shownWidth = fullWidth;
}

void EnemyHealthBar::Claim(Enemy* newEnemy) {
    hurtBar.Reset();
    enemy = newEnemy;
    forBoss = dynamic_cast<Boss*>(newEnemy) != nullptr;
    fallenFill = -1;
    claimed = ++claims;
    Object().SetActive(true);
}

void EnemyHealthBar::Release() {
    enemy = nullptr;
    Object().SetActive(false);
}

void EnemyHealthBar::SetName(std::string_view name) const { Find<Text>("EnemyName")->SetText(name); }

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
    HPBarFill->SetFillAmount(fillInTimer > 0 ? 1 - fillInTimer / fillInTime : health.HealthPercentage());
    const float pale = hurtBar.Follow(health.healthStat.CurrentValue()) / health.healthStat.ModifiedValue();
    // Once the foe has fallen, what the last blows took drains at once, in real time, rather than at a blow's pace
    // under its parting words, where a beaten boss's bar read as if he had health left.
    constexpr float fallenDrainTime = 0.4f;
    fallenFill = health.healthStat.CurrentValue() > 0 ? -1
                 : fallenFill < 0                     ? pale
                                  : std::max(0.f, fallenFill - Time::UnscaledDelta() / fallenDrainTime);
    HPBarHurtFill->SetFillAmount(fallenFill < 0 ? pale : std::min(pale, fallenFill));
    shieldBarFill->SetFillAmount(health.ShieldPercentage());
    TakeRow();
    FitBetweenStatusBars();
}

bool EnemyHealthBar::ComesBefore(const EnemyHealthBar& other) const {
    return forBoss != other.forBoss ? forBoss : claimed < other.claimed;
}

float EnemyHealthBar::StackDepth() {
    int rows = 0;
    for (const EnemyHealthBar* bar : AllLive()) rows += bar->enemy ? 1 : 0;
    return static_cast<float>(std::clamp(rows, 1, shownRows) - 1) * rowStep;
}

void EnemyHealthBar::TakeRow() {
    int taken = 0;
    for (const EnemyHealthBar* other : AllLive()) taken += other != this && other->enemy && other->ComesBefore(*this);
    const bool shown = taken < shownRows;
    if (taken == row && shown == rowShown) return;
    row = taken;
    rowShown = shown;
    for (const Part& part : parts) {
        if (!part.layout) continue;
        part.layout->Object().SetActive(shown);
        part.layout->SetAt(part.at - Vec2(0, static_cast<float>(std::min(row, shownRows - 1)) * rowStep));
    }
}

void EnemyHealthBar::FitBetweenStatusBars() {
    constexpr float clearance = 4, narrowest = 80;
    const float scale = Canvas::ScreenScale();
    if (parts.empty() || !parts.front().layout) return;
    const Rect own = parts.front().layout->WorldArea();
    const float middle = own.Center().x;
    float half = fullWidth / 2;
    for (const Ref<PlayerStatusBar>& bar : GameController::playerStatusBars) {
        const Ref<SceneObject> panel = bar && bar->Object().IsActive() ? bar->Object().Find("HealthBar") : nullptr;
        if (!panel) continue;
        const Rect area = Layout::Of(*panel).WorldArea();
        const bool level = area.y < own.Max().y && own.y < area.Max().y;
        if (!level || area.Contains({middle, area.Center().y})) continue;
        const float apart = area.x > middle ? area.x - middle : middle - area.Max().x;
        half = std::min(half, apart / scale - clearance);
    }
    const float width = std::max(std::floor(half) * 2, narrowest);
    if (width == shownWidth) return;
    shownWidth = width;
    for (const Part& part : parts) {
        if (part.layout) part.layout->SetSize({part.width - (fullWidth - width), part.layout->Size().y});
    }
}
