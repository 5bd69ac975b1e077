#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "ui/hud/hurt_bar.h"

class Enemy;
class Fields;
class GraphicGroup;
class Image;
class Layout;
class Template;

// The wide, named bar of a boss or mini-boss. The live list holds those on screen. Several stand one below the other
// at the top middle, a boss's first and the others in the order that they came, as many as leave room for the fight.
// A bar lets a foe that has one show through where it stands under it, as an elite that walks up to the top of the
// screen, and so does it for a player of this device whom the camera has not yet taken out from under it, as one who
// dashes up at an exit's guard; it stays out of sight behind the whole floor's map and the equipment menus, and goes
// once its foe has fallen and it has drained.
class EnemyHealthBar : public Component, public LiveList<EnemyHealthBar> {
public:
    static const ::Template* Template();
    // How far apart the rows of bars stand, and how many show at once; the others wait for a row.
    static constexpr float rowStep = 27;
    static constexpr int shownRows = 3;
    // How far below the first row's place the last shown one stands, in interface units, with the drop below the
    // players' panels where the bars make way for them.
    static float StackDepth();
    // How much of the bar shows while a foe stands under it, and how quickly it fades to that and comes back once the
    // foe has walked out from under it, in real seconds.
    static constexpr float throughAlpha = 0.2f, fadeSeconds = 0.08f, backSeconds = 0.25f, waitSeconds = 0.3f;
    // How long a fallen foe's bar takes to go once it has drained, in real seconds.
    static constexpr float goneSeconds = 0.25f;
    // Where the bars show now, in screen pixels, and whether that of a fallen foe is still to be seen.
    static std::vector<Rect> ShownAreas();
    static bool FallenShowing();

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }
    void Update() override;

    void Claim(Enemy* newEnemy);
    void Release();
    void SetName(std::string_view name) const;
    // How much of the bar shows, from 0 to 1.
    float Shown() const;
    // Appears, and fills from empty.
    void FadeIn();

private:
    static constexpr float fillInTime = 1;
    // How far a bar keeps from a panel, and how narrow it gets beside one before the name would not fit it, in
    // interface units.
    static constexpr float clearance = 4, narrowest = 100;

    // Narrows the bar where a player's panel beside it would otherwise cover its ends, as the second player's does
    // on a narrow screen; where the panels leave too little room between them for its name, as two players' do on a
    // phone held upright, every bar stands below them instead, at its full width.
    void FitBetweenStatusBars();
    // How far the bars drop below the panels, in interface units; 0 while the first row has room between them.
    static float DropBelowPanels();
    // Half the width that the panels level with a trough between those depths below the top of the screen leave it
    // at the middle, in interface units, at most half the bar's own; and the depth of the lowest such panel's foot.
    static float HalfBetweenPanels(float troughTop, float troughBottom, float* lowest = nullptr);
    // Puts the bar's parts in its row, below the panels where the bars drop.
    void Place() const;
    // Whether this bar stands above that one.
    bool ComesBefore(const EnemyHealthBar& other) const;
    // Moves the bar down to its row, or hides it while every row is taken.
    void TakeRow();
    // Where the bar's parts stand in its row, in screen pixels; nothing while it waits for a row.
    std::optional<Rect> RowArea() const;
    // Whether a foe with a bar, this one's or another's, or a player of this device is drawn under the bar where it
    // shows.
    bool FoeUnder() const;
    void LetFoesShowThrough();

    struct Part {
        Ref<Layout> layout;
        float width = 0;  // in the template; the bar is never wider than that
        Vec2 at;          // in the first row
    };

    Ref<Enemy> enemy;
    Ref<GraphicGroup> group;
    float sinceFoeUnder = waitSeconds;
    Ref<Image> HPBarFill, HPBarHurtFill, shieldBarFill;
    // How long hits run together in the pale bar, and how fast it drains, in health points a second.
    float healthUpdateDelayTime = 0.4f, hurtFillSpeed = 0;
    HurtBar hurtBar{healthUpdateDelayTime, hurtFillSpeed};
    float fillInTimer = 0;
    std::vector<Part> parts;
    float fullWidth = 0, shownWidth = 0;
    bool forBoss = false;
    int claimed = 0, row = 0;
    bool rowShown = true;
    float drop = 0;
    static inline int claims = 0;
    // The first row as the template lays it out, in interface units below the top of the screen: the top of its
    // highest part, the trough's span and its width.
    struct Row {
        float top, troughTop, troughBottom, width;
    };
    static inline Row firstRow{0, 0, 0, 0};
};
