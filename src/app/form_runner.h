#pragma once
// What the removal form and the application form share: the look of their
// window, and the steps that run a form from the screen header to the saved
// file, including what happens when the file cannot be written.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/application_file.h"
#include "app/application_file_lines.h"
#include "app/colours.h"
#include "app/field_pictures.h"
#include "forms/entry_form.h"

class TextScreen;

// Builds the form's window as both forms have it: columns 13 to 67 from
// row `top` to `bottom`, framed, saving what it covers, cleared when drawn,
// with the see-through shadow and, with a mouse, the vertical scroll bar, and
// moving past either end of the fields wraps to the other. 0, or errNoMemory.
std::uint16_t initFormWindow(EntryForm& form, int top, int bottom, const ColourScheme& colours);

// Window columns of a prompt, of its field and of the example beside it.
inline constexpr int promptCol = 3, fieldCol = 23, hintCol = 38;

// "BBS NAME           :": a contact line's label as its prompt.
std::string contactPrompt(const char* label);
// The example beside a contact field ("Ex: #:###/##"), or "".
const char* contactExample(applicationfile::Content content);

// A string field with its prompt on `row`, as wide as its picture.
template <std::size_t M, std::size_t N>
void defineTextField(EntryForm& form, const char* prompt, int row, const char (&picture)[M],
                     std::uint16_t helpIndex, FixedString<N>& member) {
    form.defineStringField(prompt, row, promptCol, picture, row, fieldCol,
                           fieldWidth(picture, member), helpIndex, member);
}

// The five fields both forms open with, BBS NAME to VOICE PHONE NUMBER on
// rows `firstRow` on (help indexes 1 to 5): the file's contact lines, each
// prompt its label, with the examples beside the address and the phone numbers.
template <class Record>
void defineContactFields(EntryForm& form, Record& record, int firstRow) {
    const auto& lines = applicationfile::linesOf(record);
    for (std::size_t i = 0; i < applicationfile::contactLineCount; ++i) {
        const char* example = contactExample(lines[i].content);
        if (*example) form.defineLabel(example, firstRow + static_cast<int>(i), hintCol);
    }
    for (std::size_t i = 0; i < applicationfile::contactLineCount; ++i) {
        const applicationfile::FileLine<Record>& line = lines[i];
        const int row = firstRow + static_cast<int>(i);
        const std::string picture = line.picture;
        form.defineStringField(contactPrompt(line.label), row, promptCol, picture, row, fieldCol,
                               static_cast<int>(picture.size()), static_cast<std::uint16_t>(i + 1),
                               line.text(record));
    }
}

// Where a form's window and its shared fields go: the window's rows, the
// row of BBS NAME, and the row of the "** Required **" hint beside the
// password.
struct FormFrame {
    int top, bottom;
    int firstRow, requiredRow;
};

// Builds a form as both are built: the record set to what the form opens
// with, the window (initFormWindow), the five contact fields, the hint, and
// then the form's own fields. 0, or the build status.
template <class Record>
std::uint16_t buildForm(EntryForm& form, Record& record, const Record& opening,
                        const FormFrame& frame, void (*defineOwnFields)(EntryForm&, Record&)) {
    record = opening;
    if (const std::uint16_t status = initFormWindow(form, frame.top, frame.bottom, FormColours))
        return status;
    defineContactFields(form, record, frame.firstRow);
    form.defineLabel("** Required **", frame.requiredRow, hintCol);
    defineOwnFields(form, record);
    return form.buildStatus();
}

// What each form opens with, afresh every time: the file given on the
// command line, or the record's initial values.
ApplicationRecord openingApplication(const OpenedApplication* opened);
RemovalRecord openingRemoval(const OpenedApplication* opened);

// What a form keeps for the run: its entry screen and the record it edits,
// both rebuilt at every opening.
template <class Record>
struct FormState {
    explicit FormState(AppContext& context) : screen(context.console, context.dispatchers.form) {}
    EntryForm screen;
    Record record{};
};

// What differs from one form to the other.
struct FormSteps {
    // Resets the record and builds the form on the screen: 0, or the status.
    std::function<std::uint16_t()> build;
    EntryForm::Hook preEdit;
    EntryForm::Hook postEdit;
    // Writes the application file from the record.
    std::function<SaveResult()> save;
    // What a written file is, for the list of files written.
    ApplicationKind kind = ApplicationKind::New;
    // Writes the record as a draft.
    std::function<SaveResult()> saveDraft;
    // The file's lines as the record stands, undated: the form holds
    // something new when they differ from the lines it opened with.
    std::function<std::vector<std::string>()> contents;
};

// Paints the header, builds the form, processes it until Esc or F10 and
// writes the file on F10, noting it in the context's list and removing its
// draft. A file that cannot be written leaves the form open with everything
// typed, and says why on the status line. When the link is lost the form
// ends and, if it holds something new, writes its draft. Returns the line
// main prints for a draft that could not be written, or nothing. A form
// that cannot be built throws FatalExit.
std::string runForm(AppContext& context, EntryForm& form, const FormSteps& steps);

// The status line text for a failed save: "Cannot save NAME: REASON" when
// the file of the name is as it was, "NAME may be damaged: REASON" when not.
std::string saveFailureText(const SaveResult& result);
// Beeps and shows the failure on row 25 until the next key is read; the
// row's previous cells come back before that key is acted on.
void showSaveFailure(Console& console, const SaveResult& result);
