#include "app/application_form.h"

#include "app/application_file.h"
#include "app/choice_lists.h"
#include "app/colours.h"
#include "app/field_pictures.h"
#include "app/form_runner.h"
#include "forms/entry_form.h"

struct ApplicationForm::State {
    explicit State(AppContext& context) : screen(context.console, context.dispatchers.form) {}
    EntryForm screen;
    ApplicationRecord record{};
};

namespace {

// The second field of the two hour ranges, after its "-".
constexpr int rangeDashCol = 30, rangeEndCol = 31;

// Fields that are filled from a choice list.
constexpr int stateFieldId = 7, baudFieldId = 9, mailerFieldId = 14;

std::uint16_t buildApplicationForm(EntryForm& screen, ApplicationRecord& record,
                                   const ColourScheme& colours) {
    if (!screen.initEntryForm(13, 6, 67, 22, colours, formWindowOptions)) return errNoMemory;
    decorateFormWindow(screen);
    screen.screenOptionsOn(soFormsOwn);
    screen.setWrapping(wrapToOtherEnd);

    defineContactFields(screen, record, 1);
    screen.defineLabel("** Required **", 14, hintCol);

    defineTextField(screen, "CITY               :", 6, pictures::city, 6, record.city);
    defineTextField(screen, "CLOSEST BIG CITY   :", 7, pictures::city, 7, record.closestBigCity);
    defineTextField(screen, "STATE              :", 8, pictures::state, 8, record.state);
    screen.fieldOptionsOn(foForceInsert | foInsertOn);
    defineTextField(screen, "COUNTRY            :", 9, pictures::city, 9, record.country);
    screen.fieldOptionsOff(foForceInsert | foInsertOn);
    defineTextField(screen, "MAXIMUM BAUD RATE  :", 10, pictures::baudRate, 10, record.maxBaudRate);
    // Low and high time 0: any time of day is accepted.
    screen.defineTimeField("BBS HOURS          :", 11, promptCol, pictures::hours, 11, fieldCol, 11,
                           0, 0, record.bbsHoursStart);
    screen.defineTimeField("-", 11, rangeDashCol, pictures::hours, 11, rangeEndCol, 12, 0, 0,
                           record.bbsHoursEnd);
    screen.defineTimeField("FILE REQUEST HOURS :", 12, promptCol, pictures::hours, 12, fieldCol, 13,
                           0, 0, record.fileRequestStart);
    screen.defineTimeField("-", 12, rangeDashCol, pictures::hours, 12, rangeEndCol, 14, 0, 0,
                           record.fileRequestEnd);
    defineTextField(screen, "MAILER SOFTWARE    :", 13, pictures::mailer, 15,
                    record.mailerSoftware);
    screen.fieldOptionsOn(foRequired | foPassword);
    defineTextField(screen, "SYSTEM PASSWORD    :", 14, pictures::password, 16,
                    record.systemPassword);
    screen.fieldOptionsOff(foRequired | foPassword);
    screen.fieldOptionsOn(foClickExits);
    screen.defineYesNoField("JOIN TIRVO         :", 15, promptCol, pictures::join, 15, fieldCol, 17,
                            record.joinTirvo);
    screen.defineYesNoField("JOIN ZUVAN         :", 16, promptCol, pictures::join, 16, fieldCol, 18,
                            record.joinZuvan);
    screen.fieldOptionsOff(foClickExits);
    defineTextField(screen, "HUB ADDRESS        :", 17, pictures::address, 19, record.hubAddress);
    return screen.buildStatus();
}

// Entering one of the three list fields, by any movement or click, runs its
// list first; the form is then drawn again so the field shows the choice.
void applicationPreEdit(EntryForm& screen, ApplicationRecord& record, AppContext& context) {
    switch (screen.currentFieldId()) {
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
            return;
    }
    screen.draw();
}

void applicationPostEdit(EntryForm&) {}

}  // namespace

ApplicationForm::ApplicationForm(AppContext& context)
    : context_(context), state_(std::make_unique<State>(context)) {}

ApplicationForm::~ApplicationForm() = default;

std::string ApplicationForm::runApplicationForm(ApplicationKind kind) {
    State& state = *state_;
    FormSteps steps;
    steps.build = [this, &state] {
        // Each opening starts afresh: from the file given, or from the defaults.
        if (context_.opened)
            state.record = context_.opened->application;
        else
            initApplicationRecord(state.record);
        return buildApplicationForm(state.screen, state.record, FormColours);
    };
    steps.preEdit = [this, &state](EntryForm& screen) {
        applicationPreEdit(screen, state.record, context_);
    };
    steps.postEdit = applicationPostEdit;
    steps.save = [this, &state, kind] {
        return writeApplicationFile(state.record, kind, context_.clock);
    };
    steps.kind = kind;
    steps.saveDraft = [this, &state, kind] {
        return writeApplicationDraft(state.record, kind, context_.clock);
    };
    steps.contents = [&state, kind] { return applicationFileLines(state.record, kind, {}); };
    return runForm(context_, state.screen, steps);
}
