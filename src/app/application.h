#pragma once
// The program's run: start-up screen, the application-type menu with its help
// line, the forms each choice opens, and the plain screen left at the end.
// Owns every long-lived object of the run.

#include <cstdint>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/application_form.h"
#include "app/removal_form.h"
#include "screen/menu.h"
#include "screen/window.h"

// How a run ended: the exit code, and the line main prints once the terminal
// is given back when the link was lost and a draft could not be written.
struct RunResult {
    int exitCode = 0;
    std::string draftFailure;
};

class Application {
  public:
    explicit Application(AppContext& context);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs until the operator leaves the menu with Esc, or the link is lost,
    // and returns exit code 0. Throws FatalExit when the menu, the help line
    // or a form cannot be built.
    RunResult run();

  private:
    void startUp();
    // The last form's draft failure, or nothing.
    std::string mainLoop();
    // Opens the form of a menu item's key; other keys do nothing. The
    // form's draft failure, or nothing.
    std::string openForm(std::int32_t itemKey);
    void shutDown();

    AppContext& context_;
    Menu menu_;
    std::optional<Window> helpLine_;
    RemovalForm removalForm_;
    ApplicationForm applicationForm_;
};
