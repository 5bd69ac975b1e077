#pragma once

#include "attacks/thrown/thrown_item.h"
#include "engine/base/ref.h"

class Attack;
class Template;

// A small blob that is spat at a spot, and bursts there. Its clip "Dead" strikes, and removes it.
class ThrownMiniBlob : public ThrownItem {
public:
    static const ::Template* Template();

    void Awake() override;
    void InitThrow() override;

    Ref<Attack> attack;

protected:
    void OnLanding() override;

private:
    void SortIn(std::string_view layer) const;

    bool deadAnimPlayed = false;
};
