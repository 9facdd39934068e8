#pragma once
// Choosing the field an entry form edits next: the movement commands, mouse
// clicks on prompts and fields, and the vertical scroll bar of the frame. The
// rules only set the target; the form's processing loop makes it current.
//
// Fields are kept in the order they were added, which the forms make reading
// order (row by row, left to right). Nothing here sorts.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/commands.h"

struct FormField;
class PictureField;
class Window;

enum class ClickResult { none, onCurrentField, onOtherField };

// Screen options of an entry form.
constexpr std::uint8_t soFormsOwn = 0x01;      // set by the forms; no effect on an entry form
constexpr std::uint8_t soScrollToEnds = 0x02;  // the scroll bar's arrows go to the first/last row
// A field shows the same text current or not (a time field with no time keeps its ':'), so
// that moving changes no text for a screen reader to read out.
constexpr std::uint8_t soSteadyText = 0x04;
constexpr std::uint8_t soDrawn = 0x80;  // fields prepared and the whole form drawn

// Wrap modes: moving past either end goes to the other, or stays.
constexpr std::uint8_t wrapToOtherEnd = 1, wrapNever = 0;

// A field that cannot take the cursor: no editable position, or outside the window.
constexpr std::uint16_t errCannotShowField = 8305;

class Navigation {
  public:
    static constexpr int none = -1;
    using Fields = std::vector<std::unique_ptr<PictureField>>;

    // The form's own list, in add order, which outlives the navigation: it
    // is read where it stands, so a field added later is seen at once.
    explicit Navigation(const Fields& fields) : fields_(&fields) {}

    int count() const { return static_cast<int>(fields().size()); }
    int current() const { return current_; }  // index of the field being (or last) edited
    int target() const { return target_; }    // index of the field to edit next
    bool hasTarget() const { return target_ != none; }
    void setTarget(int index) { target_ = index; }
    void clearTarget() { target_ = none; }
    // A target naming the current field is no move.
    void dropTargetIfCurrent() {
        if (target_ == current_) target_ = none;
    }
    // The target (without one, the current field again) becomes current; the target stays.
    void makeTargetCurrent() {
        if (target_ == none) target_ = current_;
        current_ = target_;
    }
    FormField& currentField() const;
    // Window column of the current field's cursor: vertical moves carry it.
    int cursorColumn() const;

    std::uint8_t wrapMode() const { return wrapMode_; }
    // Sets the wrap mode and marks the extents as not prepared.
    void setWrapping(std::uint8_t mode);
    std::uint8_t screenOptions() const { return screenOptions_; }
    void setScreenOptions(std::uint8_t options) { screenOptions_ = options; }
    bool drawn() const { return screenOptions_ & soDrawn; }
    void markDrawn() { screenOptions_ |= soDrawn; }

    // Rows of the first and last field; 0 until prepared.
    int firstRow() const { return firstRow_; }
    int lastRow() const { return lastRow_; }
    bool prepared() const { return firstRow_ != 0 || lastRow_ != 0; }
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
    void pickInRow(int column);
    // The field nearest a row (a scroll bar position), chosen by the current
    // field's column; no target when that is the current field's row.
    void fieldAtRow(int row);
    // The field with an id, or nullptr. Ids are add positions, so this is an index.
    PictureField* fieldById(int id) const;

    // Cursor on the field's first editable position, scroll bar on its row.
    // 0, or errCannotShowField.
    std::uint16_t showField(const PictureField& field, Window& window) const;
    void showScrollPosition(Window& window) const;
    // A left click on a screen cell: which field it selects, if any. Clicks
    // on the vertical bar move the target and give none.
    ClickResult classifyClick(Command command, Window& window, int screenRow, int screenCol);

  private:
    const Fields& fields() const { return *fields_; }
    const FormField& at(int index) const;
    // Past either end: the other end with wrapping, else stay.
    int wrapTo(int otherEnd) const { return wrapMode_ != wrapNever ? otherEnd : current_; }

    const Fields* fields_;
    int current_ = none;
    int target_ = none;
    std::uint8_t wrapMode_ = wrapToOtherEnd;
    std::uint8_t screenOptions_ = soScrollToEnds;
    int firstRow_ = 0, lastRow_ = 0;
};
