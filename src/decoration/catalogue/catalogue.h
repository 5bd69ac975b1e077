#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Decoration;

// Every kind of decoration that is built, by name. The entries are recipes, in the files beside this one.
class DecorationCatalogue {
public:
    // A new instance. Throws std::out_of_range for an unknown name.
    static std::shared_ptr<Decoration> Make(std::string_view name);
    // The same, but none for a kind that is listed as not built, as "Decorations/<name>".
    static std::shared_ptr<Decoration> MakeIfBuilt(std::string_view name);
    static std::vector<std::string> Names();
};
