#pragma once

#include "engine/render/live_list.h"
#include "engine/scene/template.h"
#include "ui/hud/hurt_bar.h"

class Enemy;
class Image;
class Layout;

// The wide, named bar of a boss or mini-boss. The live list holds those on screen.
class EnemyHealthBar : public Component, public LiveList<EnemyHealthBar> {
public:
    static const ::Template* Template() { return ::Template::Find("UI/EnemyHealthBar"); }

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }
    void Update() override;

    void Claim(Enemy* newEnemy);
    void Release();
    void SetName(std::string_view name) const;
    // Appears, and fills from empty.
    void FadeIn();

private:
    static constexpr float fillInTime = 1;

    // Narrows the bar where a player's panel beside it would otherwise cover its ends, as the second player's does
    // on a narrow screen.
    void FitBetweenStatusBars();

    Ref<Enemy> enemy;
    Ref<Image> HPBarFill, HPBarHurtFill, shieldBarFill;
    // How long hits run together in the pale bar, and how fast it drains, in health points a second.
    float healthUpdateDelayTime = 0.4f, hurtFillSpeed = 0;
    HurtBar hurtBar{healthUpdateDelayTime, hurtFillSpeed};
    float fillInTimer = 0;
    // The bar's parts and their widths in the template; the bar is never wider than that.
    std::vector<std::pair<Ref<Layout>, float>> parts;
    float fullWidth = 0, shownWidth = 0;
};
