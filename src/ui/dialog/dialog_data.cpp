/*
 * Reads speakers, messages and whole conversations out of parsed data and puts off the costly
 * part, colours and sprites and speaker lookups, until something asks for it. An entry is read
 * first and then initialized, which fills the gaps that its messages leave; after that its index
 * walks through them one by one. A message holds speaker ids, which it turns into pointers into
 * the dialog manager's speaker dictionary on first use. Each lazy value has its own mark of being
 * unresolved: a flag for speakers and sprites, a black and clear colour for colours.
 */
#include "ui/dialog/dialog_data.h"

#include "core/globals.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "ui/dialog/dialog_manager.h"

namespace {

// An absent key and a value that is no string both give nullopt, while an empty string comes back
// as a string. Initialize relies on that difference.
std::optional<std::string> OptionalString(const Data& data, std::string_view key) {
    const Data* value = data.Find(key);
    if (!value || !value->IsString()) return std::nullopt;
    return value->String();
}

// A cached colour counts as missing while it is black and clear.
bool IsUnset(Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }

std::string ColorText(Color c) { return Format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }

}  // namespace

DialogSpeakerInfo::DialogSpeakerInfo(std::string speakerID, std::string displayName, std::string nameColorHex,
                                     std::optional<Color> nameColor, std::string portraitSpriteID,
                                     std::string fillColorHex, std::optional<Color> fillColor,
                                     std::string borderSpriteID, std::string messageBoxColorHex,
                                     std::optional<Color> messageBoxColor, int paletteIndex)
    : speakerID(std::move(speakerID)),
      displayName(std::move(displayName)),
      portraitSpriteID(std::move(portraitSpriteID)),
      borderSpriteID(std::move(borderSpriteID)),
      nameColorHex(std::move(nameColorHex)),
      fillColorHex(std::move(fillColorHex)),
      messageBoxColorHex(std::move(messageBoxColorHex)),
      paletteIndex(paletteIndex) {
    // A colour left out keeps its cache black and clear, so the accessor falls back on the hex.
    // One given as black and clear has the same effect.
    if (nameColor) _nameColor = *nameColor;
    if (fillColor) _fillColor = *fillColor;
    if (messageBoxColor) _messageBoxColor = *messageBoxColor;
}

DialogSpeakerInfo DialogSpeakerInfo::FromData(const Data& data) {
    DialogSpeakerInfo speaker;
    speaker.speakerID = data["speakerID"].String();
    speaker.displayName = data["displayName"].String();
    speaker.portraitSpriteID = data["portraitSpriteID"].String();
    speaker.borderSpriteID = data["borderSpriteID"].String();
    speaker.nameColorHex = data["nameColorHex"].String();
    speaker.fillColorHex = data["fillColorHex"].String();
    speaker.messageBoxColorHex = data["messageBoxColorHex"].String();
    speaker.paletteIndex = data["paletteIndex"].Int();
    return speaker;
}

// An empty hex takes the default before parsing. Text that can't be parsed gives white.
Color DialogSpeakerInfo::GetColorVal(std::string_view hex, std::string_view defaultHex) {
    const std::optional<Color> parsed = Globals::TryParseColor(hex.empty() ? defaultHex : hex);
    if (!parsed) Log::Warning("Unreadable dialog colour '{}'", hex);
    return parsed.value_or(Color::White);
}

// The hex is read while the cache is unset, so changing it after the first use has no effect on a
// colour already kept. The white that stands in for an unreadable hex counts as set, which keeps
// the warning from coming back at every call.
Color DialogSpeakerInfo::Cached(Color& cache, std::string_view hex, std::string_view defaultHex) {
    if (IsUnset(cache)) cache = GetColorVal(hex, defaultHex);
    return cache;
}

Color DialogSpeakerInfo::nameColor() { return Cached(_nameColor, nameColorHex, defaultNameColorHex); }
Color DialogSpeakerInfo::fillColor() { return Cached(_fillColor, fillColorHex, defaultFillColorHex); }
Color DialogSpeakerInfo::messageBoxColor() { return Cached(_messageBoxColor, messageBoxColorHex, defaultMsgColorHex); }

const Sprite* DialogSpeakerInfo::CachedSprite(const Sprite*& cache, bool& looked, const std::string& id) {
    if (!looked && !id.empty()) {
        // Set before the lookup, so that a sprite that isn't found is remembered as null and not
        // searched for again. An empty id leaves the flag down, and an id assigned later is still
        // looked up.
        looked = true;
        cache = DialogManager::PortraitSprite(id);
    }
    return cache;
}

const Sprite* DialogSpeakerInfo::portraitSprite() {
    return CachedSprite(_portraitSprite, portraitLooked, portraitSpriteID);
}
const Sprite* DialogSpeakerInfo::borderSprite() { return CachedSprite(_borderSprite, borderLooked, borderSpriteID); }

// Not const, because asking for the three colours fills their caches.
std::string DialogSpeakerInfo::ToString() {
    std::string text;
    const auto line = [&](std::string_view label, std::string_view value) {
        text += label;
        text += value;
        text += '\n';
    };
    line("speakerID: ", speakerID);
    line("displayName: ", displayName);
    line("nameColorHex: ", nameColorHex);
    line("nameColor: ", ColorText(nameColor()));
    line("portraitSpriteID: ", portraitSpriteID);
    line("fillColorHex: ", fillColorHex);
    line("fillColor: ", ColorText(fillColor()));
    line("borderSpriteID: ", borderSpriteID);
    line("messageBoxColorHex: ", messageBoxColorHex);
    line("messageBoxColor: ", ColorText(messageBoxColor()));
    line("paletteIndex: ", std::to_string(paletteIndex));
    return text;
}

// The speaker pointers and flags are left out on purpose and start at their defaults, so the copy
// does its own lookup. A new field from the data must be added here and in the assignment below.
DialogMessage::DialogMessage(const DialogMessage& other)
    : leftActive(other.leftActive),
      rightActive(other.rightActive),
      leftSpeakerID(other.leftSpeakerID),
      rightSpeakerID(other.rightSpeakerID),
      message(other.message),
      showOptions(other.showOptions),
      confirmText(other.confirmText),
      cancelText(other.cancelText),
      twoBtnText(other.twoBtnText) {}

DialogMessage& DialogMessage::operator=(const DialogMessage& other) {
    if (this == &other) return *this;
    leftActive = other.leftActive;
    rightActive = other.rightActive;
    leftSpeakerID = other.leftSpeakerID;
    rightSpeakerID = other.rightSpeakerID;
    message = other.message;
    showOptions = other.showOptions;
    confirmText = other.confirmText;
    cancelText = other.cancelText;
    twoBtnText = other.twoBtnText;
    // The target may have resolved its old ids, so both results are dropped along with their
    // flags.
    _leftSpeaker = _rightSpeaker = nullptr;
    leftSpeakerInitialized = rightSpeakerInitialized = false;
    return *this;
}

DialogMessage DialogMessage::FromData(const Data& data) {
    DialogMessage message;
    message.leftActive = data["leftActive"].Bool();
    message.rightActive = data["rightActive"].Bool();
    message.leftSpeakerID = OptionalString(data, "leftSpeakerID");
    message.rightSpeakerID = OptionalString(data, "rightSpeakerID");
    message.message = data["message"].String();
    message.showOptions = data["showOptions"].Int();
    message.confirmText = data["confirmText"].String();
    message.cancelText = data["cancelText"].String();
    message.twoBtnText = data["twoBtnText"].String();
    return message;
}

DialogSpeakerInfo* DialogMessage::Resolve(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    return DialogManager::speakerDict.Find(*id);
}

DialogSpeakerInfo* DialogMessage::LeftSpeaker() {
    // The exchange raises the flag and hands back its old value, so the lookup runs once, even
    // when it finds nobody.
    if (!std::exchange(leftSpeakerInitialized, true)) _leftSpeaker = Resolve(leftSpeakerID);
    return _leftSpeaker;
}

DialogSpeakerInfo* DialogMessage::RightSpeaker() {
    if (!std::exchange(rightSpeakerInitialized, true)) _rightSpeaker = Resolve(rightSpeakerID);
    return _rightSpeaker;
}

// Lowering the flag makes the next call for that side look up the new id. Writing the id field
// directly after a lookup would leave the old speaker in place.
void DialogMessage::OverwriteSpeaker(std::string speakerID, bool left) {
    (left ? leftSpeakerID : rightSpeakerID) = std::move(speakerID);
    (left ? leftSpeakerInitialized : rightSpeakerInitialized) = false;
}

// Gaps stay as read, with absent ids and -1 for the buttons, until Initialize runs.
DialogEntry DialogEntry::FromData(const Data& data) {
    DialogEntry entry;
    entry.ID = data["ID"].String();
    for (const Data& message : data["messages"].Items()) entry.messages.push_back(DialogMessage::FromData(message));
    return entry;
}

void DialogEntry::SetCurrentIndex(int index) { IsValidIndex(index, true); }

bool DialogEntry::IsValidIndex(int index, bool setIfValid) {
    const bool valid = index >= 0 && index < Count();
    // An index out of range leaves the current one alone, so DisplayDialog can pass -1 to carry on
    // from where the entry stands.
    if (valid && setIfValid) currentIndex = index;
    return valid;
}

DialogMessage* DialogEntry::GetMessage() {
    if (currentIndex < 0 || currentIndex >= Count()) return nullptr;
    // With three messages the third call returns index 2 and leaves 3, at which ScriptEnd holds
    // and the next call gives null. The pointer is into the vector and lasts only until that is
    // resized.
    return &messages[currentIndex++];
}

// With setIndex the current index rests on this message, not past it, so GetMessage would return
// the same one next.
DialogMessage* DialogEntry::GetMessageAtIndex(int index, bool setIndex) {
    if (!IsValidIndex(index, setIndex)) return nullptr;
    return &messages[index];
}

void DialogEntry::Reset() {
    if (!messages.empty()) currentIndex = 0;
}

bool DialogEntry::ResetToIndex(int index) { return IsValidIndex(index, true); }

// Must run before any speaker is looked up, since it writes the ids without lowering the flags.
void DialogEntry::Initialize() {
    if (messages.empty()) return;
    DialogMessage& first = messages.front();
    // The first message has none before it to copy, so -1 becomes the plain prompt.
    if (first.showOptions == -1) first.showOptions = 0;
    // Front to back, so that a value passes down a whole run of gaps: buttons of 1, -1, -1, 0
    // become 1, 1, 1, 0.
    for (size_t i = 1; i < messages.size(); ++i) {
        DialogMessage& message = messages[i];
        const DialogMessage& previous = messages[i - 1];
        message.leftActive = first.leftActive;
        message.rightActive = first.rightActive;
        if (message.showOptions == -1) message.showOptions = previous.showOptions;
        // An empty id counts as present, so it stops the speaker before it from carrying on and is
        // itself handed down.
        if (!message.leftSpeakerID) message.leftSpeakerID = previous.leftSpeakerID;
        if (!message.rightSpeakerID) message.rightSpeakerID = previous.rightSpeakerID;
    }
}
