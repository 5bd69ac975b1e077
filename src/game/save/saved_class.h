#pragma once

#include <string_view>

// What a record or an enumeration is called in the saved files. See record_codec.h.
struct SavedClass {
    std::string_view name;  // a nested class is "Outer+Inner"
    bool isValue = false;   // written in place, and never null
    std::string_view library = "Quorvane";
};
