#include "forms/string_field.h"

StringField::StringField(std::string picture, std::uint8_t fieldWidth, std::uint8_t padChar,
                         std::uint32_t fieldOptions, StringSlot value)
    : PictureField(stringPicture(std::move(picture), fieldWidth), fieldWidth, padChar,
                   fieldOptions),
      value_(value) {
    variableSize_ = this->picture().size() + 1;
}

void StringField::loadFromVariable() {
    std::string value = value_.str();
    // Too long a value is cut in the record itself, so what is shown is what is kept.
    if (static_cast<int>(value.size()) > maxLength()) {
        value.resize(maxLength());
        value_.assign(value);
    }
    editText() =
        static_cast<int>(value.size()) < maxLength() ? mergeIntoPicture(value, *this) : value;
}

// The whole text goes back, literals and unfilled blanks included.
void StringField::storeToVariable() {
    value_.assign(editText());
}

std::unique_ptr<PictureField> makeStringField(std::string picture, std::uint8_t width,
                                              std::uint8_t padChar, std::uint32_t options,
                                              StringSlot value) {
    return std::make_unique<StringField>(std::move(picture), width, padChar, options, value);
}
