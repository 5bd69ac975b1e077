#pragma once

#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/run/player_build.h"

class Button;
class Fields;
class Image;
class Player;
class Sprite;
class Text;

// The end of a run, lost or won. It builds itself up line by line, and then waits: Confirm leads home, or from the
// credits on to the epilogue, and Cancel to the title screen.
class DeathSummaryUI : public Component {
public:
    static constexpr float bgImageFadeInTime = 0.5f;
    static constexpr Color itemBGColor{0.17647f, 0.17647f, 0.17647f}, itemOutlineColor{0.3372f, 0.3372f, 0.3372f};
    static constexpr Color cursedItemBGColor{0.20784f, 0.1098f, 0.1098f};
    static constexpr Color cursedItemOutlineColor{0.38824f, 0.21961f, 0.21961f};

    static Ref<DeathSummaryUI> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void OnDisable() override;

    // A positive time replaces those of the background's fade and of the wait after it.
    void Activate(float fadeInOverride = -1);
    // Takes it away at once, without a choice.
    void Deactivate();
    bool IsShowing() const { return showing.IsRunning(); }
    // On the host, whether a player's choice of either device goes to both: only while it shows, and only the first,
    // so that a second, sent as the first went round, leads neither device elsewhere nor waits for the next summary.
    // Confirm or Cancel, and in the credits only Confirm.
    bool PassesChoice(int option);

    bool inCreditsScene = false;
    bool gameWon = false;

private:
    // The numbers cross the network.
    enum Option { None = 0, GoOn = 1, ToTitle = 2 };

    // One player's outfit, arcana and relics.
    struct PlayerBuildRefs {
        void Attach(DeathSummaryUI& summary, SceneObject& root);
        void LoadPlayer(Player* givenPlayer, bool win) const;
        void SetSkillIcon(size_t givenIndex, const PlayerBuild::Arcana& givenSkill) const;
        void SetVisible(bool givenStatus) const { objTrans->SetActive(givenStatus); }

        Ref<DeathSummaryUI> owner;
        Ref<SceneObject> objTrans;
        Ref<Image> outfitImage, outfitSparkle;
        std::array<Ref<Image>, 7> skillIcons, skillBGs;  // The six slots, then the reserve.
        std::array<Ref<Image>, 12> itemIcons, itemBGs;
    };

    Routine ShowDeathSummary(float fadeInOverride);
    Routine ShowRow(std::string name, std::string text);
    Routine ShowBreakdown();
    void ArrangeBuilds() const;
    void ShowConfirmPrompt();
    Option ReadLocalOption();
    Option ReadOption();
    void Leave(Option option);
    void Clear();
    void ResetStats();
    static void FadeInImage(Image& img, float fadeInTime);

    static inline Ref<DeathSummaryUI> instance;

    Ref<Image> bgImage, confirmButtonImage;
    OrderedMap<std::string, Ref<Text>> stats;  // A label's row is its parent.
    const Sprite *skillStandard = nullptr, *skillEmpowered = nullptr, *skillSig = nullptr;
    Ref<Button> btnClick;
    std::array<PlayerBuildRefs, 2> playerRefs;
    // How far the builds move to clear the breakdown, and to centre a single one.
    Vec2 breakdownShift, soloShift;
    bool ifClick = false, choicePassed = false;
    RoutineHandle showing;
};
