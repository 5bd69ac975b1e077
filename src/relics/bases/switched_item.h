#pragma once

#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "relics/item.h"

// A relic with one operation for both directions. It joins its group or set by itself.
class SwitchedItem : public Item {
public:
    using Item::Item;

    void Activate() override {
        if (!GroupItemCreated(parentGroupID) && !SetItemCreated()) Switch(true);
    }
    void Deactivate() override { Switch(false); }

protected:
    // Called only with an owner that suits it.
    virtual void SetModStatus(bool status) = 0;
    virtual bool SuitsOwner() { return parentEntity && parentEntity->health; }

private:
    void Switch(bool status) {
        if (SuitsOwner()) SetModStatus(status);
    }
};

// The same, for a relic that does nothing unless a player holds it.
class PlayerItem : public SwitchedItem {
public:
    using SwitchedItem::SwitchedItem;

protected:
    bool SuitsOwner() override { return SetParentAsPlayer(); }
};
