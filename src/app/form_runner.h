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
#include "app/field_pictures.h"
#include "forms/entry_form.h"

class TextScreen;

// Frame characters, the see-through shadow and the vertical scroll bar.
void decorateFormWindow(EntryForm& screen);

// The window both forms open: framed, saving what it covers, cleared when drawn.
inline constexpr std::uint32_t formWindowOptions = woFramed | woSaveUnder | woClear;

// Window columns of a prompt, of its field and of the example beside it.
inline constexpr int promptCol = 3, fieldCol = 23, hintCol = 38;

// A string field with its prompt on `row`, as wide as its picture.
template <std::size_t M, std::size_t N>
void defineTextField(EntryForm& screen, const char* prompt, int row, const char (&picture)[M],
                     std::uint16_t helpIndex, FixedString<N>& member) {
    screen.defineStringField(prompt, row, promptCol, picture, row, fieldCol,
                             fieldWidth(picture, member), helpIndex, member);
}

// The five fields both forms open with, BBS NAME to VOICE PHONE NUMBER on
// rows `firstRow` on (help indexes 1 to 5), with the examples beside the
// address and the phone numbers.
template <class Record>
void defineContactFields(EntryForm& screen, Record& record, int firstRow) {
    const int row = firstRow;
    screen.defineLabel("Ex: #:###/##", row + 2, hintCol);
    screen.defineLabel("Ex: ###-###-####", row + 3, hintCol);
    screen.defineLabel("Ex: ###-###-####", row + 4, hintCol);
    defineTextField(screen, "BBS NAME           :", row, pictures::bbsName, 1, record.bbsName);
    defineTextField(screen, "SYSOP NAME         :", row + 1, pictures::sysopName, 2,
                    record.sysopName);
    defineTextField(screen, "FIDONET ADDRESS    :", row + 2, pictures::address, 3,
                    record.fidonetAddress);
    defineTextField(screen, "BBS PHONE NUMBER   :", row + 3, pictures::phone, 4, record.bbsPhone);
    defineTextField(screen, "VOICE PHONE NUMBER :", row + 4, pictures::phone, 5, record.voicePhone);
}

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
std::string runForm(AppContext& context, EntryForm& screen, const FormSteps& steps);

// The status line text for a failed save.
std::string saveFailureText(const SaveResult& result);
// Beeps and shows the failure on row 25 until the next key is read; the
// row's previous cells come back before that key is acted on.
void showSaveFailure(Console& console, const SaveResult& result);
