#pragma once
// The three pop-up choice lists of the application form: state, maximum baud
// rate and mailer software. Each runs over the form, starts on the item the
// record member it is given holds (item 1 when it holds none), and stores the
// item chosen (Enter, or a click on the highlighted item) into that member,
// cut to the list's limit. Esc and the right button store the highlighted
// item only into a member that held nothing, and keep any other value as it
// is, listed or not.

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
