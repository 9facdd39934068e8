#pragma once
// The program's run: start-up screen, the application-type menu with its help
// line, the forms each choice opens, and the plain screen left at the end.
// Owns every long-lived object of the run.

#include <cstdint>
#include <optional>

#include "app/app_context.h"
#include "app/application_form.h"
#include "app/removal_form.h"
#include "screen/menu.h"
#include "screen/window.h"

class Application {
  public:
    explicit Application(AppContext& context);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs until the operator leaves the menu with Esc, or the link is lost,
    // and returns the exit code (0). Throws FatalExit when the menu, the help
    // line or a form cannot be built.
    int run();

  private:
    void startUp();
    void mainLoop();
    // Opens the form of a menu item's key; other keys do nothing.
    void openForm(std::int32_t itemKey);
    void shutDown();

    AppContext& context_;
    Menu menu_;
    std::optional<Window> helpLine_;
    RemovalForm removalForm_;
    ApplicationForm applicationForm_;
};
