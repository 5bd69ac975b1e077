/*
 * Fills a set of exhibits from the finished run's record, then plays one scripted wake-up. Start
 * gathers the renderers from the scene tree and fetches winnerData before it calls the loaders,
 * most of which read that pointer unchecked. Update then waits until the players are there and the
 * loading screen is gone, and starts WakeUpPlayers once: directly when playing on one device,
 * through NetOnWakeup when networked. wakeUpEventStarted keeps the start from repeating, and
 * wakeUpEventDone, set by the routine's last step, lets Update switch the component off.
 */
#include "rooms/home/epilogue.h"

#include "allies/npc/npc.h"
#include "allies/npc/services/outfit_npcs.h"
#include "core/animation/animation_tools.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/sound/sound_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "services/start/loading_screen.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"

NET_SENDS(TransportObject, NetOnWakeup, ());

REGISTER_COMPONENT(Epilogue);

// The lists of painting, glass and icon renderers have no key here; Start collects them from the
// scene tree.
void Epilogue::Bind(Fields& f) {
    f("outfitSpriteTrans", outfitSpriteTrans)("relicSpriteTrans", relicSpriteTrans);
    f("startBasicSpriteTrans", startBasicSpriteTrans)("startDashSpriteTrans", startDashSpriteTrans);
    f("startStandardSpriteTrans", startStandardSpriteTrans);
    f("startSigntaureSpriteTrans", startSignatureSpriteTrans);  // as stored
    f("paintingCoveredSprite", paintingCoveredSprite)("spellCoveredSprite", spellCoveredSprite);
    f("otherStatuesTrans", otherStatuesTrans)("otherDataTrans", otherDataTrans);
    f("otherOutfitSpriteTrans", otherOutfitSpriteTrans)("otherRelicSpriteTrans", otherRelicSpriteTrans);
    f("otherSignatureSpriteTrans", otherSignatureSpriteTrans)("epilogueWorkerNpc", epilogueWorkerNpc);
}

// The gallery's paintings are the children of "Gallery", and each case of the arcana room, under "SpellRoom", has a
// "Glass" and a "Display/Icon", in the order of the slots.
void Epilogue::Start() {
    if (const Ref<SceneObject> gallery = Find("Gallery")) {
        for (const Ref<SceneObject>& painting : gallery->Children()) {
            // A child without a renderer takes no place in the list, so a place in it is a usable
            // frame and not a child's position under "Gallery".
            if (const auto sprite = painting->Get<SpriteRenderer>()) npcPaintingSprites.push_back(sprite);
        }
    }
    if (const Ref<SceneObject> room = Find("SpellRoom")) {
        for (const Ref<SceneObject>& showCase : room->Children()) {
            const Ref<SceneObject> glass = showCase->Find("Glass"), icon = showCase->Find("Display/Icon");
            // A case lacking either part is left out of both lists, so one index always means the
            // same case in each. The renderer on a part may still be null, which is why
            // LoadSpellRoom tests the entries.
            if (!glass || !icon) continue;
            spellRoomGlassSprites.push_back(glass->Get<SpriteRenderer>());
            spellRoomIconSprites.push_back(icon->Get<SpriteRenderer>());
        }
    }
    winnerData = RunData::GetWinnerData();
    // The calls below need the record, so this test must stay ahead of them. Without a record the
    // exhibits keep the look the scene gave them, and Update still runs the wake-up, which doesn't
    // use winnerData.
    if (!winnerData) return;
    LoadStartOutfit(outfitSpriteTrans, winnerData->startOutfit, winnerData->outFitEnhanced);
    LoadStartRelic();
    LoadStartSpells();
    LoadNpcSprites();
    LoadSpellRoom();
    LoadRelicRoom();
    LoadCoopRoom();
    SetRunTimeClock();
}

// A missing object or one without a renderer is passed over, so callers hand in their scene
// references untested. The flag chooses which of the two icon lookups the id goes to.
void Epilogue::LoadSprite(SceneObject* trans, const std::string& id, bool isRelic) {
    const Ref<SpriteRenderer> sprite = trans ? trans->Get<SpriteRenderer>() : nullptr;
    if (sprite) sprite->sprite = isRelic ? IconManager::GetItemIcon(id) : IconManager::GetSkillIcon(id);
}

// The statue wears the outfit's colours, and sparkles when the outfit was enhanced.
void Epilogue::LoadStartOutfit(SceneObject* spriteTrans, const std::string& outfitID, bool enhanced) const {
    const Ref<SpriteRenderer> sprite = spriteTrans ? spriteTrans->Get<SpriteRenderer>() : nullptr;
    // The lookup can fail in two ways, with no entry for the id or an entry holding no outfit, and
    // both leave the statue as it was.
    const Shared<Outfit>* outfit = Outfit::OutfitDict().Find(outfitID);
    if (!sprite || !outfit || !*outfit) return;
    sprite->GetMaterial().paletteIndex = static_cast<float>((*outfit)->outfitColorIndex);
    if (enhanced) {
        Spawning::MakeCopy(TailorNpc::SparkleTemplate(), spriteTrans, spriteTrans->Position() + Vec2(0, 1.25f));
    }
}

void Epilogue::LoadStartRelic() const { LoadSprite(relicSpriteTrans, winnerData->startItem, true); }

void Epilogue::LoadStartSpells() const {
    LoadSprite(startBasicSpriteTrans, winnerData->startSpellBasic, false);
    LoadSprite(startDashSpriteTrans, winnerData->startSpellDash, false);
    LoadSprite(startStandardSpriteTrans, winnerData->startSpellStandard, false);
    LoadSprite(startSignatureSpriteTrans, winnerData->startSpellSignature, false);
}

// One painting for each special character met on the way, in a fixed order; the rest of the gallery is covered.
void Epilogue::LoadNpcSprites() const {
    // The order of this table is the order of hanging, and characters not met leave no gap. If
    // just the item store and the nurse room were found, the first frame gets
    // "ItemMerchantPainting", the second "DoctorPainting", and the frames from the third on are
    // covered.
    const std::pair<bool, std::string_view> met[] = {{RunData::reqSkillStoreFound, "SkillMerchantPainting"},
                                                     {RunData::reqItemStoreFound, "ItemMerchantPainting"},
                                                     {RunData::miscCursedStoreFound, "CursedMerchantPainting"},
                                                     {RunData::miscNurseRoomFound, "DoctorPainting"},
                                                     {RunData::miscSlotsRoomFound, "ShufflerPainting"},
                                                     {RunData::miscCollectorRoomFound, "CollectorPainting"},
                                                     {RunData::miscTailorRoomFound, "OutfitNPCPainting"},
                                                     {RunData::miscPinataRoomFound, "PinataPainting"},
                                                     {RunData::miscBankerRoomFound, "BankerPainting"}};
    size_t slot = 0;
    for (const auto& [found, painting] : met) {
        // With fewer frames than characters met, the later entries of the table are dropped.
        if (!found || slot >= npcPaintingSprites.size()) continue;
        if (const Ref<SpriteRenderer>& sprite = npcPaintingSprites[slot++])
            sprite->sprite = IconManager::GetPainting(painting);
    }
    // Goes on from the slot where the paintings ended, so a frame just filled is not covered
    // again.
    for (; slot < npcPaintingSprites.size(); ++slot) {
        if (npcPaintingSprites[slot]) npcPaintingSprites[slot]->sprite = paintingCoveredSprite;
    }
}

// A case for each slot of the arcana held at the end; the last shows the reserve arcana, when there was one.
void Epilogue::LoadSpellRoom() {
    // The smaller size bounds the loop, so an index below it is valid in both lists.
    spellRoomCount = static_cast<int>(std::min(spellRoomGlassSprites.size(), spellRoomIconSprites.size()));
    const bool hasStock = !winnerData->endSpellStock.empty();
    for (int i = 0; i < spellRoomCount; ++i) {
        const auto index = static_cast<size_t>(i);
        const Ref<SpriteRenderer>& icon = spellRoomIconSprites[index];
        // The reserve takes the last case whatever the list holds at that index. With six cases
        // and a reserve, indexes 0 to 4 read endSpellList and index 5 shows the reserve; without
        // one, index 5 reads the list too.
        const bool stockCase = hasStock && i == spellRoomCount - 1;
        if (stockCase) {
            if (icon) icon->sprite = IconManager::GetSkillIcon(winnerData->endSpellStock);
        } else if (index < winnerData->endSpellList.size() && !winnerData->endSpellList[index].empty()) {
            if (icon) icon->sprite = IconManager::GetSkillIcon(winnerData->endSpellList[index]);
        } else {
            if (spellRoomGlassSprites[index]) spellRoomGlassSprites[index]->sprite = spellCoveredSprite;
            // The icon was found under "Display/Icon", so its parent is the display. Hiding that
            // takes the icon away with its stand, while the glass stays to carry the covered
            // sprite.
            if (icon && icon->Object().Parent()) icon->Object().Parent()->SetActive(false);
        }
    }
}

void Epilogue::LoadRelicRoom() const {
    const Ref<SceneObject> podium = Find("RelicRoom/Podium");
    if (!podium) return;
    // Caps the count at the podium's places, so relics past the twelfth aren't shown. With seven
    // relics, Relic0 to Relic6 get icons and Relic7 to Relic11 are hidden.
    const size_t shown = std::min<size_t>(relicRoomCount, winnerData->endRelicList.size());
    for (size_t i = 0; i < relicRoomCount; ++i) {
        const Ref<SceneObject> place = podium->Find(Format("Relic{}/ItemIcon", i));
        if (!place) continue;
        if (i < shown) {
            LoadSprite(place, winnerData->endRelicList[i], true);
        } else if (place->Parent()) {
            // The parent is the whole "Relic" place; hiding the icon alone would leave the rest of
            // it standing empty.
            place->Parent()->SetActive(false);
        }
    }
}

// The partner's statue stands only after a run of two.
void Epilogue::LoadCoopRoom() const {
    const PlayerRunData* other = RunData::GetOtherData(winnerData->playerID);
    // Both signs of a partner are needed, a second record and coopOn. Past this test
    // otherStatuesTrans is hidden instead, so one of the two groups gives way in either case.
    if (!other || !Roster::coopOn) {
        if (otherDataTrans) otherDataTrans->SetActive(false);
        return;
    }
    if (otherStatuesTrans) otherStatuesTrans->SetActive(false);
    LoadStartOutfit(otherOutfitSpriteTrans, other->startOutfit, other->outFitEnhanced);
    LoadSprite(otherSignatureSpriteTrans, other->startSpellSignature, false);
    LoadSprite(otherRelicSpriteTrans, other->startItem, true);
}

Epilogue::ClockFace Epilogue::ClockOf(float totalSeconds) {
    // Negative time counts as zero and the fraction is dropped: 3725.9 becomes 3725, which reads
    // "01", "02", "05".
    const auto whole = static_cast<long long>(std::max(0.0f, totalSeconds));
    // The cap keeps the hours to two digits. Minutes and seconds are taken from the uncapped
    // total, so 360300 seconds, 100 hours and 5 minutes, reads "99", "05", "00".
    const long long hours = std::min<long long>(whole / 3600, 99);
    return {Format("{:02}", hours), Format("{:02}", (whole / 60) % 60), Format("{:02}", whole % 60)};
}

void Epilogue::SetRunTimeClock() const {
    const Ref<SceneObject> time = Find("PlayerData/DigitalClock/Time");
    if (!time) return;
    const ClockFace face = ClockOf(RunCounters::lastTotalTime);
    // The table points into face, which must therefore outlive the loop.
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"Hours", &face.hours}, {"Minutes", &face.minutes}, {"Seconds", &face.seconds}};
    for (const auto& [name, value] : fields) {
        if (const Ref<Text> text = time->Find<Text>(name)) text->SetText(*value);
    }
}

void Epilogue::Update() {
    if (wakeUpEventDone) return SetEnabled(false);
    if (BattleServerManager::IsNetworked()) {
        const Ref<TransportObject> host = BattleServerManager::Server(), guest = BattleServerManager::Client();
        // Until both ends exist and report the scene loaded, each frame returns here and the next
        // one asks again.
        if (!host || !guest || !host->isLoadedScene || !guest->isLoadedScene) return;
        // The wake-up plays on whoever is in the roster at that moment, so it waits for the second
        // player as well.
        if (Roster::LivePlayers().size() != 2) return;
    }
    // The player at index 0 is required because WakeUpPlayers makes that one the usher's listener.
    if (wakeUpEventStarted || LoadingScreen::loading || !Roster::ActivePlayer(0)) return;
    // A client never starts by itself. Its wake-up comes through NetOnWakeup.
    if (BattleServerManager::IsClient()) return;
    // Raised before the message goes out, so that the next frame doesn't send it again.
    wakeUpEventStarted = true;
    if (BattleServerManager::IsNetworked()) {
        if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::NetOnWakeup(self);
        // The host leaves here without starting the routine, as its own wake-up also belongs to
        // NetOnWakeup. Going on to the lines below would start it a second time.
        return;
    }
    StartRoutine(WakeUpPlayers());
    LoadPlayerMuseumSpells();
}

void Epilogue::NetOnWakeup() {
    // The client's Update returns before it reaches its own assignment of this flag, so it is set
    // here.
    wakeUpEventStarted = true;
    StartRoutine(WakeUpPlayers());
    LoadPlayerMuseumSpells();
}

// In the museum everyone holds its four arcana, the fireball as an empowered signature.
void Epilogue::LoadPlayerMuseumSpells() {
    for (Player* player : Roster::LivePlayers()) {
        player->AssignSkillSlot(0, "WindSlashBasic");
        player->AssignSkillSlot(1, "Dash");
        player->AssignSkillSlot(2, "ShootFireArc");
        player->AssignSkillSlot(3, "ShootFireball", true, true);
    }
    // Redrawn once, after the last slot is assigned, so the display doesn't show the arcana held
    // before.
    if (GameScreens::gameUI) GameScreens::gameUI->RefreshCDUI();
}

// Without a speaker or an usher the talks are skipped, but the animations, the music and the
// release still happen. The pause taken at the top is lifted only near the end, so an early exit
// added between the two must lift it as well.
Routine Epilogue::WakeUpPlayers() {
    Player* speaker = Roster::ActivePlayer(0);
    Roster::PauseAllPlayers();
    co_await NextFrame();
    for (Player* player : Roster::LivePlayers()) player->anim->Play("DeadDown", 1);
    co_await Seconds(1);
    if (epilogueWorkerNpc && speaker) {
        // The id is set before the activation, so that the talk opens with these lines.
        epilogueWorkerNpc->myDialogID = "MuseumWorkerEpilogue-Landing0";
        epilogueWorkerNpc->ForcePlayerActivation(speaker);
    }
    // Gives the talk a frame to begin. Tested at once, dialogInProgress could still be false and
    // the wait would be over before the talk started.
    co_await NextFrame();
    while (DialogManager::dialogInProgress) co_await NextFrame();
    for (Player* player : Roster::LivePlayers()) player->anim->Play("GetUp", 0);
    while (true) {
        // The list is fetched anew each frame, so a player who drops out can't hold up the scene.
        // The last player's animation stands for everyone's, and an empty list ends the wait
        // before back() is called on it.
        const std::vector<Player*> players = Roster::LivePlayers();
        if (players.empty() || AnimPlayed(players.back()->anim)) break;
        co_await NextFrame();
    }
    co_await Seconds(0.33f);
    if (epilogueWorkerNpc && speaker) {
        epilogueWorkerNpc->myDialogID = "MuseumWorkerEpilogue-Landing1";
        // Switched on again in case the first talk left the usher disabled.
        epilogueWorkerNpc->SetEnabled(true);
        epilogueWorkerNpc->ForcePlayerActivation(speaker);
    }
    // The music starts as the second talk opens and plays under it, not after it.
    SoundManager::PlayEpilogueBGM();
    co_await NextFrame();
    while (DialogManager::dialogInProgress) co_await NextFrame();
    Roster::PauseAllPlayers(false);
    // Update sees this on a later frame and switches the component off.
    wakeUpEventDone = true;
}
