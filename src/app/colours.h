#pragma once
// The program's three colour sets.

#include "screen/attributes.h"

// The menu and the help line.
extern const ColourScheme MenuColours;
// Both forms and the state and baud lists.
extern const ColourScheme FormColours;
// The mailer list: FormColours with pair 22 changed.
extern const ColourScheme MailerColours;
