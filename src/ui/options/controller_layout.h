#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class Sprite;

NAMED_ENUM(ControllerPlatform, PS4, Switch, Xbox);
NAMED_ENUM(ControllerLayoutType, TypeA, TypeB);

// A picture of a gamepad, and what each of its buttons does. The template chooses the family and the layout.
class ControllerLayoutUI : public Component {
public:
    static Ref<ControllerLayoutUI> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override { Toggle(true); }

    void Toggle(bool enable) const;
    // Picks each family's picture and labels its buttons.
    void InitRefs() const;

    ControllerPlatform controllerPlatform = ControllerPlatform::Xbox;
    ControllerLayoutType controllerLayoutType = ControllerLayoutType::TypeA;

private:
    static inline Ref<ControllerLayoutUI> instance;

    // By layout. The Switch has a third, for two players with half a pad each.
    std::vector<const Sprite*> ps4Images, xboxImages, switchImages;
};
