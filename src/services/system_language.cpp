/*
 * Matches the device's language tag against a fixed list and returns the first hit, or English for
 * both the game and the services.
 */
#include "services/system_language.h"

#include "core/language.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "services/publisher/common.h"

NearestLanguage SystemLanguage() {
    using enum Language;
    // The longer tags come first.
    constexpr std::pair<std::string_view, NearestLanguage> byTag[] = {
        {"zh-tw", {ChineseTraditional, LangType::ZH_TW}},
        {"zh-hk", {ChineseTraditional, LangType::ZH_TW}},
        {"zh-mo", {ChineseTraditional, LangType::ZH_TW}},
        {"zh-hant", {ChineseTraditional, LangType::ZH_TW}},
        {"zh", {Chinese, LangType::ZH_CN}},
        {"fr", {French, LangType::FR}},
        {"de", {German, LangType::DE}},
        {"ja", {Japanese, LangType::JP}},
        {"ko", {Korean, LangType::KR}},
        {"ru", {Russian, LangType::RU}},
        {"es", {Spanish, LangType::ES}},
    };
    // The closing hyphen makes whole subtags match: "zh-TW" becomes "zh-tw-" and hits "zh-tw-", a
    // bare "fr" hits "fr-", but "fro" doesn't.
    const std::string system = ToLower(Platform::SystemLanguage()) + "-";
    for (const auto& [tag, language] : byTag) {
        if (system.starts_with(Format("{}-", tag))) return language;
    }
    return {};
}
