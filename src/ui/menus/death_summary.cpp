/*
 * Shows the end-of-run screen as one coroutine. Activate starts ShowDeathSummary, which fades in
 * the background, reveals the rows one after another, loads the players' builds, and then polls
 * ReadOption once a frame until there is a choice for Leave to carry out. With two devices, a
 * local choice is sent off, and the routine acts on the number that comes back through the server
 * object. Awake, Deactivate and Leave share Clear, which puts the screen back to its hidden, empty
 * state; the breakdown relies on this, since it appends to whatever its labels hold.
 */
#include "ui/menus/death_summary.h"

#include "core/globals.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/menu_tools.h"

NET_SENDS(TransportObject, SetDeathNext, (int option));

REGISTER_COMPONENT(DeathSummaryUI);
START_UP_OBJECT(Core, 80, "DeathSummary", "Assets/Templates/UI/DeathSummary.template");

namespace {

constexpr float displayDelay = 0.1f, shortDelay = 0.07f;

// How far the run got, as the wardens beaten out of all there are: each tier ends in one, and the last warden
// follows the tiers. Past the first loop the count alone.
std::string StageReached() {
    // Finished loops count with their full number of tiers. With maxBaseTierCount 3, tierCount 2
    // and loopCount 1 this gives 2 + 3 = 5, or 6 once the last boss is beaten.
    const int beaten = RunCounters::tierCount + RunCounters::maxBaseTierCount * RunCounters::loopCount +
                       (RunData::lastBossDefeated ? 1 : 0);
    // The + 1 is the last warden, who is not among the tiers: with tierCount 2 and MaxTierCount()
    // 3, the first loop reads "2 / 4".
    const std::string count = RunCounters::loopCount == 0 ? Format("{} / {}", beaten, RunCounters::MaxTierCount() + 1)
                                                          : std::to_string(beaten);
    // The marks stack in front of the count, star first: a beaten super boss at a starting
    // difficulty of 1 gives "★ + 5".
    return Format("{}{}{}", RunData::superBossDefeated ? "★ " : "", RunCounters::startingDifficulty >= 1 ? "+ " : "",
                  count);
}

// Both players leave home again with the first four arcana that they ended with.
void HandBuildsToNetwork() {
    constexpr size_t startingSlots = 4;
    for (Player* player : Roster::LivePlayers()) {
        const PlayerBuild build = PlayerBuild::Of(*player);
        for (size_t slot = 0; slot < startingSlots; ++slot) {
            // An empty slot leaves the skill that playerData already had there, so a player who
            // ended with two arcana keeps the old entries in the other slots.
            if (!build.slots[slot].id.empty()) player->playerData->skills[slot] = build.slots[slot].id;
        }
        // The device gets a PlayerData object of its own, copied after the slots above are written
        // so that it includes them. A player without a network object is passed over.
        if (const auto device = BattleServerManager::ObjectOf(player->playerID))
            device->selfPlayerData = std::make_shared<PlayerData>(*player->playerData);
    }
}

}  // namespace

void DeathSummaryUI::Bind(Fields& f) {
    f("skillStandard", skillStandard)("skillEmpowered", skillEmpowered)("skillSig", skillSig);
    f("btnClick", btnClick)("breakdownShift", breakdownShift)("soloShift", soloShift);
}

void DeathSummaryUI::Awake() {
    instance = this;
    bgImage = Find<Image>("BackgroundImage");
    confirmButtonImage = Find<Image>("ButtonPrompts/Confirm/Image");
    constexpr std::pair<const char*, const char*> labels[] = {{"title", "RunStats/Title/Title"},
                                                              {"stage", "RunStats/Stage/Value"},
                                                              {"plat", "RunStats/Plat/Value"},
                                                              {"time", "RunStats/Time/Value"},
                                                              {"breakTitle", "RunStats/Breakdown/Title"},
                                                              {"breakValue", "RunStats/Breakdown/Value"},
                                                              {"confirm", "ButtonPrompts/Confirm/Text"}};
    for (const auto& [name, path] : labels) stats[name] = Menus::ValueLabel(Object(), path);
    // Panels are numbered from 0 in the same order as Roster::playerScripts, because
    // ShowDeathSummary pairs the two by index.
    for (int index = 0; PlayerBuildRefs & refs : playerRefs)
        refs.Attach(*this, *Find(Format("PlayerBuild/Player{}", index++)));
    // The click just sets a flag, which stays up until ReadLocalOption takes it.
    btnClick->onClick.Add(this, [this] { ifClick = true; });
    // Clear touches the background, the button, the labels and both panels, so it has to come
    // after they are all found.
    Clear();
}

void DeathSummaryUI::OnDisable() {
    if (btnClick) btnClick->Object().SetActive(false);
}

void DeathSummaryUI::Activate(float fadeInOverride) {
    if (IsShowing()) return;
    // Set anew for each showing, because ResetStats puts it back to false whenever the screen is
    // cleared.
    inCreditsScene = Scenes::Active() == "Credits";
    choicePassed = false;
    if (BattleServerManager::IsNetworked()) HandBuildsToNetwork();
    Menus::ShowOptionsButton(false);
    // On a touch screen the stick and the skill buttons would show through its backdrop, as if there were still a
    // fight.
    PlayInterface::Cover(*this, {.lowerHud = false, .cornerButtons = false});
    // IsShowing reads this handle, so the screen counts as showing from here until the routine
    // ends or Deactivate stops it.
    showing = StartRoutine(ShowDeathSummary(fadeInOverride));
}

void DeathSummaryUI::Deactivate() {
    showing.Stop();
    Clear();
}

Routine DeathSummaryUI::ShowDeathSummary(float fadeInOverride) {
    constexpr float pauseAfterFade = 0.5f;
    // One surviving player is enough for a victory.
    gameWon = !Roster::AllPlayersDead();
    FadeInImage(*bgImage, fadeInOverride > 0 ? fadeInOverride : bgImageFadeInTime);
    // The pause belongs to the default alone: without an override the wait is 0.5 + 0.5 = 1
    // second, while an override of 2 fades for 2 seconds and waits just those 2. Zero counts as no
    // override.
    co_await Seconds(fadeInOverride > 0 ? fadeInOverride : bgImageFadeInTime + pauseAfterFade);

    co_await ShowRow("title", TextManager::GetUIText(gameWon ? "bossRoom-victory" : "deathSummary-title"));
    co_await ShowRow("stage", StageReached());
    co_await ShowRow("plat", std::to_string(RunCounters::totalPlat));
    co_await ShowRow("time", TextManager::LocalNumber(Globals::TimeToString(RunCounters::totalTime)));
    if (RunCounters::IsBossRush()) co_await ShowBreakdown();

    // The panels are moved while still hidden, so that they appear in their final place.
    ArrangeBuilds();
    for (size_t id = 0; id < playerRefs.size(); ++id) {
        // An absent player leaves the panel hidden, though the short delay after it still passes.
        playerRefs[id].LoadPlayer(Roster::playerScripts[id], gameWon);
        co_await Seconds(displayDelay);
    }
    ShowConfirmPrompt();
    co_await ShowRow("confirm", TextManager::GetUIText("deathSummary-confirm"));
    if (!inCreditsScene) co_await Seconds(displayDelay);

    Option option = None;
    // A click made since ShowConfirmPrompt is still held in ifClick and counts on the first pass.
    // The choice is read before the prompt is refreshed, so the loop ends without waiting another
    // frame.
    while ((option = ReadOption()) == None) {
        // A player who takes up another device reads its button, or none on a touch screen.
        confirmButtonImage->sprite = Menus::ButtonSprite("Confirm");
        confirmButtonImage->Object().SetActive(Menus::IsController());
        co_await NextFrame();
    }
    Leave(option);
}

// The strings are taken by value because a coroutine keeps its own copies of such parameters,
// whereas references could dangle once it is suspended.
Routine DeathSummaryUI::ShowRow(std::string name, std::string text) {
    stats[name]->SetText(text);
    stats[name]->Object().Parent()->SetActive(true);
    co_await Seconds(displayDelay);
}

Routine DeathSummaryUI::ShowBreakdown() {
    const Ref<Text> names = stats["breakTitle"], times = stats["breakValue"];
    // Both breakdown labels sit under the same parent, so activating it through one of them shows
    // both columns.
    names->Object().Parent()->SetActive(true);
    co_await Seconds(shortDelay);
    // The size is read again on every pass, and the reference to the entry is not used after the
    // wait, so the list may change while the routine is suspended.
    for (size_t i = 0; i < RunData::timestampList.size(); ++i) {
        const RunData::TimeStamp& stamp = RunData::timestampList[i];
        // Each pass rewrites the text with one more line, numbered from 1, and adds exactly one
        // line to the times as well, which keeps the two columns level.
        names->SetText(Format("{}{}. {}\n", names->GetText(), i + 1, stamp.stageName));
        times->SetText(Format("{}{}\n", times->GetText(), TextManager::LocalNumber(stamp.totalTime)));
        co_await Seconds(shortDelay);
    }
}

void DeathSummaryUI::ArrangeBuilds() const {
    const Vec2 aside = RunCounters::IsBossRush() ? breakdownShift : Vec2::Zero;
    // The two shifts add up: a single player in a boss rush gets breakdownShift + soloShift, and
    // two players outside one stay at zero.
    Layout::Of(*Find("PlayerBuild")).SetAt(aside + (Roster::playerScripts[1] ? Vec2::Zero : soloShift));
}

void DeathSummaryUI::ShowConfirmPrompt() {
    constexpr float fadeTime = 0.5f;
    confirmButtonImage->sprite = Menus::ButtonSprite("Confirm");
    // The icon shares its parent with the confirm text. Clear deactivated that parent, and
    // ShowRow("confirm") activates it right after this.
    FadeInImage(*confirmButtonImage, fadeTime);
    confirmButtonImage->Object().SetActive(Menus::IsController());
    btnClick->Object().SetActive(true);
}

DeathSummaryUI::Option DeathSummaryUI::ReadLocalOption() {
    // Reading the click also clears it, so that one click gives one choice.
    if (std::exchange(ifClick, false)) return GoOn;
    for (const Player* player : Roster::LivePlayers()) {
        if (!player->inputDevice) continue;
        if (player->inputDevice->GetButtonDown("Confirm")) return GoOn;
        // Confirm is tested first, so it wins if a player presses both in the same frame.
        if (!inCreditsScene && player->inputDevice->GetButtonDown("Cancel")) return ToTitle;
    }
    return None;
}

// With two devices a choice only counts when it has come back from the server, so that both leave the same way.
DeathSummaryUI::Option DeathSummaryUI::ReadOption() {
    const Option local = ReadLocalOption();
    if (!BattleServerManager::IsNetworked()) return local;
    const Ref<TransportObject> self = BattleServerManager::Self(), server = BattleServerManager::Server();
    // While either network object is absent, a choice just read is dropped, and the player has to
    // press again.
    if (!self || !server) return None;
    // Taking the number resets it to 0, so it is acted on once. 1 goes on, and anything higher
    // leads to the title; 0 and below mean no choice.
    if (const int relayed = std::exchange(server->deathLevelIndex, 0); relayed >= GoOn)
        return relayed == GoOn ? GoOn : ToTitle;
    // The local choice is sent but not returned, so the polling loop keeps running until the
    // number arrives in deathLevelIndex.
    if (local != None) Net::SetDeathNext(self, local);
    return None;
}

bool DeathSummaryUI::PassesChoice(int option) {
    if (!IsShowing() || choicePassed || (option != GoOn && (option != ToTitle || inCreditsScene))) return false;
    // Reached just by a choice that is passed on, so a refused one does not use up the single
    // pass. Activate opens it again.
    return choicePassed = true;
}

void DeathSummaryUI::Leave(Option option) {
    PlayInterface::Uncover(*this);
    // This must come before Clear, which resets inCreditsScene and would turn the way to the
    // epilogue into the way home.
    LoadLevel(option == ToTitle ? "TitleScreen" : inCreditsScene ? "Epilogue" : "PlayerRoom");
    Clear();
    GameController::ClearLevelStats(true);
}

void DeathSummaryUI::Clear() {
    bgImage->SetEnabled(false);
    btnClick->Object().SetActive(false);
    ifClick = false;
    ResetStats();
    for (const PlayerBuildRefs& refs : playerRefs) refs.SetVisible(false);
}

void DeathSummaryUI::ResetStats() {
    for (const auto& [name, label] : stats) {
        label->SetText("");
        // The confirm label's parent holds the prompt's icon too, so the whole prompt goes with
        // it.
        label->Object().Parent()->SetActive(false);
    }
    inCreditsScene = false;
}

void DeathSummaryUI::FadeInImage(Image& img, float fadeInTime) {
    // The alpha is lowered before the image is enabled, so that it does not flash up at full
    // strength before the fade.
    img.SetFadeAlpha(0.01f);
    img.SetEnabled(true);
    img.CrossFadeAlpha(1, fadeInTime, true);
}

void DeathSummaryUI::PlayerBuildRefs::Attach(DeathSummaryUI& summary, SceneObject& root) {
    owner = summary;
    objTrans = root;
    outfitImage = root.Find<Image>("Outfit/OutfitImage");
    outfitSparkle = root.Find<Image>("Outfit/OutfitEnhanced");
    for (size_t i = 0; i < skillIcons.size(); ++i) {
        skillIcons[i] = root.Find<Image>(Format("Skills/Skill{}/SkillIcon", i));
        skillBGs[i] = root.Find<Image>(Format("Skills/Skill{}/SkillBG", i));
    }
    for (size_t i = 0; i < itemIcons.size(); ++i) {
        itemIcons[i] = root.Find<Image>(Format("Items/Item{}/ItemIcon", i));
        itemBGs[i] = root.Find<Image>(Format("Items/Item{}/ItemBG", i));
    }
}

void DeathSummaryUI::PlayerBuildRefs::LoadPlayer(Player* givenPlayer, bool win) const {
    if (!givenPlayer) return;
    SetVisible(true);
    const PlayerBuild build = PlayerBuild::Of(*givenPlayer);
    outfitImage->sprite = win ? Sprite::Find("Characters/Player/JokePose/0") : Sprite::Find("Characters/Player/Dead/8");
    outfitImage->SetNativeSize();
    outfitImage->GetMaterial().paletteIndex = static_cast<float>(givenPlayer->outfitColorIndex);
    outfitSparkle->SetEnabled(build.outfitEnhanced);

    for (size_t slot = 0; slot < build.slots.size(); ++slot) SetSkillIcon(slot, build.slots[slot]);
    // The reserve takes the index after the last slot. With six slots that is 6, the last of the
    // seven icons, so a change in the number of slots must go along with the size of skillIcons
    // and skillBGs.
    SetSkillIcon(build.slots.size(), build.stock);

    for (size_t i = 0; i < itemIcons.size(); ++i) {
        const bool isHeld = i < build.relicIDs.size();
        // Each cell is switched either way, since an earlier summary may have left it on. With 3
        // relics, cells 0 to 2 show and 3 to 11 are hidden; relics beyond the twelfth are not
        // drawn.
        itemIcons[i]->Object().Parent()->SetActive(isHeld);
        if (!isHeld) continue;
        const bool isCursed = givenPlayer->inventory->GetItem(build.relicIDs[i])->isCursed;
        itemIcons[i]->sprite = IconManager::GetItemIcon(build.relicIDs[i]);
        itemBGs[i]->color = isCursed ? cursedItemBGColor : itemBGColor;
        itemBGs[i]->GetMaterial().outlineColor = isCursed ? cursedItemOutlineColor : itemOutlineColor;
    }
}

void DeathSummaryUI::PlayerBuildRefs::SetSkillIcon(size_t givenIndex, const PlayerBuild::Arcana& givenSkill) const {
    skillIcons[givenIndex]->sprite = givenSkill.id.empty() ? nullptr : IconManager::GetSkillIcon(givenSkill.id);
    // Signature takes precedence over empowered. An empty slot loses its icon but still gets a
    // background.
    skillBGs[givenIndex]->sprite = givenSkill.isSignature   ? owner->skillSig
                                   : givenSkill.isEmpowered ? owner->skillEmpowered
                                                            : owner->skillStandard;
}
