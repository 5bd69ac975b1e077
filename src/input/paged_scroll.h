#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

class Button;
class Fields;
class GridLayout;
class ScrollView;
class Text;

// Turns the horizontal scroll view on its object into pages, which buttons, swipes or a timer turn.
class ScrollPageTool : public Component, public DragHandler {
public:
    static constexpr float SCROLL_SMOOTH_TIME = 0.2f;

    void Bind(Fields& f) override;
    void Update() override;
    void OnBeginDrag(const PointerEvent&) override { scrollNeedMove = false; }
    void OnEndDrag(const PointerEvent& event) override;

    // A page holds `perPage.x` columns and `perPage.y` rows. There is always at least one page.
    void InitManager(int itemCount, Vec2 perPage, bool resizeContent = false, int page = 0);
    // The same for the grid's active children, with the template's settings.
    void ChangePage();
    void ChangePage(int page, bool animated);
    // One page back for a negative direction, and otherwise one on.
    void Paging(int direction);
    void ShowButtonPage(bool show) const;
    void SetButtonStatus(bool enabled);

    int m_nowPage = 0, m_pageCount = 1;
    float m_pageAreaSize = 0;  // From one page to the next, in scroll position.

private:
    void ResizeContent(Vec2 perPage) const;
    void ShowPage();
    void ScrollTo(float position) const;
    void Snap();

    Ref<Button> pageLastButton, pageNextButton;
    Ref<Text> pageNumText;
    Ref<GridLayout> itemConnect;
    Ref<ScrollView> scrollRect;
    bool buttonPageEnable = true;
    int m_dragNum = 1;  // The shortest swipe that turns a page, in tenths of one.
    bool IsAutoPage = false;
    float autoTime = 3;  // In hundreds of frames.
    Vec2 ranks{1, 1};
    bool isNeedChangeSize = false;
    int pageNumber = 0;

    bool isEventRegistered = false, scrollNeedMove = false;
    float scrollMoveSpeed = 0, autoTempTime = 0;
};
