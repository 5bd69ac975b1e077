#pragma once

#include "core/language.h"
#include "services/publisher/common.h"

// The nearest to the device's language that the game and the publisher's services have.
struct NearestLanguage {
    Language ofGame = Language::English;
    LangType ofServices = LangType::EN;
};

NearestLanguage SystemLanguage();
