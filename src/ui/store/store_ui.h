#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "game/player_count.h"

class Layout;
class MainWindow;
class Player;
class Template;

// A shop screen that the players use in turn or side by side. Each shopper has the place of its player id.
class StoreUI : public Component {
public:
    // Shows the store and takes the shopper in.
    virtual void Load(Player* shopper);
    // Lets the shopper go back to idling; the store hides once nobody is left.
    virtual void Close(Player* shopper);
    // Pays from the gold that both players share, with the shop's sound either way.
    static bool TryPurchase(Player* shopper, int goldAmount);

    std::array<Ref<Player>, maxPlayerCount> shoppers;
};

// The arcana store: a window on each half of the screen, one for each player, in which arcana are browsed by
// element, their levels bought with gold and the owned ones put into slots.
class SkillStoreUI : public StoreUI {
public:
    static const Template* MainWindowTemplate();
    // Gives a window its half of the screen: 1 left, 2 right, 3 the middle; anything else collapses it.
    static void RepositionWindow(Layout& rectangle, int position);
    // How much larger than its half a window alone on a screen of that size is drawn: on one narrower than 4:3, as a
    // phone held upright, as large as fills its width, or its height if that comes first; otherwise as it is.
    static float LoneWindowScale(Vec2 screen);

    void Load(Player* player) override;
    void Update() override;

    // The window of player 1 or 2, if it has been made.
    Ref<MainWindow> WindowOf(int playerID) const { return playerID == 0 ? p1Window : p2Window; }

    Ref<MainWindow> p1Window, p2Window;
    Ref<Layout> p1RectTrans, p2RectTrans;

private:
    Ref<MainWindow> MakeWindow(int position, Ref<Layout>& rectangle);
    static bool Shown(const Ref<MainWindow>& window);
    void ScaleLoneWindow();

    Vec2 laidOutFor;  // the screen's size as the windows were last placed
};
