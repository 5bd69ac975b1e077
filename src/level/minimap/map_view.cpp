/*
 * Switches a map's camera and canvas on and off together and fits its labels to the current
 * language. Set-up records where the skull row was made, and each showing fits the labels anew
 * from that place, so a language chosen while the map was hidden is taken up.
 */
#include "level/minimap/map_view.h"

#include <algorithm>

#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/text/text_manager.h"

namespace {

// A laid-out object's rectangle in its parent's space, given the parent's rectangle in that space.
Rect AreaInParent(const Layout& layout, const Rect& parentArea) {
    // The object's own area is relative to its anchor point: with that at x 100, a shift of 5 and
    // an area from -10 to 10, it spans 95 to 115.
    const Vec2 anchorPoint = layout.AnchorPoint(parentArea);
    const Rect own = layout.AreaIn(parentArea);
    return Rect::FromCorners(own.Min() + anchorPoint + layout.At(), own.Max() + anchorPoint + layout.At());
}

}  // namespace

void MapView::Bind(Fields& f) {
    f("minimapCamera", minimapCamera)("canvas", canvas)("revealPercentageText", revealPercentageText);
    f("floorIndicatorText", floorIndicatorText)("enemyIndicatorTrans", enemyIndicatorTrans)("enemySkullsTrans",
                                                                                            enemySkullsTrans);
    f("transparentBG", transparentBG);
}

void MapView::SetUp() {
    Object().SurviveLoads();
    // Has to be read before the first SetFontSize, which moves the row.
    enemySkullsAnchoredPos = Layout::Of(*enemySkullsTrans).At();
    TextManager::AddUIRef("minimap-enemyIcons", enemyIndicatorTrans->Get<Text>());
    TextManager::AddUIRef("", floorIndicatorText);
    TextManager::AddUIRef("", revealPercentageText);
    Show(false);
}

bool MapView::IsActive() const { return minimapCamera->Enabled(); }

void MapView::Show(bool shown) {
    if (shown) SetFontSize();
    minimapCamera->SetEnabled(shown);
    canvas->SetEnabled(shown);
}

void MapView::SetFontSize() {
    const std::span<const LabelFit> fits = LabelFits();
    const auto found = std::ranges::find(fits, TextManager::currentLanguage, &LabelFit::language);
    const LabelFit fit = found != fits.end() ? *found : LabelFit{TextManager::currentLanguage, 1, 1, 0};
    floorIndicatorText->Object().SetLocalScale(Vec2::One * fit.floorScale);
    revealPercentageText->Object().SetLocalScale(Vec2::One * fit.percentageScale);
    Layout& skulls = Layout::Of(*enemySkullsTrans);
    // Back to its first place before SkullRoom measures it, or the last language's shift would
    // count against the room.
    skulls.SetAt(enemySkullsAnchoredPos);
    // The offsets were made for words of other lengths: a row moved right stops at the map's frame.
    const float offset = fit.skullOffset / Text::fontSizePerUnit;
    // An offset of 3 with room for 2 moves the row by 2, and with no room by 0; one of -3 is
    // applied whole.
    skulls.SetAt(enemySkullsAnchoredPos + Vec2(offset > 0 ? std::min(offset, std::max(SkullRoom(), 0.0f)) : offset, 0));
}

float MapView::SkullRoom() const {
    SceneObject& label = *enemyIndicatorTrans;
    const Rect labelArea = Layout::AreaOf(label), parentArea = Layout::AreaOf(*label.Parent());
    const float rowRight = AreaInParent(Layout::Of(*enemySkullsTrans), labelArea).Max().x;
    // Where the label's origin lies in its parent: an area from -20 in its own space and from 30
    // in the parent's gives 50. A row ending at 25 then ends at 75, and a frame ending at 90
    // leaves 15.
    const float labelX = AreaInParent(Layout::Of(label), parentArea).Min().x - labelArea.Min().x;
    // The frame is the label's parent, or stands beside it.
    const float frameRight = transparentBG.Get() == label.Parent()
                                 ? parentArea.Max().x
                                 : AreaInParent(Layout::Of(*transparentBG), parentArea).Max().x;
    return frameRight - (labelX + rowRight);
}
