#pragma once
// The three pop-up choice lists of the application form: state, maximum baud
// rate and mailer software. Each runs over the form, starts on its first item,
// and stores the item highlighted when it ends (Enter, Esc or a click) into
// the record member it is given, cut to the list's limit.

#include <cstdint>
#include <string>

#include "app/app_context.h"
#include "text/fixed_string.h"

class PickList;

// A list that cannot be built throws FatalExit.
void pickState(AppContext& context, StringSlot text);
void pickMaxBaudRate(AppContext& context, StringSlot text);
void pickMailer(AppContext& context, StringSlot text);

// The lists' item-text procedures: the text of items 1 to the item count;
// any other number leaves the text as it is. Mode and item type are ignored.
void stateItemText(std::uint16_t item, std::uint8_t mode, std::uint8_t& itemType, std::string& text,
                   PickList& list);
void baudItemText(std::uint16_t item, std::uint8_t mode, std::uint8_t& itemType, std::string& text,
                  PickList& list);
void mailerItemText(std::uint16_t item, std::uint8_t mode, std::uint8_t& itemType,
                    std::string& text, PickList& list);
