#pragma once

#include "engine/scene/component.h"

// Makes `list NAME` print what the function returns.
#define PLAYTEST_LIST(name, function) \
    [[maybe_unused]] static const bool JOIN_TOKENS(listAdded, __LINE__) = AddPlaytestList(name, function)

bool AddPlaytestList(std::string_view name, std::vector<std::string> (*ids)());
