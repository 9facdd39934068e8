/*
 * Puts the full application on screen and runs it to its end. The field definitions bind each
 * entry field to a member of one ApplicationRecord held in state_, next to the screen that edits
 * it. The pre-edit step, the save, the draft and the contents all work on that same record, so a
 * value put there by a choice list reaches the file just as a typed one does. Control belongs to
 * runForm, which gets these steps as callbacks.
 */
#include "app/application_form.h"

#include "app/application_file.h"
#include "app/choice_lists.h"
#include "app/colours.h"
#include "app/field_pictures.h"
#include "app/form_runner.h"
#include "forms/entry_form.h"

ApplicationForm::ApplicationForm(AppContext& context)
    : context_(context), state_(std::make_unique<FormState<ApplicationRecord>>(context)) {}

// Destroying state_ takes the complete FormState type, so this definition stays where that type is
// known.
ApplicationForm::~ApplicationForm() = default;

namespace {

// The second field of the two hour ranges, after its "-".
constexpr int rangeDashCol = 30, rangeEndCol = 31;

// Fields that are filled from a choice list.
constexpr int stateFieldId = 7, baudFieldId = 9, mailerFieldId = 14;

// Rows 6 to 22 make 17 rows, and HUB ADDRESS is on row 17, so another row needs a larger frame.
// Row 14 is that of SYSTEM PASSWORD, the field defined below with foRequired; move the two
// together.
constexpr FormFrame applicationFrame{.top = 6, .bottom = 22, .firstRow = 1, .requiredRow = 14};

// Everything after the contact fields.
void defineApplicationFields(EntryForm& form, ApplicationRecord& record) {
    defineTextField(form, "CITY               :", 6, pictures::city, 6, record.city);
    defineTextField(form, "CLOSEST BIG CITY   :", 7, pictures::city, 7, record.closestBigCity);
    defineTextField(form, "STATE              :", 8, pictures::state, 8, record.state);
    // Options hold for the fields defined until they are switched off, so this pair must enclose
    // COUNTRY alone.
    form.fieldOptionsOn(foForceInsert | foInsertOn);
    defineTextField(form, "COUNTRY            :", 9, pictures::city, 9, record.country);
    form.fieldOptionsOff(foForceInsert | foInsertOn);
    defineTextField(form, "MAXIMUM BAUD RATE  :", 10, pictures::baudRate, 10, record.maxBaudRate);
    // Low and high time 0: any time of day is accepted.
    form.defineTimeField("BBS HOURS          :", 11, promptCol, pictures::hours, 11, fieldCol, 11,
                         0, 0, record.bbsHoursStart);
    // The end of a range shares its row with the start but is a field of its own, with its own
    // number (12 after 11) and its own member.
    form.defineTimeField("-", 11, rangeDashCol, pictures::hours, 11, rangeEndCol, 12, 0, 0,
                         record.bbsHoursEnd);
    form.defineTimeField("FILE REQUEST HOURS :", 12, promptCol, pictures::hours, 12, fieldCol, 13,
                         0, 0, record.fileRequestStart);
    form.defineTimeField("-", 12, rangeDashCol, pictures::hours, 12, rangeEndCol, 14, 0, 0,
                         record.fileRequestEnd);
    defineTextField(form, "MAILER SOFTWARE    :", 13, pictures::mailer, 15, record.mailerSoftware);
    form.fieldOptionsOn(foRequired | foPassword);
    defineTextField(form, "SYSTEM PASSWORD    :", 14, pictures::password, 16,
                    record.systemPassword);
    form.fieldOptionsOff(foRequired | foPassword);
    form.fieldOptionsOn(foClickExits);
    form.defineYesNoField("JOIN TIRVO         :", 15, promptCol, pictures::join, 15, fieldCol, 17,
                          record.joinTirvo);
    form.defineYesNoField("JOIN ZUVAN         :", 16, promptCol, pictures::join, 16, fieldCol, 18,
                          record.joinZuvan);
    form.fieldOptionsOff(foClickExits);
    defineTextField(form, "HUB ADDRESS        :", 17, pictures::address, 19, record.hubAddress);
}

// Entering one of the three list fields, by any movement or click, runs its
// list first; the form is then drawn again so the field shows the choice.
void applicationPreEdit(EntryForm& form, ApplicationRecord& record, AppContext& context) {
    // Ids count from 0 in order of definition, the five contact fields first, so each is one less
    // than the number its definition passes: STATE passes 8 and has id 7, MAILER SOFTWARE 15 and
    // 14. A field added before one of these shifts its constant.
    switch (form.currentFieldId()) {
        case stateFieldId:
            pickState(context, record.state);
            break;
        case baudFieldId:
            pickMaxBaudRate(context, record.maxBaudRate);
            break;
        case mailerFieldId:
            pickMailer(context, record.mailerSoftware);
            break;
        default:
            // Other fields change nothing in the record here, so they skip the redraw.
            return;
    }
    form.draw();
}

void applicationPostEdit(EntryForm&) {}

}  // namespace

std::string ApplicationForm::runApplicationForm(ApplicationKind kind) {
    EntryForm& screen = state_->screen;
    ApplicationRecord& record = state_->record;
    const Clock& clock = context_.clock;
    // The callbacks hold references to this function's locals and parameter, so they are good only
    // until runForm returns.
    const FormSteps steps{
        .build =
            [&] {
                return buildForm(screen, record, openingApplication(context_.opened),
                                 applicationFrame, defineApplicationFields);
            },
        .preEdit = [&](EntryForm& form) { applicationPreEdit(form, record, context_); },
        .postEdit = applicationPostEdit,
        .save = [&] { return writeApplicationFile(record, kind, clock); },
        .kind = kind,
        .saveDraft = [&] { return writeApplicationDraft(record, kind, clock); },
        .contents = [&] { return applicationFileLines(record, kind, {}); },
    };
    return runForm(context_, screen, steps);
}
