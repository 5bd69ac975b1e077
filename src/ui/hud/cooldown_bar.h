#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "player/player.h"

class CooldownUI;
class Image;
class PlayerInput;
class SceneObject;
class Sprite;
class StockSkillUI;
class Text;

// One slot of the cooldown bar. Whatever it shows, it also puts on the slot's touch button.
class CooldownEntry {
public:
    enum class CooldownEntryState { Disabled, Ready, NotReady, Cooldown };

    CooldownEntry(CooldownUI& bar, SceneObject& slot, int index);

    void SetSkill(Player::SkillState* skill, PlayerInput* device);
    void EntryUpdate();

    Ref<SceneObject> slotObject;
    CooldownEntryState currentState = CooldownEntryState::Disabled;

private:
    void SetCooldown();
    void SetChargeCooldown();
    void SetIdle(bool ready);
    void Show(bool usable, float shade, const std::string& text, bool textIsCharges = false) const;

    CooldownUI* cooldownUI;
    int index;
    Ref<Player::SkillState> skillState;
    Ref<Image> skillBorder, skillIcon, skillButtonImage, skillBGOverlay;
    Ref<Text> skillCooldownText;
};

// The local player's six arcana, with the buttons that cast them and the time until they are ready.
class CooldownUI : public Component {
public:
    static constexpr Color fullColor = Color::White, transparent{1, 1, 1, 0.6f}, darkened{0.4f, 0.4f, 0.4f, 0.6f};

    // Any other number than a slot's gives the equipment menu's.
    static const Sprite* GetKeySpriteFromSkillSlot(int slot, PlayerInput* device);
    static const Sprite* FrameOf(const Player::SkillState* skill);

    void Awake() override;
    void LateUpdate() override;

    void Claim(Player* newPlayer);
    void Release();
    void RefreshEntries();
    // Pops the arcana's icon up over the player, unless another has just done so.
    void RequestCDPing(std::string_view skillID);

    Ref<StockSkillUI> stockSkill;
    std::vector<CooldownEntry> cooldownEntries;

private:
    Ref<Player> player;
    Stopwatch cdPingStopwatch{0.5f};
};

// Beside the bar: the arcana in reserve, and the map.
class StockSkillUI : public Component {
public:
    void Awake() override;

    void Claim(Player* newPlayer) { player = newPlayer; }
    void Release() { player = nullptr; }
    void RefreshUI();

private:
    void ToggleMap(bool available);

    Ref<Player> player;
};
