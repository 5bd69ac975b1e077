#pragma once

#include "core/combat/attack_info.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/inventory.h"

class Entity;

// A relic that breaks: held by a player, it counts the blows that cost its holder health (or, with `useMaxDamage`, the
// health they cost), and at `maxHits` (or `maxDamage`) its `Break` takes it away with the notice of its loss.
class GlassItem : public OnTakeDamageItem {
public:
    explicit GlassItem(std::string_view id) : OnTakeDamageItem(id) { activateOnActual = true; }

    void SetHandlers(bool status) override {
        if (SetParentAsPlayer()) OnTakeDamageItem::SetHandlers(status);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (!parentPlayer) return;
        if (useMaxDamage) {
            curDamage += hit.damage;
            if (curDamage >= maxDamage) Break();
        } else if (++curHits >= maxHits) {
            Break();
        }
    }
    virtual void Break() {
        if (parentPlayer && parentPlayer->inventory) parentPlayer->inventory->RemoveItem(ID, true, true);
    }

    int maxHits = 10, maxDamage = 100;
    bool useMaxDamage = false;
    int curHits = 0, curDamage = 0;
};
