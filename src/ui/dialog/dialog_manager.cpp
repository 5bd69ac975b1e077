#include "ui/dialog/dialog_manager.h"

#include <algorithm>

#include "core/assets/asset_lookup.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_message.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/input_words.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/play_interface.h"

NET_SENDS(TransportObject, SetNextDialog, ());

REGISTER_COMPONENT(DialogManager);

namespace {

constexpr float promptFadeTime = 1, choiceFadeTime = 0.5f, quickFadeTime = 0.1f, faintAlpha = 0.01f;
constexpr float typewriterRest = 0.25f, nextRelayLockout = 2, awaitingRelay = 1e8f;

Player* FirstActivePlayer() {
    const std::vector<Player*> players = Roster::LivePlayers();
    return players.empty() ? nullptr : players.front();
}

bool OnTouchScreen() { return ActionsController::Instance().IsTouchMode(); }

// The input of the player whose buttons and controls the box names.
PlayerInput* ReadersInput() {
    Player* player = FirstActivePlayer();
    return player ? player->inputDevice.get() : nullptr;
}

// The device whose buttons the box names.
const InputDevice* ReadersDevice() {
    PlayerInput* input = ReadersInput();
    return input ? &input->InputDev() : nullptr;
}

std::string ColouredName(const DialogSpeakerInfo& speaker, std::string_view name) {
    return Format(
        "<color={}>{}</color>",
        speaker.nameColorHex.empty() ? DialogSpeakerInfo::defaultNameColorHex : std::string_view(speaker.nameColorHex),
        name);
}

std::string ColouredName(const DialogSpeakerInfo& speaker) { return ColouredName(speaker, speaker.displayName); }

// Whether words put at `at` begin a sentence: at the start of the message, after a line break (or the "\n" that a
// translator typed for one), or after a full stop, a question or an exclamation mark and a space.
bool BeginsSentence(std::string_view text, size_t at) {
    const std::string_view before = text.substr(0, at);
    if (before.empty() || before.ends_with('\n') || before.ends_with("\\n")) return true;
    return before.size() >= 2 && before.back() == ' ' &&
           std::string_view(".!?").find(before[before.size() - 2]) != std::string_view::npos;
}

// The words with a capital first letter, in the scripts that have capitals: Latin, accented letters and Cyrillic.
std::string Capitalized(std::string_view words) {
    std::u32string letters = DecodeUtf8(words);
    if (letters.empty()) return std::string(words);
    char32_t& first = letters.front();
    const bool latin =
        (first >= U'a' && first <= U'z') || (first >= U'\u00E0' && first <= U'\u00FE' && first != U'\u00F7');
    if (latin || (first >= U'\u0430' && first <= U'\u044F')) first -= 0x20;
    if (first >= U'\u0450' && first <= U'\u045F') first -= 0x50;
    return EncodeUtf8(letters);
}

// A typed "\n" that a translator wrote in place of a line break.
std::u32string WithLineBreaks(std::string_view text) { return DecodeUtf8(Replace(text, "\\n", "\n")); }

// The end of the markup tag that starts at `at`, or `at` itself when there is none.
size_t TagEnd(const std::u32string& text, size_t at) {
    if (text[at] != U'<') return at;
    const size_t close = text.find(U'>', at);
    return close == std::u32string::npos ? at : close + 1;
}

std::u32string WithoutTags(const std::u32string& text) {
    std::u32string plain;
    for (size_t i = 0; i < text.size();) {
        const size_t end = TagEnd(text, i);
        if (end != i) {
            i = end;
            continue;
        }
        plain += text[i++];
    }
    return plain;
}

// The first `count` characters shown and the rest laid out but clear, so that the words never jump as they come.
// A colour that the shown part opens is closed before the clear part, which drops its own tags.
std::string PartlyWritten(const std::u32string& text, size_t count) {
    std::vector<std::u32string> open;
    for (size_t i = 0; i < count;) {
        const size_t end = TagEnd(text, i);
        if (end == i) {
            ++i;
            continue;
        }
        if (text.compare(i, 2, U"</") == 0) {
            if (!open.empty()) open.pop_back();
        } else {
            const size_t nameEnd = std::min(text.find_first_of(U"=> ", i + 1), end - 1);
            open.push_back(text.substr(i + 1, nameEnd - i - 1));
        }
        i = end;
    }
    std::string shown = EncodeUtf8(std::u32string_view(text).substr(0, count));
    for (auto tag = open.rbegin(); tag != open.rend(); ++tag) shown += "</" + EncodeUtf8(*tag) + ">";
    return shown + std::string(DialogManager::startColorStr) + EncodeUtf8(WithoutTags(text.substr(count))) +
           std::string(DialogManager::endColorStr);
}

}  // namespace

// -- The texts

void DialogManager::InitDialogDicts(Language language) {
    const std::string& suffix = GameNumbers::LangSubStrDict().at(language);
    InitSpeakerDictionary("Assets/Data/Dialog/Speakers" + suffix);
    InitDialogDictionary("Assets/Data/Dialog/Dialog" + suffix);
}

void DialogManager::InitSpeakerDictionary(std::string_view path) {
    speakerDict.clear();
    const Data file = AssetLookup::GetData(path);
    if (file.IsNull()) Log::Error("No speakers at {}", path);
    for (const Data& row : file["speakers"].Items()) {
        DialogSpeakerInfo speaker = DialogSpeakerInfo::FromData(row);
        speakerDict[speaker.speakerID] = std::move(speaker);
    }
    for (Player* player : Roster::LivePlayers()) SetPlayerSpeaker(*player);
}

void DialogManager::InitDialogDictionary(std::string_view path) {
    dialogDict.clear();
    const Data file = AssetLookup::GetData(path);
    if (file.IsNull()) Log::Error("No dialogs at {}", path);
    for (const Data& row : file["entries"].Items()) {
        DialogEntry entry = DialogEntry::FromData(row);
        entry.Initialize();
        dialogDict[entry.ID] = std::move(entry);
    }
}

void DialogManager::InitPortraitSprites() {
    if (!portraitSprites.empty()) return;
    for (const Sprite* sprite : AssetLookup::GetWithSubAssets("Assets/Sprites/UI/Portraits.png"))
        portraitSprites[std::string(sprite->Name())] = sprite;
    portraitSprites["Player"] = Sprite::Find("Characters/Player/Portrait");
    for (const Sprite* sprite : AssetLookup::GetWithSubAssets("Assets/Sprites/UI/CooldownUI.png")) {
        if (Contains(sprite->Name(), "Panel")) portraitSprites[std::string(sprite->Name())] = sprite;
    }
}

const Sprite* DialogManager::PortraitSprite(std::string_view name) {
    InitPortraitSprites();
    const Sprite* const* sprite = portraitSprites.Find(name);
    // A character drawn by the baker names its own portrait: "Characters/<Name>/Portrait".
    return sprite ? *sprite : Sprite::Find(name);
}

void DialogManager::SetPlayerSpeaker(const Player& player) {
    std::string name = player.playerData ? player.playerData->name : "";
    if (name == PlayerData::unnamed) name = TextManager::GetUIText("dialog-unnamedPlayer");
    speakerDict[player.skillCategory] = DialogSpeakerInfo(player.skillCategory, name, "#FFFFFF", {}, "Player", "", {},
                                                          "GrayPanelUnfilled", "", {}, player.outfitColorIndex);
}

DialogEntry* DialogManager::FindEntry(std::string_view dialogID) { return dialogDict.Find(dialogID); }

// -- The box's life

void DialogManager::Bind(Fields& f) {
    f("btnClickNext", btnClickNext)("confirmBtn", confirmBtn)("cancelBtn", cancelBtn)("twoBtn", twoBtn);
    f("textClick", textClick);
}

void DialogManager::Awake() {
    if (!instance) instance = this;
    overPanel = Find("OverPanel");
    if (overPanel) panelWidth = Layout::Of(*overPanel).Size().x;
    dialogBoxBGImage = Find<Image>("OverPanel/BG");
    centerBackground = Find<Image>("OverPanel/CenterBackground");
    for (auto [side, name] : {std::pair(&left, "Left"), {&right, "Right"}}) {
        side->fill = Find<Image>(Format("OverPanel/{}PortraitFill", name));
        side->background = Find<Image>(Format("OverPanel/{}Background", name));
        side->portrait = Find<Image>(Format("OverPanel/{}Portrait", name));
        side->playerPortrait = Find<Image>(Format("OverPanel/{}PlayerPortrait", name));
        side->border = Find<Image>(Format("OverPanel/{}PortraitBorder", name));
        for (const Ref<Image>& image :
             {side->fill, side->background, side->portrait, side->playerPortrait, side->border})
            image->SetEnabled(false);
    }
    dialogBoxBGImage->SetEnabled(false);
    centerBackground->SetEnabled(false);
    nameText = Find<Text>("OverPanel/DialogArea/Name");
    messageText = Find<Text>("OverPanel/DialogArea/Message");
    continuePrompt = Find<Image>("OverPanel/DialogArea/ContinuePrompt");
    hintButton = Find<Image>("OverPanel/DialogArea/HintButton");
    options = Find("OverPanel/DialogArea/Options");
    optionsConfirmButtonImage = options->Find<Image>("ConfirmBtn/ConfirmButton");
    optionsCancelButtonImage = options->Find<Image>("CancelBtn/CancelButton");
    optionsTwoButtonImage = options->Find<Image>("TwoBtn/TwoButton");
    optionsConfirmText = options->Find<Text>("ConfirmBtn/ConfirmText");
    optionsCancelText = options->Find<Text>("CancelBtn/CancelText");
    optionsTwoBtnText = options->Find<Text>("TwoBtn/TwoBtnText");
    twoBtnObject = options->Find("TwoBtn");
    btnNext = Find<Text>("BtnNext/Text");
    TextManager::AddUIRef("dialog-btnNext", btnNext);
    for (const Ref<Text>& label : {nameText, messageText, optionsConfirmText, optionsCancelText, optionsTwoBtnText}) {
        TextManager::AddUIRef("", label);
        TextManager::dialogUITextRefs.push_back(TextManager::GetUITextRef(label.Get()));
    }
    InitPortraitSprites();
    InitDialogDicts(GameDataManager::gameSettings.language);
    dialogInProgress = false;
    currentDialogID.clear();
    btnClickNext->onClick.Add(this, &DialogManager::OnClickNext);
    cancelBtn->onClick.Add(this, &DialogManager::OnClickCancel);
    confirmBtn->onClick.Add(this, &DialogManager::OnClickConfirm);
    twoBtn->onClick.Add(this, &DialogManager::OnClickTwo);
    ActionsController::Instance().OnTouchCallBack.Add(this, &DialogManager::KeepTouchControlsAway);
}

void DialogManager::Start() { Object().SetActive(false); }

void DialogManager::OnDestroy() { ActionsController::Instance().OnTouchCallBack.RemoveAll(this); }

void DialogManager::KeepTouchControlsAway(bool shown) const {
    if (!shown || !Object().IsActive() || unparsedIsSign) return;
    ActionsController::Instance().HideSprite();
    ActionsController::Instance().HideTouchStick();
}

void DialogManager::CloseWithScene() {
    Deactivate(false);
    if (instance) instance->closedWithScene = true;
}

void DialogManager::OnSceneLoaded(const std::string&) { closedWithScene = false; }

void DialogManager::OnEnable() {
    ifActive = true;
    btnClickNext->Object().SetActive(OnTouchScreen());
}

void DialogManager::OnDisable() {
    ghostWriterActive = endGhostWriter = false;
    ifActive = false;
    if (BattleServerManager::IsNetworked()) isNetOpened = false;
}

// Off a touch screen too: a player who takes up the pad from the keys reads its buttons.
void DialogManager::Update() {
    const bool touchChanged = std::exchange(wasTouch, OnTouchScreen()) != wasTouch;
    const InputDevice* device = ReadersDevice();
    if (std::exchange(shownFor, device) != device || touchChanged) RefreshForDevice();
    // A screen held upright is narrower than the box, which keeps the margin at its sides that it has across.
    if (overPanel) {
        Layout& panel = Layout::Of(*overPanel);
        const float room = Layout::AreaOf(Object()).width - 2 * sideMargin;
        const float width = room > 0 ? std::min(panelWidth, room) : panelWidth;
        if (panel.Size().x != width) panel.SetSize({width, panel.Size().y});
    }
}

namespace {

// The key that the first answer of a choice shows is the one that picks it. Between two answers the use button picks
// it, as it carries any talk on (Confirm does too); between three the use button picks the third, so Confirm's own
// key stands on the first.
std::string_view ConfirmAnswerAction(bool threeAnswers) { return threeAnswers ? "Confirm" : "Interact"; }

}  // namespace

void DialogManager::RefreshForDevice() {
    if (!IsActive()) return;
    DialogManager& box = *instance;
    const bool onTouch = OnTouchScreen();
    box.wasTouch = onTouch;
    box.btnClickNext->Object().SetActive(onTouch && !box.unparsedIsSign && !box.options->IsActiveSelf() &&
                                         !box.ghostWriterActive);
    box.ShowHint(onTouch);
    box.RenameControls();
    if (box.continuePrompt->Object().IsActiveSelf()) box.ShowButtonPicture(box.continuePrompt, "Interact", onTouch);
    if (!box.options->IsActiveSelf()) return;
    box.ShowButtonPicture(box.optionsConfirmButtonImage, ConfirmAnswerAction(box.twoBtnObject->IsActiveSelf()),
                          onTouch);
    box.ShowButtonPicture(box.optionsCancelButtonImage, "Cancel", onTouch);
    box.ShowButtonPicture(box.optionsTwoButtonImage, "Interact", onTouch);
}

bool DialogManager::IsActive() { return instance && instance->Object().IsActive(); }

// -- Showing a message

bool DialogManager::DisplayDialog(std::string_view dialogID, int index, std::string_view playerOverride,
                                  std::string_view leftOverride, std::string_view rightOverride, bool isSign,
                                  bool skipGhostWriter, CancelHint hint) {
    DialogEntry* entry = FindEntry(dialogID);
    if (!entry || !instance) return false;
    entry->IsValidIndex(index, true);
    if (entry->ScriptEnd()) {
        entry->Reset();
        return false;
    }
    instance->hintAsked = hint;
    instance->ShowHint(OnTouchScreen());
    DialogMessage copy(*entry->GetMessage());
    if (speakerDict.Find(leftOverride)) copy.OverwriteSpeaker(std::string(leftOverride), true);
    if (speakerDict.Find(rightOverride)) copy.OverwriteSpeaker(std::string(rightOverride), false);
    for (const bool isLeft : {true, false}) {
        const std::optional<std::string>& id = isLeft ? copy.leftSpeakerID : copy.rightSpeakerID;
        if (!id || !Contains(*id, "Player")) continue;
        if (speakerDict.Find(playerOverride)) {
            copy.OverwriteSpeaker(std::string(playerOverride), isLeft);
        } else if (Player* player = FirstActivePlayer()) {
            copy.OverwriteSpeaker(player->skillCategory, isLeft);
        } else {
            return false;
        }
    }
    InputWords::RefreshSpeakers(ReadersInput());
    instance->unparsed = copy;
    instance->unparsedIsSign = isSign;
    copy.message = ParseMessage(copy);
    instance->Activate(copy, isSign, skipGhostWriter);
    dialogInProgress = true;
    currentDialogID = dialogID;
    return true;
}

std::string DialogManager::ParseMessage(DialogMessage& message) {
    if (message.message.empty()) return "";
    std::string text = message.message;
    if (DialogSpeakerInfo* speaker = message.LeftSpeaker())
        text = Replace(text, leftSpeakerString, ColouredName(*speaker));
    if (DialogSpeakerInfo* speaker = message.RightSpeaker())
        text = Replace(text, rightSpeakerString, ColouredName(*speaker));
    if (isMuseumWorkerCourse) return text;
    std::vector<std::string> names;
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open);
        if (close != std::string::npos) names.push_back(text.substr(open + 1, close - open - 1));
    }
    // A control's words that a message opens a sentence with, as "[InputMove] walks you about.", start with a capital.
    for (const std::string& name : names) {
        const DialogSpeakerInfo* speaker = speakerDict.Find(name);
        if (!speaker) continue;
        const std::string tag = "[" + name + "]";
        const std::string inSentence = ColouredName(*speaker);
        const std::string opening = ColouredName(*speaker, Capitalized(speaker->displayName));
        for (size_t at = text.find(tag); at != std::string::npos;) {
            const std::string& words = BeginsSentence(text, at) ? opening : inSentence;
            text.replace(at, tag.size(), words);
            at = text.find(tag, at + words.size());
        }
    }
    return text;
}

void DialogManager::Activate(DialogMessage& message, bool isSign, bool skipGhostWriter) {
    options->SetActive(false);
    ShowHint(OnTouchScreen());  // for this message, which the box now holds
    continuePrompt->Object().SetActive(false);
    Object().SetActive(true);
    ActionsController::Instance().HideSprite();
    // The bar of arcana slots would show around the foot of the box, and the touch button beside its corner. The pause
    // button stays, and the touch controls answer the talk.
    PlayInterface::Cover(*this, {.touchControls = false, .pauseButton = false, .notices = false});
    ClearTouchFlags();

    left.background->SetEnabled(message.leftActive);
    right.background->SetEnabled(false);
    DialogSpeakerInfo* leftSpeaker = message.LeftSpeaker();
    // The name shown is always the left speaker's. One that resolves to nobody shows no name and no portrait.
    nameText->SetText(leftSpeaker ? leftSpeaker->displayName : "");
    nameText->color = leftSpeaker ? leftSpeaker->nameColor() : Color::White;
    LayOutSide(left, leftSpeaker, message.leftActive && leftSpeaker, solid, false);
    LayOutSide(right, message.RightSpeaker(), message.rightActive && message.RightSpeaker(), darkened, true);
    const bool bothSides = left.fill->Enabled() && right.fill->Enabled();
    dialogBoxBGImage->SetEnabled(bothSides);
    centerBackground->SetEnabled(!bothSides);
    // A talk holds the players, and its box takes the touches on it; a sign's lets them through to the touch stick
    // under it, with which its reader walks off.
    dialogBoxBGImage->blocks = centerBackground->blocks = !isSign;

    messageText->color = Color::White;
    if (ghostWriter) ghostWriter.Stop();
    if (isSign) {
        // Nothing goes on from a sign, which goes as its reader walks off.
        btnClickNext->Object().SetActive(false);
        messageText->align = {0.5f, 0.5f};
        messageText->SetText(message.message);
        return;
    }
    messageText->align = {0, 1};
    ActionsController::Instance().HideTouchStick();
    if (skipGhostWriter) {
        Log::Info("skipGhostWriter = True");
        messageText->SetText(EncodeUtf8(WithLineBreaks(message.message)));
        endGhostWriter = true;
        ShowOptions(message);
    } else {
        ghostWriter = StartRoutine(GhostWrite(message.message, messageText, message));
    }
}

// A message that names controls names those of the device that its reader has taken up since: a sign stays up while
// it is read, and a talk's line as long as the reader likes. One still being typed ends with the new words.
void DialogManager::RenameControls() {
    if (!Contains(unparsed.message, "[Input")) return;
    InputWords::RefreshSpeakers(ReadersInput());
    DialogMessage message = unparsed;
    const std::string text = ParseMessage(message);
    if (ghostWriterActive) {
        textToWrite = text;
    } else {
        messageText->SetText(unparsedIsSign ? text : EncodeUtf8(WithLineBreaks(text)));
    }
}

void DialogManager::LayOutSide(Side& side, DialogSpeakerInfo* speaker, bool active, Color tint, bool mirrorPlayer) {
    for (const Ref<Image>& image : {side.portrait, side.playerPortrait, side.fill, side.border}) {
        image->color = tint;
        image->Object().SetLocalScale({1, 1, 1});
        image->SetEnabled(active);
    }
    if (mirrorPlayer) side.playerPortrait->Object().SetLocalScale(reversed);
    if (!active) return;
    const bool isPlayer = Contains(speaker->speakerID, "Player");
    (isPlayer ? side.portrait : side.playerPortrait)->SetEnabled(false);
    if (isPlayer)
        side.playerPortrait->GetMaterial().SetFloat("_PaletteIndex", static_cast<float>(speaker->paletteIndex));
    side.fill->color = speaker->fillColor() * tint;
    // A speaker drawn without a face shows none, rather than the face of whoever spoke before it.
    const Sprite* portrait = speaker->portraitSprite();
    if (portrait) side.portrait->sprite = side.playerPortrait->sprite = portrait;
    if (!portrait && !isPlayer) side.portrait->SetEnabled(false);

    if (const Sprite* border = speaker->borderSprite()) side.border->sprite = border;
}

Routine DialogManager::GhostWrite(std::string text, Ref<Text> label, DialogMessage message) {
    label->SetText("");
    endGhostWriter = false;
    ghostWriterActive = true;
    ifClickNext = false;
    textToWrite = text;
    writingMessage = message;
    const std::u32string toWrite = WithLineBreaks(text);
    const bool rich = isMuseumWorkerCourse;
    std::u32string builder;
    bool highlight = false;
    for (size_t i = 0; i < toWrite.size();) {
        if (rich) {
            // Tags light up the words between them; the tags themselves are never typed.
            const size_t end = TagEnd(toWrite, i);
            if (end != i) {
                const bool closing = toWrite.compare(i, 2, U"</") == 0;
                if (!closing) builder += DecodeUtf8(Format("{}{}", startColor, endColor));
                highlight = !closing;
                i = end;
                continue;
            }
            if (highlight) {
                builder.insert(builder.size() - endColor.size(), 1, toWrite[i]);
            } else {
                builder += toWrite[i];
            }
            label->SetText(EncodeUtf8(builder));
            ++i;
        } else {
            // A tag that the names brought in is passed over whole, so that no half of one ever shows.
            i = TagEnd(toWrite, i) != i ? TagEnd(toWrite, i) : i + 1;
            label->SetText(PartlyWritten(toWrite, i));
        }
        Sounds::PlayAudio("Dialog");
        co_await Seconds(waitForDialogDelay);
    }
    FinishGhostWrite();
    co_await Seconds(typewriterRest);
}

void DialogManager::FinishGhostWrite() {
    isMuseumWorkerCourse = false;
    messageText->SetText(EncodeUtf8(WithLineBreaks(textToWrite)));
    ghostWriterActive = false;
    HandleShowOptions(writingMessage);
}

void DialogManager::ShowOptions(const DialogMessage& message) {
    const bool onTouch = OnTouchScreen();
    const float fade = endGhostWriter ? quickFadeTime : message.showOptions == 0 ? promptFadeTime : choiceFadeTime;
    if (message.showOptions == 1 || message.showOptions == 2) {
        const bool three = message.showOptions == 2;
        btnClickNext->Object().SetActive(false);
        ifClickNext = false;
        optionsConfirmText->SetText(message.confirmText);
        optionsCancelText->SetText(message.cancelText);
        optionsTwoBtnText->SetText(message.twoBtnText);
        ShowButtonPicture(optionsConfirmButtonImage, ConfirmAnswerAction(three), onTouch);
        ShowButtonPicture(optionsCancelButtonImage, "Cancel", onTouch);
        ShowButtonPicture(optionsTwoButtonImage, "Interact", onTouch);
        twoBtnObject->SetActive(three);
        options->SetActive(true);
        for (const Ref<Text>& label : {optionsConfirmText, optionsCancelText, optionsTwoBtnText}) FadeIn(label, fade);
        if (!three) {
            for (const Ref<Image>& picture : {optionsConfirmButtonImage, optionsCancelButtonImage}) {
                picture->SetFadeAlpha(faintAlpha);
                picture->CrossFadeAlpha(1, fade, true);
            }
        }
        return;
    }
    btnClickNext->Object().SetActive(onTouch);
    ShowButtonPicture(continuePrompt, "Interact", onTouch);
    continuePrompt->Object().SetActive(true);
    continuePrompt->SetFadeAlpha(faintAlpha);
    continuePrompt->CrossFadeAlpha(1, fade, true);
}

void DialogManager::ShowButtonPicture(const Ref<Image>& picture, std::string_view action, bool onTouch) {
    picture->sprite = GameUI::GetInputSprite(ReadersInput(), action);
    shownFor = ReadersDevice();
    picture->SetEnabled(!onTouch);
    picture->SetFadeAlpha(1);
}

// Not over a question, whose answers name their own buttons: there Cancel picks one rather than taking one's leave.
void DialogManager::ShowHint(bool onTouch) {
    const bool asks = unparsed.showOptions == 1 || unparsed.showOptions == 2;
    const bool shown = hintAsked != CancelHint::None && !onTouch && !asks;
    if (textClick) {
        textClick->Object().SetActive(shown);
        const std::string_view key = hintAsked == CancelHint::Skip ? "dialog-hintSkip" : "dialog-hint";
        const UITextRef* registered = TextManager::GetUITextRef(textClick.Get());
        if (shown && registered && registered->key != key) TextManager::AddUIRef(key, textClick.Get());
    }
    if (!hintButton) return;
    hintButton->Object().SetActive(shown);
    if (shown) ShowButtonPicture(hintButton, "Cancel", onTouch);
}

void DialogManager::FadeIn(const Ref<Text>& label, float seconds) {
    label->SetFadeAlpha(faintAlpha);
    label->CrossFadeAlpha(1, seconds, true);
}

bool DialogManager::EndGhostWrite() {
    ifClickNext = false;
    if (!instance || !instance->ghostWriterActive) return false;
    // The rest of the text comes at once, in this frame.
    instance->endGhostWriter = true;
    instance->ghostWriter.Stop();
    instance->FinishGhostWrite();
    return true;
}

// -- Closing

void DialogManager::Deactivate(bool resetDialog) {
    if (!instance || (!IsActive() && !dialogInProgress)) return;
    if (resetDialog) ResetDialog(currentDialogID, 0);
    dialogInProgress = false;
    currentDialogID.clear();
    EndGhostWrite();
    instance->Object().SetActive(false);
    PlayInterface::Uncover(*instance);
    ActionsController::Instance().ShowSprite();
    ActionsController::Instance().ShowTouchStick();
    ClearTouchFlags();
}

void DialogManager::ResetDialog(std::string_view dialogID, int index) {
    if (DialogEntry* entry = FindEntry(dialogID)) entry->ResetToIndex(index);
}

void DialogManager::ClearTouchFlags() { ifClickNext = ifClickConfirmBtn = ifClickCancelBtn = ifClickTwoBtn = false; }

void DialogManager::OnClientRec() {
    Deactivate(false);
    Roster::PauseAllPlayers(false);
}

// -- Driving a whole dialog

bool DialogManager::HandleDialog(std::string_view dialogID, bool resetOnExit, bool unpauseOnComplete,
                                 float inputDelay) {
    if (!instance) return true;
    if (BattleServerManager::IsNetworked()) instance->isNetOpened = true;
    Roster::PauseAllPlayers(true);
    if (!IsActive()) {
        // A talk ends with its scene: one that went on speaking until its scene was gone would open again over the
        // loading screen and carry its speaker into the next scene.
        if (instance->closedWithScene) return false;
        if (!DisplayDialog(dialogID, -1, {}, {}, {}, false, false, CancelHint::Skip) && !FindEntry(dialogID)) {
            // A dialog that the texts lack must not keep the players waiting.
            Log::Warning("No dialog '{}'", dialogID);
            return EndsDialog(dialogID, resetOnExit, unpauseOnComplete);
        }
        instance->handleDialogDelayStopwatchID = TimerService::Begin(inputDelay);
        return false;
    }
    if (!TimerService::Check(instance->handleDialogDelayStopwatchID)) return false;
    for (Player* player : Roster::LivePlayers()) {
        PlayerInput* device = player->inputDevice.get();
        const bool cancel = (device && device->GetButtonDown("Cancel")) || ifClickCancelBtn;
        if (cancel) return EndsDialog(dialogID, resetOnExit, unpauseOnComplete);
        const bool next = (device && (device->GetButtonDown("Interact") || device->GetButtonDown("Confirm"))) ||
                          ifClickConfirmBtn || ifClickNext;
        if (!next) continue;
        if (EndGhostWrite()) continue;
        if (!DisplayDialog(dialogID, -1, {}, {}, {}, false, false, CancelHint::Skip))
            return EndsDialog(dialogID, resetOnExit, unpauseOnComplete);
    }
    return false;
}

bool DialogManager::EndsDialog(std::string_view dialogID, bool resetOnExit, bool unpauseOnComplete) {
    if (resetOnExit) ResetDialog(dialogID, 0);
    Deactivate(false);
    if (unpauseOnComplete) Roster::PauseAllPlayers(false);
    return true;
}

// -- The touch button "next"

void DialogManager::OnClickNext() {
    Log::Info("the dialog's next button is tapped");
    if (!BattleServerManager::IsNetworked() || !isNetOpened) {
        ifClickNext = true;
        return;
    }
    if (BattleServerManager::IsClient()) return;
    if (Time::Now() < clickDelayTime) return;
    if (const Ref<TransportObject> self = BattleServerManager::Self()) Net::SetNextDialog(self);
    clickDelayTime = awaitingRelay;
}

void DialogManager::OnSetNextDialog() {
    ifClickNext = true;
    clickDelayTime = Time::Now() + nextRelayLockout;
}
