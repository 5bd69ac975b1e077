#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class Collider;
class Npc;
class Template;
template <class Key, class Value>
class OrderedMap;

// A trigger that changes the music.
class BgmChanger : public Component {
public:
    void Bind(Fields& f) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool IsTarget(const Collider& other) const;

    std::string triggerBgmName;
    std::string targetName = "AllyFloorContact", targetTag = "Player";
    bool autoDisable = false;
    bool triggered = false;
};

// Shows the child that stands for the chosen difficulty.
class EasySelection : public Component {
public:
    void Update() override;
};

// A trigger that brings one of the house's characters into the hub, once.
class NPCSpawner : public Component {
public:
    void Bind(Fields& f) override { f("speakerID", speakerID); }
    void OnTriggerEnter(Collider& other) override;

private:
    std::string speakerID;  // "SpellBook", "Mimic" or "Wardrobe".
};

// A relic merchant's pitch: the character, the child "Merchant", and the five relic stands and the heal stand that it
// sets out before itself. The stands know their merchant, who reacts to their sales.
class ItemMerchant : public Component {
public:
    // The two kinds of stand, by template name.
    static const OrderedMap<std::string, const Template*>& TemplateDict();

    void Bind(Fields& f) override { f("isFinalScene", isFinalScene); }
    void Start() override;
    void SpawnStoreItem(Vec2 position, const std::string& key);

    Ref<Npc> currentNPC;

private:
    // Far enough apart that the price tags do not overlap, and far enough before the merchant that the middle one's
    // relic does not hide it nor its prompt lie over the merchant's.
    static constexpr std::array<Vec2, 5> spawnPosArr{Vec2{-4.5f, -2}, Vec2{-2.25f, -2}, Vec2{0, -2}, Vec2{2.25f, -2},
                                                     Vec2{4.5f, -2}};
    static constexpr Vec2 healPotionLoc{-6.5f, 1.5f}, healPotionFinal{2, 2};

    Vec2 currentPosition;
    bool isFinalScene = false;
};
