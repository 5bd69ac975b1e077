#pragma once

#include "engine/base/named_enum.h"

// The kinds of place that the minimap marks and the compass points to.
NAMED_ENUM(CompassIndicatorType, Exit, ItemMerchant, SpellMerchant, MiscRoom, CursedStore, PinataRoom, NurseRoom,
           SlotsRoom, CollectorRoom, Arcana, Relic, HealthPowerup, TailorRoom, StartRoom, BankerRoom, TreasureChest);

// One of the rooms of which a floor has a single one.
constexpr bool IsMiscRoomType(CompassIndicatorType type) {
    using enum CompassIndicatorType;
    return (type >= CursedStore && type <= CollectorRoom) || type == TailorRoom || type == BankerRoom;
}
