#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/ui/layout.h"

class Fields;
class Text;

// Puts the active children into cells of one size, row by row or, with `byColumn`, column by column.
class GridLayout : public LayoutRule {
public:
    void Bind(Fields& f) override;
    void Apply() override;

    Vec2 cell{24, 24};
    Vec2 spacing;
    Margins padding;
    // Fixes one of the two counts. With neither, as many columns as fit.
    int columns = 0;
    int rows = 0;
    bool byColumn = false;
    Align align{0, 1};
    bool fit = false;  // Resizes the object to hold the cells, as the content of a scroll view must.
};

// Lines up the active children at their own sizes, from the top down or from left to right. A child that is anchored to
// stretch across the line goes on doing so.
class StackLayout : public LayoutRule {
public:
    void Bind(Fields& f) override;
    void Apply() override;

    bool horizontal = false;
    float spacing = 0;
    Margins padding;
    Align align{0.5f, 0.5f};
    bool fit = false;  // Resizes the object along the line to hold the children.
};

// Resizes its object to a text's preferred size, as drawn at the scales between the two: a label, or the bubble
// around one.
class FitToText : public LayoutRule {
public:
    void Bind(Fields& f) override;
    void Apply() override;

    Ref<Text> text;  // The first one on or under the object, unless it is given.
    bool width = false;
    bool height = true;
    Margins padding;
};
