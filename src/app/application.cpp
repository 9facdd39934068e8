/*
 * Runs the program from the first screen to the last: start-up builds the menu and help line, a
 * loop alternates between the menu and the form chosen from it, and shutdown clears the screen.
 * The menu, the help line and the forms share one console through the context, so the loop redraws
 * the first two on each pass. A form's draft failure travels back through the loop into the run's
 * result.
 */
#include "app/application.h"

#include <string>

#include "app/application_menu.h"
#include "app/colours.h"
#include "app/help_line.h"
#include "app/screen_header.h"

Application::Application(AppContext& context)
    : context_(context),
      menu_(context.console, context.dispatchers.menu),
      removalForm_(context),
      applicationForm_(context) {}

Application::~Application() = default;

RunResult Application::run() {
    startUp();
    RunResult result{0, mainLoop()};
    shutDown();
    return result;
}

void Application::startUp() {
    Console& console = context_.console;
    drawScreenHeader(console.screen());

    if (const std::uint16_t status = initApplicationMenu(menu_, MenuColours))
        throw FatalExit{1, "Error initializing menu: " + std::to_string(status)};
    // The handler outlives this function, but its captured reference is bound to the context's
    // Console, not to a local object.
    menu_.setErrorProc(
        [&console](std::uint8_t origin, std::uint16_t& code, const std::string& message) {
            beepOnError(console, origin, code, message);
        });
    // Help does nothing in this program: F1 and both buttons are swallowed.
    context_.dispatchers.menu.setHelpHandler([](std::uint8_t, std::int32_t, std::uint16_t) {});

    if (const std::uint16_t status = initHelpLine(helpLine_, console.screen()))
        throw FatalExit{1, "Error initializing help line: " + std::to_string(status)};
    // The callback dereferences helpLine_, so it is installed only once the help line has been
    // built.
    menu_.setItemHelpProc([this](const MenuItem* item, Menu&) { showItemHelp(*helpLine_, item); });

    // The terminal's own pointer serves as the mouse cursor.
    if (console.mousePresent()) {
        console.showMouse();
        context_.dispatchers.menu.commandOptionsOn(coMouse);
    }
}

std::string Application::mainLoop() {
    std::string draftFailure;
    for (;;) {
        helpLine_->draw();
        menu_.draw();
        menu_.process();
        if (menu_.lastCommand() == cmdQuit || menu_.lastCommand() == cmdLinkLost)
            return draftFailure;
        // Each selection replaces the earlier result: a failure from one form is forgotten when
        // the next returns an empty string.
        if (menu_.lastCommand() == cmdSelect) draftFailure = openForm(menu_.currentItemKey());
    }
}

std::string Application::openForm(std::int32_t itemKey) {
    // Checked before anything is erased, so an unknown key leaves the menu standing, and the
    // default case below can only mean removal.
    if (itemKey != newApplicationKey && itemKey != updateApplicationKey &&
        itemKey != removalApplicationKey)
        return {};
    // The form repaints the whole screen; taking the menu and the help line off
    // first keeps their saved cells from going stale.
    menu_.erase();
    helpLine_->erase();
    switch (itemKey) {
        case newApplicationKey:
            return applicationForm_.runApplicationForm(ApplicationKind::New);
        case updateApplicationKey:
            return applicationForm_.runApplicationForm(ApplicationKind::Update);
        default:
            return removalForm_.runRemovalForm();
    }
}

void Application::shutDown() {
    Console& console = context_.console;
    menu_.erase();
    helpLine_->erase();
    console.hideMouse();
    helpLine_.reset();
    menu_.destroy();

    TextScreen& screen = console.screen();
    screen.setFillChar(' ');
    screen.setTextAttr(0x07);
    screen.clear();
    console.present();
}
