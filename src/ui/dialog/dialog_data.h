#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/data.h"

class Sprite;

// Who speaks in a dialog: the name shown over the message, its colour and the portrait.
class DialogSpeakerInfo {
public:
    static constexpr std::string_view defaultNameColorHex = "#FFFFFF";
    static constexpr std::string_view defaultFillColorHex = "#606060";
    static constexpr std::string_view defaultMsgColorHex = "#777777";

    DialogSpeakerInfo() = default;
    // A speaker made in code; a given colour stands for the one that its hex would give.
    DialogSpeakerInfo(std::string speakerID, std::string displayName, std::string nameColorHex,
                      std::optional<Color> nameColor, std::string portraitSpriteID, std::string fillColorHex,
                      std::optional<Color> fillColor, std::string borderSpriteID, std::string messageBoxColorHex,
                      std::optional<Color> messageBoxColor, int paletteIndex);
    static DialogSpeakerInfo FromData(const Data& data);

    // Worked out on first use and kept.
    Color nameColor();
    Color fillColor();
    Color messageBoxColor();
    const Sprite* portraitSprite();
    const Sprite* borderSprite();

    // The hex, or the default one when the hex is empty.
    static Color GetColorVal(std::string_view hex, std::string_view defaultHex);
    std::string ToString();

    std::string speakerID, displayName, portraitSpriteID, borderSpriteID;
    std::string nameColorHex, fillColorHex, messageBoxColorHex;
    int paletteIndex = 0;

private:
    static Color Cached(Color& cache, std::string_view hex, std::string_view defaultHex);
    static const Sprite* CachedSprite(const Sprite*& cache, bool& looked, const std::string& id);

    Color _nameColor{0, 0, 0, 0}, _fillColor{0, 0, 0, 0}, _messageBoxColor{0, 0, 0, 0};
    const Sprite* _portraitSprite = nullptr;
    const Sprite* _borderSprite = nullptr;
    bool portraitLooked = false, borderLooked = false;
};

// One message of a dialog, with the speakers on its two sides. An absent speaker id takes the one of the message
// before; an empty one stays empty.
class DialogMessage {
public:
    DialogMessage() = default;
    // The file's fields of another message, with no speaker looked up yet.
    DialogMessage(const DialogMessage& message);
    DialogMessage& operator=(const DialogMessage& message);
    static DialogMessage FromData(const Data& data);

    // Null when the side names no known speaker.
    DialogSpeakerInfo* LeftSpeaker();
    DialogSpeakerInfo* RightSpeaker();
    void OverwriteSpeaker(std::string speakerID, bool left);

    bool leftActive = false, rightActive = false;
    std::optional<std::string> leftSpeakerID, rightSpeakerID;
    std::string message;
    // 0 a prompt to go on, 1 confirm and cancel, 2 a third button too, -1 as the message before.
    int showOptions = 0;
    std::string confirmText, cancelText, twoBtnText;

private:
    static DialogSpeakerInfo* Resolve(const std::optional<std::string>& id);

    DialogSpeakerInfo* _leftSpeaker = nullptr;
    DialogSpeakerInfo* _rightSpeaker = nullptr;
    bool leftSpeakerInitialized = false, rightSpeakerInitialized = false;
};

// A conversation by id, and the message that it shows next.
class DialogEntry {
public:
    static DialogEntry FromData(const Data& data);

    int CurrentIndex() const { return currentIndex; }
    // Only a value within the messages is taken.
    void SetCurrentIndex(int index);
    bool IsValidIndex(int index, bool setIfValid = false);
    bool ScriptEnd() const { return currentIndex >= static_cast<int>(messages.size()); }
    int Count() const { return static_cast<int>(messages.size()); }

    // The message at the current index, which then moves on; null at the end.
    DialogMessage* GetMessage();
    DialogMessage* GetMessageAtIndex(int index, bool setIndex = false);
    void Reset();
    bool ResetToIndex(int index);
    // Hands the first message's sides to all, and each message's speakers and buttons to the next that lacks them.
    void Initialize();

    std::string ID;
    std::vector<DialogMessage> messages;

private:
    int currentIndex = 0;
};
