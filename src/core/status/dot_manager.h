#pragma once

#include "core/element_type.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"

class DoTEffect;
class Entity;

// The status effects on one entity, by id.
class DoTManager {
public:
    explicit DoTManager(Entity* newEntity);

    void Update();

    // An effect whose id is there already is dropped, but refreshes the old one to its level unless that is lower.
    //
    //     enemy->dotManager->AddDot<BurnDoTEffect>(skillCategory, 2, enemy, player);
    void AddDot(const Shared<DoTEffect>& newDot);
    template <class Effect, class... Args>
    void AddDot(Args&&... args) {
        AddDot(Shared<Effect>::Make(std::forward<Args>(args)...));
    }
    // These three stop effects, which then end at the next Update.
    void RemoveDot(std::string_view givenID);
    void RemoveAll(bool keepBuffs = true);
    // Fire cures slow, Water burn, Air poison, Earth shock and Lightning freezing. Chaos cures them all.
    void ApplyStopElement(ElementType givenElement);

    int ActiveDotCount() const { return static_cast<int>(dotDict.size()); }
    bool HasDot(std::string_view dotID) const { return dotDict.contains(dotID); }
    // Steps the effect to find out.
    bool DotIsActive(std::string_view givenID);
    void AnnounceStatusEvent(const DoTEffect& givenDot, bool givenStatus) const;

    Ref<Entity> entity;
    OrderedMap<std::string, Shared<DoTEffect>> dotDict;

private:
    Shared<DoTEffect> Find(std::string_view id) const;
    // The entity steps this only while it holds an effect.
    void TellEntityHeld(bool held) const;
};
