#pragma once

#include "attacks/thrown/thrown_item.h"
#include "engine/base/ref.h"
#include "engine/scene/template.h"

class Attack;

// A small blob that is spat at a spot, and bursts there. Its clip "Dead" strikes, and removes it.
class ThrownMiniBlob : public ThrownItem {
public:
    static const ::Template* Template() { return ::Template::Find("ThrownItems/ThrownMiniBlob"); }

    void Awake() override;
    void InitThrow() override;

    Ref<Attack> attack;

protected:
    void OnLanding() override;

private:
    void SortIn(std::string_view layer) const;

    bool deadAnimPlayed = false;
};
