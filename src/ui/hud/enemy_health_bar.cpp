#include "ui/hud/enemy_health_bar.h"

#include "core/combat/health.h"
#include "enemies/enemy.h"
#include "engine/ui/ui.h"
#include "game/text/text_manager.h"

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
}
