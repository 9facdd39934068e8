#pragma once
// A field whose value is its edit text, bound to a record string member.

#include "forms/picture_field.h"
#include "text/fixed_string.h"

class StringField : public PictureField {
  public:
    StringField(std::string picture, std::uint8_t width, std::uint8_t padChar,
                std::uint32_t options, StringSlot value);

    void loadFromVariable() override;
    void storeToVariable() override;

  private:
    StringSlot value_;
};
