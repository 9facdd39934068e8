#pragma once
// The new and update application: the 19-field form bound to the
// application record, with its three choice lists.

#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/records.h"

template <class Record>
struct FormState;

class ApplicationForm {
  public:
    explicit ApplicationForm(AppContext& context);
    ~ApplicationForm();
    // Shows the form, runs it to its end, writes the ADD or UPDATE file on
    // F10. Returns why a draft could not be written, or nothing (see runForm).
    std::string runApplicationForm(ApplicationKind kind);

  private:
    AppContext& context_;
    std::unique_ptr<FormState<ApplicationRecord>> state_;
};
