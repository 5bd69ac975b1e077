#pragma once

#include "engine/base/named_enum.h"

// The language of the game's texts. The numbers are saved in the settings. Zzyzx has no texts and cannot be chosen.
NAMED_ENUM(Language, English, Japanese, Chinese, Spanish, Korean, French, German, Russian, ChineseTraditional,
           Developer, Zzyzx);
