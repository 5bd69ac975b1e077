#include "bake/data/color_names.h"
#include "bake/kit/error.h"
#include "bake/kit/kind.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

// A finished file that goes into the archives as it is.
class CopyKind : public Kind {
    void Bake(Job& job) const override { job.AddFile(job.Path(), job.Text()); }
};

// Under Sprites/ a picture joins the atlas; elsewhere it is a whole texture.
class PngKind : public Kind {
    void Bake(Job& job) const override {
        std::optional<Image> image = Image::FromPng(job.Text());
        if (!image) throw Error({job.Path()}, "this is not a PNG picture");
        if (!job.Path().starts_with("Sprites/")) return job.AddFile(job.Path(), job.Text());
        job.AddSprite({job.Id(), *image, {float(image->Width()) / 2, float(image->Height()) / 2}});
    }
};

// Under Data/, YAML becomes JSON of the same name. Elsewhere it is left for other kinds to read.
class YamlKind : public Kind {
    void Bake(Job& job) const override {
        if (!job.Path().starts_with("Data/")) return;
        job.AddFile(job.Folder() + "/" + job.Name() + ".json", WithHexColorFields(job.Yaml()).Json());
    }
};

// YAML that becomes JSON and keeps its path.
class RecordKind : public Kind {
    void Bake(Job& job) const override { job.AddFile(job.Path(), WithHexColorFields(job.Yaml()).Json()); }
};

REGISTER_KIND(PngKind, ".png");
REGISTER_KIND(YamlKind, ".yaml");
REGISTER_KIND(RecordKind, ".mat");

[[maybe_unused]] const bool registeredCopies = [] {
    for (const char* extension : {".json", ".xml", ".tmx", ".wav", ".mp3", ".ttf", ".otf", ".txt"}) {
        RegisterKind(extension, std::make_unique<CopyKind>());
    }
    return true;
}();

}  // namespace
}  // namespace bake
