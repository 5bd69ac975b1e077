#pragma once

#include "engine/render/live_list.h"
#include "engine/scene/template.h"
#include "ui/hud/hurt_bar.h"

class Enemy;
class Image;
class Layout;

// The wide, named bar of a boss or mini-boss. The live list holds those on screen. Several stand one below the other
// at the top middle, a boss's first and the others in the order that they came, as many as leave room for the fight.
class EnemyHealthBar : public Component, public LiveList<EnemyHealthBar> {
public:
    static const ::Template* Template() { return ::Template::Find("UI/EnemyHealthBar"); }
    // How far apart the rows of bars stand, and how many show at once; the others wait for a row.
    static constexpr float rowStep = 27;
    static constexpr int shownRows = 3;
    // How far below the first row the last shown one stands, in interface units.
    static float StackDepth();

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
    // Whether this bar stands above that one.
    bool ComesBefore(const EnemyHealthBar& other) const;
    // Moves the bar down to its row, or hides it while every row is taken.
    void TakeRow();

    struct Part {
        Ref<Layout> layout;
        float width = 0;  // in the template; the bar is never wider than that
        Vec2 at;          // in the first row
    };

    Ref<Enemy> enemy;
    Ref<Image> HPBarFill, HPBarHurtFill, shieldBarFill;
    // How long hits run together in the pale bar, and how fast it drains, in health points a second.
    float healthUpdateDelayTime = 0.4f, hurtFillSpeed = 0;
    HurtBar hurtBar{healthUpdateDelayTime, hurtFillSpeed};
    float fillInTimer = 0;
    float fallenFill = -1;  // the pale bar as it drains once the foe has fallen
    std::vector<Part> parts;
    float fullWidth = 0, shownWidth = 0;
    bool forBoss = false;
    int claimed = 0, row = 0;
    bool rowShown = true;
    static inline int claims = 0;
};
