#include "services/system_language.h"
#include "core/language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A first start, which has no settings yet, speaks the device's language, or English where the game lacks it.
TEST(SystemLanguageTest, EveryShippedLanguageIsReachedFromTheDevicesLocale) {
    for (const char* other : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(other);
    using enum Language;
    const std::pair<const char*, Language> locales[] = {
        {"zh_CN.UTF-8", Chinese},      {"zh_TW.UTF-8", ChineseTraditional},
        {"zh_HK", ChineseTraditional}, {"en_GB.UTF-8", English},
        {"ja_JP.UTF-8", Japanese},     {"ko_KR.UTF-8", Korean},
        {"es_MX.UTF-8", Spanish},      {"fr_CA.UTF-8", French},
        {"de_AT.UTF-8", German},       {"ru_RU.UTF-8", Russian},
        {"pt_BR.UTF-8", English},      {"C", English},
    };
    for (const auto& [locale, language] : locales) {
        setenv("LANG", locale, 1);
        EXPECT_EQ(SystemLanguage().ofGame, language) << locale;
    }
}

}  // namespace
