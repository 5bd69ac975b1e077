#pragma once

#include "engine/scene/scene_object.h"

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
