/*
 * Turns one scroll position into numbered stops and glides between them. InitManager works out how
 * many pages the items fill and how far apart the stops lie, and paging relies on those two
 * values. Buttons, swipes and the timer all end in ChangePage(int, bool), which clamps the page,
 * refreshes the number and buttons, and either jumps or raises scrollNeedMove. Update then lets
 * Snap move the view until it arrives; a new drag lowers the flag, so the glide does not fight the
 * finger.
 */
#include "input/paged_scroll.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_rules.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_view.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"

REGISTER_COMPONENT(ScrollPageTool);

void ScrollPageTool::Bind(Fields& f) {
    f("pageLastButton", pageLastButton)("pageNextButton", pageNextButton)("pageNumText", pageNumText);
    f("itemConnect", itemConnect)("scrollRect", scrollRect)("buttonPageEnable", buttonPageEnable);
    f("m_dragNum", m_dragNum)("IsAutoPage", IsAutoPage)("autoTime", autoTime);
    f("ranks", ranks)("isNeedChangeSize", isNeedChangeSize)("pageNumber", pageNumber);
}

void ScrollPageTool::InitManager(int itemCount, Vec2 perPage, bool resizeContent, int page) {
    // Setup can run again for a new item count, and a handler added twice would turn two pages for
    // one click.
    if (!std::exchange(isEventRegistered, true)) {
        pageLastButton->onClick.Add(this, [this] { Paging(-1); });
        pageNextButton->onClick.Add(this, [this] { Paging(1); });
    }
    // Both counts are at least one, so nothing divides by zero. Rounding up, 13 items at 6 a page
    // give (13 + 5) / 6 = 3 pages.
    const int capacity = std::max(1, Math::ToInt(perPage.x * perPage.y));
    m_pageCount = std::max(1, (itemCount + capacity - 1) / capacity);
    // Positions run from 0 to 1, so 5 pages have 4 gaps of 0.25.
    m_pageAreaSize = m_pageCount > 1 ? 1 / static_cast<float>(m_pageCount - 1) : 0;
    if (resizeContent) ResizeContent(perPage);
    ChangePage(page, true);
}

void ScrollPageTool::ResizeContent(Vec2 perPage) const {
    const GridLayout& grid = *itemConnect;
    // The width counts a gap after every column, the last included, so that all pages are equally
    // wide; the height counts gaps only between rows.
    const float width = perPage.x * (grid.cell.x + grid.spacing.x) * static_cast<float>(m_pageCount);
    const float height = perPage.y * grid.cell.y + (perPage.y - 1) * grid.spacing.y + grid.padding.Total().y;
    Layout::Of(grid.Object()).Resize({width, height});
}

void ScrollPageTool::ChangePage() {
    const auto count = std::ranges::count_if(itemConnect->Object().ChildList(), &SceneObject::IsActiveSelf);
    InitManager(static_cast<int>(count), ranks, isNeedChangeSize, pageNumber);
}

void ScrollPageTool::ChangePage(int page, bool animated) {
    m_nowPage = std::clamp(page, 0, m_pageCount - 1);
    ShowPage();
    scrollMoveSpeed = 0;
    scrollNeedMove = animated && m_pageCount > 1;
    if (!animated && m_pageCount > 1) ScrollTo(m_pageAreaSize * static_cast<float>(m_nowPage));
}

void ScrollPageTool::Paging(int direction) {
    // Clamped before comparing, so a press at either end does not restart the glide.
    const int page = std::clamp(m_nowPage + (direction < 0 ? -1 : 1), 0, m_pageCount - 1);
    if (page != m_nowPage) ChangePage(page, true);
}

void ScrollPageTool::ShowPage() {
    pageNumText->SetText(Format("{}/{}", m_nowPage + 1, m_pageCount));
    scrollRect->SetEnabled(m_pageCount > 1);
    pageLastButton->SetInteractable(buttonPageEnable && m_nowPage > 0);
    pageNextButton->SetInteractable(buttonPageEnable && m_nowPage < m_pageCount - 1);
}

void ScrollPageTool::ShowButtonPage(bool show) const {
    for (const Ref<Button>& button : {pageLastButton, pageNextButton}) button->Object().SetActive(show);
}

void ScrollPageTool::SetButtonStatus(bool enabled) {
    buttonPageEnable = enabled;
    if (!enabled) ShowPage();
}

void ScrollPageTool::ScrollTo(float position) const {
    scrollRect->SetScrollPosition({position, scrollRect->ScrollPosition().y});
}

void ScrollPageTool::OnEndDrag(const PointerEvent&) {
    const float swipe = scrollRect->ScrollPosition().x - m_pageAreaSize * static_cast<float>(m_nowPage);
    // With 5 pages and m_dragNum at 2, a swipe must cover 0.25 / 10 * 2 = 0.05. A shorter one asks
    // for the current page again, which glides back.
    const bool turns = std::abs(swipe) >= m_pageAreaSize / 10 * static_cast<float>(m_dragNum);
    ChangePage(m_nowPage + (!turns ? 0 : swipe < 0 ? -1 : 1), true);
}

void ScrollPageTool::Update() {
    constexpr float autoStep = 0.01f;
    if (scrollNeedMove) Snap();
    if (!IsAutoPage || (autoTempTime += autoStep) < autoTime) return;
    autoTempTime = 0;
    // The remainder brings the last page round to the first.
    ChangePage((m_nowPage + 1) % m_pageCount, true);
}

// In real time, because the menus that have pages stop the game.
void ScrollPageTool::Snap() {
    constexpr float nearEnough = 0.01f;
    const float position = scrollRect->ScrollPosition().x, target = m_pageAreaSize * static_cast<float>(m_nowPage);
    // The last stretch below 0.01 is jumped, which ends the glide exactly on the stop.
    scrollNeedMove = std::abs(position - target) >= nearEnough;
    ScrollTo(scrollNeedMove
                 ? Math::SmoothDamp(position, target, scrollMoveSpeed, SCROLL_SMOOTH_TIME, Time::UnscaledDelta())
                 : target);
}
