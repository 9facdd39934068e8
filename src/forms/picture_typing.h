#pragma once
// A whole value typed into a picture field at once, as the line editor
// types it key by key: the cursor skips the picture's literals, a literal
// just skipped and typed again is dropped, and each position's case rule
// applies. What reads a value from outside the form (a file, a draft) lays
// it in here, so it is stored as typing it would store it. Numeric pictures
// are refused: no form of the program has one, and the editor types into
// them as a number (digits entering from the right), which this does not do.

#include <optional>
#include <string>
#include <string_view>

#include "forms/picture_field.h"

// From the first editable position to the last: the longest value typeInto lays.
int typingSpan(const PictureField& field);

// Sets the field's edit text to the value laid into its picture. The value
// goes where the picture's literals agree with it and the text would give
// the value back once its leading blanks are dropped (a phone number whose
// first digits were never typed starts at its first "-"); failing that,
// where the literals agree (a number cut short gets its remaining dashes).
// Failing that it is typed in from the first editable position, and a value
// that typing cannot hold is laid over the field's positions as it stands,
// so that nothing of it is lost. A character the picture refuses is kept,
// so the form shows it and refuses it when the field is left. A value
// longer than typingSpan is cut.
// False, the field left as it was, for a numeric picture: one the editor
// types as a number (setsRightJustify: a '.', '$' or ',').
[[nodiscard]] bool typeInto(PictureField& field, std::string_view value);

// The text a value written without the blanks around the field's picture
// comes back to: laid where those blanks end, every other editable position
// blank. Nothing when the value is longer than the picture between its
// blanks, or does not hold the picture's literals where the picture has
// them (the ':' of a time).
std::optional<std::string> layBetweenBlanks(const PictureField& field, std::string_view value);
