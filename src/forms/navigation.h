#pragma once
// Choosing the field an entry form edits next: the movement commands, mouse
// clicks on prompts and fields, and the vertical scroll bar of the frame. The
// rules only set the target; the form's processing loop makes it current.
//
// Fields are kept in the order they were added, which the forms make reading
// order (row by row, left to right). Nothing here sorts.

#include <cstdint>
#include <vector>

#include "screen/commands.h"

struct FormField;
class PictureField;
class Window;

enum class ClickResult { none, onCurrentField, onOtherField };

// Screen options of an entry form.
constexpr std::uint8_t soFormsOwn = 0x01;      // set by the forms; no effect on an entry form
constexpr std::uint8_t soScrollToEnds = 0x02;  // the scroll bar's arrows go to the first/last row
constexpr std::uint8_t soDrawn = 0x80;         // fields prepared and the whole form drawn

// Wrap modes: moving past either end goes to the other, or stays.
constexpr std::uint8_t wrapToOtherEnd = 1, wrapNever = 0;

// A field that cannot take the cursor: no editable position, or outside the window.
constexpr std::uint16_t errCannotShowField = 8305;

struct Navigation {
    static constexpr int none = -1;

    std::vector<FormField*> fields;  // add order; the form owns the fields
    int current = none;              // index of the field being (or last) edited
    int target = none;               // index of the field to edit next
    std::uint8_t wrapMode = wrapToOtherEnd;
    std::uint8_t screenOptions = soScrollToEnds;
    int firstRow = 0, lastRow = 0;  // rows of the first and last field; 0 until prepared

    int count() const { return static_cast<int>(fields.size()); }
    bool prepared() const { return firstRow != 0 || lastRow != 0; }
    FormField& currentField() const { return *fields[current]; }
    // Window column of the current field's cursor: vertical moves carry it.
    int cursorColumn() const;

    // Clears the drawn option and the first/last field states, takes the
    // extents, and gives the window's vertical bar (if any) its range.
    void prepareFields(Window* window);

    void nextField();
    void previousField();
    void firstField();
    void lastField();
    void fieldAbove();
    void fieldBelow();
    // direction -1: a field of the first row, +1: of the last row.
    void pageMove(int direction);
    // Within the run of fields sharing the target's row: the right-most one
    // starting at or left of the column, else the run's first.
    bool pickInRow(int column);
    // The field nearest a row (a scroll bar position), chosen by the current
    // field's column; no target when that is the current field's row.
    void fieldAtRow(int row);
    // The field with an id, or nullptr. Ids are add positions, so this is an index.
    FormField* fieldById(int id) const;

    // Cursor on the field's first editable position, scroll bar on its row.
    // 0, or errCannotShowField.
    std::uint16_t showField(const PictureField& field, Window& window) const;
    void showScrollPosition(Window& window) const;
    // A left click on a screen cell: which field it selects, if any. Clicks
    // on the vertical bar move the target and give none.
    ClickResult classifyClick(Command command, Window& window, int screenRow, int screenCol);

  private:
    // Past either end: the other end with wrapping, else stay.
    int wrapTo(int otherEnd) const { return wrapMode != wrapNever ? otherEnd : current; }
};
