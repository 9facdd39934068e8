#include "app/form_runner.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/draft.h"
#include "app/screen_header.h"
#include "screen/console.h"
#include "screen/key_dispatcher.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace {

constexpr std::int64_t scrollHigh = 2147483647;
constexpr int statusRow = keyLineRow;
constexpr std::uint8_t statusAttr = 0x70;

// A form that cannot be built, or keeps a construction error, ends the program.
[[noreturn]] void entryScreenFailed(EntryForm& form, std::uint16_t status) {
    form.destroy();
    throw FatalExit{1, "Error initializing entry screen: " + std::to_string(status)};
}

// The link is lost: what the form holds is kept, unless it is what it opened
// with. Why a draft could not be written, or nothing.
std::string keepDraft(const FormSteps& steps, const std::vector<std::string>& opened) {
    if (steps.contents() == opened) return {};
    const SaveResult result = steps.saveDraft();
    return result.ok ? std::string() : draftFailureText(result);
}

}  // namespace

std::string contactPrompt(const char* label) {
    // The prompts' colons line up one column before the fields'.
    return padRight(label, fieldCol - promptCol - 1) + ":";
}

const char* contactExample(applicationfile::Content content) {
    switch (content) {
        case applicationfile::Content::NodeAddress:
            return "Ex: #:###/##";
        case applicationfile::Content::PhoneNumber:
            return "Ex: ###-###-####";
        case applicationfile::Content::Plain:
        case applicationfile::Content::Password:
            break;
    }
    return "";
}

std::uint16_t initFormWindow(EntryForm& form, int top, int bottom, const ColourScheme& colours) {
    constexpr int left = 13, right = 67;
    if (!form.initEntryForm(left, top, right, bottom, colours, woFramed | woSaveUnder | woClear))
        return errNoMemory;
    Window& window = form.window();
    window.setFrameChars(standardFrame);
    window.addShadow();
    form.screenOptionsOn(soFormsOwn);
    // The bar is there to be clicked. Without a mouse it would only move with
    // the cursor, and a screen reader read its rows out on every move; nor
    // may an empty time field change its text as the cursor enters it.
    if (form.console().mousePresent())
        window.addScrollBar(BarSide::Right, 1, scrollHigh);
    else
        form.screenOptionsOn(soSteadyText);
    form.setWrapping(wrapToOtherEnd);
    return 0;
}

ApplicationRecord openingApplication(const OpenedApplication* opened) {
    if (opened) return opened->application;
    ApplicationRecord record;
    initApplicationRecord(record);
    return record;
}

RemovalRecord openingRemoval(const OpenedApplication* opened) {
    if (opened) return opened->removal;
    RemovalRecord record;
    clearRemovalRecord(record);
    return record;
}

std::string saveFailureText(const SaveResult& result) {
    // The file name comes back as it is on disk (UTF-8); the screen shows code page 437.
    const std::string name = utf8ToCp437(result.fileName), reason = utf8ToCp437(result.reason);
    // The old file could not be put back: the save did not merely fail.
    if (result.damaged) return name + " may be damaged: " + reason;
    return "Cannot save " + name + ": " + reason;
}

void showSaveFailure(Console& console, const SaveResult& result) {
    TextScreen& screen = console.screen();
    // The key line goes back exactly as it was, whatever drew it.
    std::array<Cell, TextScreen::cols> before;
    for (int col = 1; col <= TextScreen::cols; ++col) before[col - 1] = screen.cell(statusRow, col);

    console.beep();
    const std::string text = saveFailureText(result).substr(0, TextScreen::cols);
    screen.writeText(statusRow, 1, padRight(text, TextScreen::cols), statusAttr);
    console.afterNextKey([&screen, before] {
        for (int col = 1; col <= TextScreen::cols; ++col)
            screen.setCell(statusRow, col, before[col - 1]);
    });
}

std::string runForm(AppContext& context, EntryForm& form, const FormSteps& steps) {
    Console& console = context.console;
    KeyDispatcher& dispatcher = context.dispatchers.form;

    drawScreenHeader(console.screen());
    if (console.mousePresent()) {
        console.showMouse();
        dispatcher.commandOptionsOn(coMouse);
    }

    if (const std::uint16_t status = steps.build(); status != 0) entryScreenFailed(form, status);

    // Coming back after a failed save is no movement into the field: its
    // hook (a list that would store a new choice) is skipped that once.
    bool resumed = false;
    form.setPreEditHook([&resumed, &steps](EntryForm& entered) {
        if (std::exchange(resumed, false)) return;
        if (steps.preEdit) steps.preEdit(entered);
    });
    form.setPostEditHook(steps.postEdit);
    // Errors are heard, never shown.
    form.setErrorHandler(
        [&console](std::uint8_t, std::uint16_t&, const std::string&) { console.tone(700, 100); });
    dispatcher.setHelpHandler([](std::uint8_t, std::int32_t, std::uint16_t) {});
    dispatcher.bindKeys(cmdSave, oneKey, keys::f10, noSecondKey);
    // The key line's keys can be clicked, for a terminal that takes F10 for itself.
    for (const KeyLineEntry& entry : keyLine) {
        const int width = static_cast<int>(std::string_view(entry.name).size() +
                                           std::string_view(entry.word).size());
        dispatcher.bindClick({keyLineRow, entry.col, entry.col + width - 1, entry.key});
    }

    const std::vector<std::string> opened = steps.contents();
    std::string draftFailure;
    for (;;) {
        do {
            form.process();
            // A form that gave up (a field the cursor cannot reach) cannot be run again.
            if (const std::uint16_t error = form.stopError(); error != 0) {
                form.erase();
                entryScreenFailed(form, error);
            }
        } while (form.lastCommand() != cmdQuit && form.lastCommand() != cmdSave &&
                 form.lastCommand() != cmdLinkLost);

        form.erase();
        console.hideMouse();
        if (form.lastCommand() == cmdQuit) break;
        if (form.lastCommand() == cmdLinkLost) {
            draftFailure = keepDraft(steps, opened);
            break;
        }

        const SaveResult result = steps.save();
        if (result.ok) {
            if (context.written) context.written->add(result.fileName, steps.kind);
            removeDraft(result.fileName);  // it has served
            break;
        }
        // Nothing typed is lost: the form comes back as it was, and F10 may be tried again.
        console.showMouse();
        showSaveFailure(console, result);  // the next process draws the form again
        // A click on the message is no click on the key it covers.
        dispatcher.skipClickKeysOnce();
        resumed = true;
    }
    form.destroy();
    return draftFailure;
}
