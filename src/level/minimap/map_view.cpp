#include "level/minimap/map_view.h"

#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/text/text_manager.h"

void MapView::Bind(Fields& f) {
    f("minimapCamera", minimapCamera)("canvas", canvas)("revealPercentageText", revealPercentageText);
    f("floorIndicatorText", floorIndicatorText)("enemyIndicatorTrans", enemyIndicatorTrans)("enemySkullsTrans",
                                                                                            enemySkullsTrans);
}

void MapView::SetUp() {
    Object().SurviveLoads();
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
    Layout::Of(*enemySkullsTrans).SetAt(enemySkullsAnchoredPos + Vec2(fit.skullOffset / Text::fontSizePerUnit, 0));
}
