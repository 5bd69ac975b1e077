/*
 * Carries one hit's report between devices as JSON text. A single member table, VisitMembers,
 * serves both directions: ToJson walks it with a visitor that writes, FromJson with one that
 * reads, so the keys on the two sides cannot drift apart. The overloads of Write and Read then
 * choose the conversion by each member's type. A field added to the record travels only once it is
 * also listed in the table.
 */
#include "core/combat/damage_info.h"
#include "core/combat/health.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/vector.h"

namespace {

// Names every member, in the order of the text.
template <class Info, class Visitor>
void VisitMembers(Info& info, const Visitor& member) {
    // On reading, the separate numbers come after the whole vector, and so win where both are
    // present.
    const auto vector = [&](const std::string& key, auto& value) {
        member(key, value);
        member(key + "_x", value.x);
        member(key + "_y", value.y);
    };
    member("d_calcShowDamageNumbers", info.d_calcShowDamageNumbers);
    member("d_dmgStr", info.d_dmgStr);
    vector("d_dpos", info.d_dpos);
    member("d_textColor", info.d_textColor);
    member("d_borderColor", info.d_borderColor);
    vector("d_currentPosition", info.d_currentPosition);
    member("d_cur", info.d_cur);
    member("d_textSize", info.d_textSize);
    member("d_isCritical", info.d_isCritical);
    member("d_icon", info.d_icon);
    member("e_showDamageEffect", info.e_showDamageEffect);
    member("e_impactAudioID", info.e_impactAudioID);
    member("e_showHitSpark", info.e_showHitSpark);
    member("hitType", info.hitType);
    member("isFlash", info.isFlash);
    member("flashTime", info.flashTime);
    member("isFaceTarget", info.isFaceTarget);
    member("faceTarget", info.faceTarget);
    member("attackGuarded", info.attackGuarded);
    member("attackShielded", info.attackShielded);
    member("attackBlocked", info.attackBlocked);
    member("canHitStun", info.canHitStun);
    vector("attackPos", info.attackPos);
    member("atkDamage", info.atkDamage);
    member("isStatusEffect", info.isStatusEffect);
    member("attackEntityName", info.attackEntityName);
}

Data Write(Data plain) { return plain; }
Data Write(Vec2 v) { return Data::Map({{"x", v.x}, {"y", v.y}}); }
Data Write(Color c) { return Data::Map({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}); }
// Enums travel as numbers, so host and guest must number their members alike.
Data Write(NamedEnum auto value) { return static_cast<int>(value); }

// The current value is the fallback, so a missing number, flag or text leaves what the fresh
// record held.
void Read(const Data& data, bool& value) { value = data.Bool(value); }
void Read(const Data& data, int& value) { value = data.Int(value); }
void Read(const Data& data, float& value) { value = data.Float(value); }
void Read(const Data& data, std::string& value) { value = data.String(value); }
void Read(const Data& data, Vec2& value) { value = {data["x"].Float(), data["y"].Float()}; }
void Read(const Data& data, Color& value) {
    value = {data["r"].Float(), data["g"].Float(), data["b"].Float(), data["a"].Float()};
}

// The text comes from another device, so a number that is no member is not taken.
template <NamedEnum E>
void Read(const Data& data, E& value) {
    // A missing number reads as -1, which changes nothing unless the enum has a member of that
    // number.
    for (const E known : EnumValues<E>()) {
        if (static_cast<int>(known) == data.Int(-1)) value = known;
    }
}

}  // namespace

std::string Health::DamageInfo::ToJson() const {
    Data data = Data::Map();
    VisitMembers(*this, [&](std::string_view key, const auto& value) { data.Set(key, Write(value)); });
    return data.Json();
}

std::optional<Health::DamageInfo> Health::DamageInfo::FromJson(std::string_view json) {
    const std::optional<Data> data = Data::Parse(json);
    // An array or a bare number also parses, but has no keys to read, so it fails like broken
    // text.
    if (!data || !data->IsMap()) return std::nullopt;
    DamageInfo info;
    VisitMembers(info, [&](std::string_view key, auto& value) { Read((*data)[key], value); });
    return info;
}
