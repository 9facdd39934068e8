#include "app/removal_form.h"

#include "app/application_file.h"
#include "app/colours.h"
#include "app/field_pictures.h"
#include "app/form_runner.h"
#include "app/records.h"
#include "forms/entry_form.h"

struct RemovalForm::State {
    explicit State(AppContext& context) : screen(context.console, context.dispatchers.form) {}
    EntryForm screen;
    RemovalRecord record{};
};

namespace {

std::uint16_t buildRemovalForm(EntryForm& screen, RemovalRecord& record,
                               const ColourScheme& colours) {
    if (!screen.initEntryForm(13, 10, 67, 18, colours, formWindowOptions)) return errNoMemory;
    decorateFormWindow(screen);
    screen.screenOptionsOn(soFormsOwn);
    screen.setWrapping(wrapToOtherEnd);

    defineContactFields(screen, record, 2);
    screen.defineLabel("** Required **", 7, hintCol);
    screen.fieldOptionsOn(foRequired | foPassword);
    defineTextField(screen, "SYSTEM PASSWORD    :", 7, pictures::password, 6,
                    record.systemPassword);
    screen.fieldOptionsOff(foRequired | foPassword);
    // One narrower than its picture: the closing blank is not shown.
    screen.defineStringField("CURRENT HUB        :", 8, promptCol, pictures::address, 8, fieldCol,
                             fieldWidth(pictures::address, record.currentHub) - 1, 7,
                             record.currentHub);
    return screen.buildStatus();
}

void removalPreEdit(EntryForm&) {}
void removalPostEdit(EntryForm&) {}

}  // namespace

RemovalForm::RemovalForm(AppContext& context)
    : context_(context), state_(std::make_unique<State>(context)) {}

RemovalForm::~RemovalForm() = default;

std::string RemovalForm::runRemovalForm() {
    State& state = *state_;
    FormSteps steps;
    steps.build = [this, &state] {
        // Each opening starts afresh: from the file given, or empty.
        if (context_.opened)
            state.record = context_.opened->removal;
        else
            clearRemovalRecord(state.record);
        return buildRemovalForm(state.screen, state.record, FormColours);
    };
    steps.preEdit = removalPreEdit;
    steps.postEdit = removalPostEdit;
    steps.save = [this, &state] { return writeRemovalFile(state.record, context_.clock); };
    steps.kind = ApplicationKind::Removal;
    steps.saveDraft = [this, &state] { return writeRemovalDraft(state.record, context_.clock); };
    steps.contents = [&state] { return removalFileLines(state.record, {}); };
    return runForm(context_, state.screen, steps);
}
