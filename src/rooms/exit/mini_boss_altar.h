#pragma once

#include <span>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "relics/pickups/interact_prompt.h"

class Animator;
class Collider;
class ExitRoomEventHandler;
class Fields;
class Player;
class RockDebrisEmitter;
class Sprite;

// The altar and the circle repeat the skulls of the enemy counter, which go out as the floor is cleared.
inline constexpr size_t altarSkullCount = 3;

// The monument of the exit room, out of which the mini-boss breaks.
class MiniBossAltar : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override { currentMiniBossAltar = this; }

    // Says which skulls are lit; with no states and neither flag it does nothing.
    void SetSkullStates(std::span<const bool> skullStates, bool enableAll = false, bool disableAll = false);
    void Reset() { SetSkullStates({}, true); }
    void Break() { StartRoutine(FlashSkulls()); }
    // The end of the clip "Break" calls it.
    void BreakEndEffect();

    static inline Ref<MiniBossAltar> currentMiniBossAltar;

private:
    Routine FlashSkulls();
    void Crumble();
    void ShowSkull(size_t index, bool lit) const;
    void Crackle(int sparks, std::optional<float> radius = {}) const;

    std::array<const Sprite*, 2> skullSprites{};  // Lit and unlit.
    std::array<bool, altarSkullCount> skullEnabledArray{true, true, true};
    Ref<RockDebrisEmitter> rockEmitter;
};

// The circle before the altar, in which a player calls up the floor's last fight.
class MiniBossActivationCircle : public Component {
public:
    static constexpr Color disabledColor{0, 0, 0, 0.25f};

    void Awake() override;
    void Start() override { currentMiniBossActivationCircle = this; }
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SetSkullStates(std::span<const bool> skullStates, bool enableAll = false, bool disableAll = false) const;
    // With `ifRec`, because the other device did.
    void Activate(bool ifRec);

    bool miniBossActivated = false;
    static inline Ref<MiniBossActivationCircle> currentMiniBossActivationCircle;

private:
    static constexpr float overheadPromptHeight = 2.5f, reach = 2;

    Ref<ExitRoomEventHandler> GetExitRoomEventHandler() const;
    void FollowPartner();
    void Release();

    Ref<Player> player;
    Ref<Animator> anim;
    InteractPrompt prompt;
};
