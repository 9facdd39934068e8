#pragma once
// The removal application: a 7-field form bound to the removal record.

#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/records.h"

template <class Record>
struct FormState;

class RemovalForm {
  public:
    explicit RemovalForm(AppContext& context);
    ~RemovalForm();
    // Shows the form, runs it to its end, writes the removal file on F10.
    // Returns why a draft could not be written, or nothing (see runForm).
    std::string runRemovalForm();

  private:
    AppContext& context_;
    std::unique_ptr<FormState<RemovalRecord>> state_;
};
