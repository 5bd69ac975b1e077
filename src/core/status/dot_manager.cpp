/*
 * Keeps one effect per id on an entity and steps them. AddDot stores and starts an effect, or
 * refreshes the one held under that id. Stopping goes through Stop on the effect, and Update later
 * erases those whose own Update returns true. The entity hears through HoldDots when it gains an
 * effect and when none is left.
 */
#include "core/status/dot_manager.h"

#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/status/damage_dots.h"
#include "core/status/dot_effect.h"
#include "core/status/timed_dots.h"
#include "core/util/shared.h"

DoTManager::DoTManager(Entity* newEntity) : entity(newEntity) {}

Shared<DoTEffect> DoTManager::Find(std::string_view id) const {
    const Shared<DoTEffect>* effect = dotDict.Find(id);
    return effect ? *effect : nullptr;
}

void DoTManager::Update() {
    if (!dotDict.empty()) {
        // A copy, as a tick may add effects.
        const std::vector<Shared<DoTEffect>> effects = dotDict.Values();
        // The newest go first. The copy also spares this walk from the erase below.
        for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect) {
            if (!(*effect)->Update()) continue;
            AnnounceStatusEvent(**effect, false);
            dotDict.erase((*effect)->ID);
        }
    }
    if (dotDict.empty()) TellEntityHeld(false);
}

void DoTManager::TellEntityHeld(bool held) const {
    if (Entity* owner = entity.Get()) owner->HoldDots(held);
}

void DoTManager::AddDot(const Shared<DoTEffect>& newDot) {
    if (const Shared<DoTEffect> held = Find(newDot->ID)) {
        if (newDot->skillLevel < held->skillLevel) return;
        held->skillLevel = newDot->skillLevel;
        // The level is set first, since InitDotVars works from it. A level 2 effect meeting a held
        // level 3 has already returned; an equal level still refreshes.
        held->InitDotVars();
        held->Refresh(newDot->hitCount, newDot->damageInterval);
    } else {
        dotDict[newDot->ID] = newDot;
        TellEntityHeld(true);
        // The effect is in dotDict before Init, so a look-up by id during Init finds it.
        newDot->Init();
    }
    AnnounceStatusEvent(*newDot, true);
}

void DoTManager::RemoveDot(std::string_view givenID) {
    if (const Shared<DoTEffect> effect = Find(givenID)) effect->Stop();
}

void DoTManager::RemoveAll(bool keepBuffs) {
    for (const Shared<DoTEffect>& effect : dotDict.Values()) {
        if (keepBuffs && effect->isBuff) continue;
        // CleanUp undoes the effect at once; its entry stays until Update sees it finished.
        effect->CleanUp();
        effect->Stop();
    }
}

void DoTManager::ApplyStopElement(ElementType givenElement) {
    const auto cures = [&](ElementType element) {
        return givenElement == element || givenElement == ElementType::Chaos;
    };
    if (cures(ElementType::Fire)) RemoveDot(SlowDotEffect::slowStatusStr);
    if (cures(ElementType::Water)) RemoveDot(BurnDoTEffect::burnStatusStr);
    if (cures(ElementType::Air)) RemoveDot(PoisonDotEffect::poisonStatusStr);
    if (cures(ElementType::Earth)) RemoveDot(ShockDotEffect::shockStatusStr);
    // Freezing is a state of the entity and not an effect in dotDict, so it is cured through the
    // state machine.
    if (cures(ElementType::Lightning) && entity && entity->IsInState("Frozen")) {
        entity->fsm->QueueChangeState(entity->fsm->defaultStateName);
    }
}

bool DoTManager::DotIsActive(std::string_view givenID) {
    const Shared<DoTEffect> effect = Find(givenID);
    return effect && !effect->Update();
}

void DoTManager::AnnounceStatusEvent(const DoTEffect& givenDot, bool givenStatus) const {
    if (entity && !givenDot.isBuff) entity->AnnounceStatusEffectEvent(givenDot.dotElement, givenStatus);
}
