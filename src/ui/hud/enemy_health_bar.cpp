#include "ui/hud/enemy_health_bar.h"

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
        parts.emplace_back(&part, part.Size().x);
        fullWidth = std::max(fullWidth, part.Size().x);
    }
    shownWidth = fullWidth;
}

void EnemyHealthBar::Claim(Enemy* newEnemy) {
    hurtBar.Reset();
    enemy = newEnemy;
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
    HPBarHurtFill->SetFillAmount(hurtBar.Follow(health.healthStat.CurrentValue()) / health.healthStat.ModifiedValue());
    shieldBarFill->SetFillAmount(health.ShieldPercentage());
    FitBetweenStatusBars();
}

void EnemyHealthBar::FitBetweenStatusBars() {
    constexpr float clearance = 4, narrowest = 80;
    const float scale = Canvas::ScreenScale();
    if (parts.empty() || !parts.front().first) return;
    const Rect own = parts.front().first->WorldArea();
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
    for (const auto& [part, templateWidth] : parts) {
        if (part) part->SetSize({templateWidth - (fullWidth - width), part->Size().y});
    }
}
