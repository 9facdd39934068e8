/*
 * Binds the removal record to its form and hands the shared form runner the steps of a removal:
 * building the fields, saving, drafting and listing the contents. Those steps work on the one
 * record in state_, so what is typed is what gets written.
 */
#include "app/removal_form.h"

#include "app/application_file.h"
#include "app/colours.h"
#include "app/field_pictures.h"
#include "app/form_runner.h"
#include "app/records.h"
#include "forms/entry_form.h"

RemovalForm::RemovalForm(AppContext& context)
    : context_(context), state_(std::make_unique<FormState<RemovalRecord>>(context)) {}

// Defined here because the header only declares FormState, and unique_ptr needs the whole type to
// delete it.
RemovalForm::~RemovalForm() = default;

namespace {

constexpr FormFrame removalFrame{.top = 10, .bottom = 18, .firstRow = 2, .requiredRow = 7};

// The password and the current hub, after the contact fields.
void defineRemovalFields(EntryForm& form, RemovalRecord& record) {
    // Both options are on for the password alone; the current hub after it may stay empty.
    form.fieldOptionsOn(foRequired | foPassword);
    defineTextField(form, "SYSTEM PASSWORD    :", 7, pictures::password, 6, record.systemPassword);
    form.fieldOptionsOff(foRequired | foPassword);
    // One narrower than its picture: the closing blank is not shown.
    form.defineStringField("CURRENT HUB        :", 8, promptCol, pictures::address, 8, fieldCol,
                           fieldWidth(pictures::address, record.currentHub) - 1, 7,
                           record.currentHub);
}

void removalPreEdit(EntryForm&) {}
void removalPostEdit(EntryForm&) {}

}  // namespace

std::string RemovalForm::runRemovalForm() {
    RemovalRecord& record = state_->record;
    // The closures capture by reference, so steps must not be kept past this call.
    const FormSteps steps{
        .build =
            [&] {
                return buildForm(state_->screen, record, openingRemoval(context_.opened),
                                 removalFrame, defineRemovalFields);
            },
        .preEdit = removalPreEdit,
        .postEdit = removalPostEdit,
        .save = [&] { return writeRemovalFile(record, context_.clock); },
        .kind = ApplicationKind::Removal,
        .saveDraft = [&] { return writeRemovalDraft(record, context_.clock); },
        .contents = [&] { return removalFileLines(record, {}); },
    };
    return runForm(context_, state_->screen, steps);
}
