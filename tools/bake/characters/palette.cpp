/*
 * Paints a palette as a texture and tells other code which columns a material owns. PaintPalette
 * gives the materials their runs of columns in source order and fills each row with the tones that
 * RowTones finds. FindMaterial adds up the same widths in the same order, so its roles match the
 * painted columns only while both walk `materials` alike.
 */
#include "bake/characters/palette.h"

#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

// A row takes what it does not name from the row that it is `like`, and in the end from row 0.
const Node& RowTones(const Node& rows, int row, const std::string& material) {
    const Node& look = rows[std::to_string(row)];
    if (look.Has(material) || row == 0) return look.Need(material);
    const int like = look["like"].Int(0);
    // Steps must lead to a lower row, so the recursion ends at row 0, where a missing material is
    // an error.
    if (like >= row || like < 0) look.Fail("a row can only be like an earlier one");
    return RowTones(rows, like, material);
}

class PaletteKind : public Kind {
public:
    void Bake(Job& job) const override { job.AddTexture(job.Id(), PaintPalette(job.Yaml())); }
};

REGISTER_KIND(PaletteKind, ".palette");

}  // namespace

Image PaintPalette(const Node& palette) {
    palette.AllowKeys({"materials", "height", "rows"});
    const Node& materials = palette.Need("materials");
    const Node& rows = palette.Need("rows");
    std::vector<std::string_view> rowKeys{"like"};
    int width = 0;
    for (const Node& material : materials) {
        rowKeys.push_back(material.Key());
        width += material.Int();
    }
    for (const Node& row : rows) row.AllowKeys(rowKeys);

    Image image(width, palette.Need("height").Int());
    for (int row = 0; row < image.Height(); row++) {
        int column = 0;
        for (const Node& material : materials) {
            const Node& tones = RowTones(rows, row, material.Key());
            const Ramp ramp = ReadRamp(tones);
            // For a material 3 wide, a ramp of 5 gives tones 2, 3 and 4, while a ramp of 2 fails
            // here instead of shifting the columns after it.
            if (ramp.Size() < material.Int()) tones.Fail(material.Key() + " needs " + material.String() + " tones");
            // A longer ramp gives its light end.
            for (int tone = ramp.Size() - material.Int(); tone < ramp.Size(); tone++)
                image.Set(column++, row, ramp[tone]);
        }
    }
    return image;
}

std::optional<Ramp> FindMaterial(const Node& palette, std::string_view name) {
    int column = 0;
    for (const Node& material : palette["materials"]) {
        if (material.Key() == name) {
            Ramp ramp;
            // Roles count across the whole texture: after a material 3 wide, one 4 wide gets roles
            // 3 to 6.
            for (int tone = 0; tone < material.Int(); tone++) ramp.tones.push_back(Rgba::Role(column + tone));
            return ramp;
        }
        column += material.Int();
    }
    return std::nullopt;
}

}  // namespace bake
