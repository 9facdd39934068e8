#pragma once
// A field editing a boolean byte (1 yes, 0 no) as one Y/N character, with a
// one-position editor of its own.

#include "forms/picture_field.h"

class YesNoField : public PictureField {
  public:
    YesNoField(const std::string& picture, std::uint8_t padChar, std::uint32_t options,
               std::uint8_t& value);

    void loadFromVariable() override;
    void storeToVariable() override;
    void editField(EditRequest& request) override;
    void toggleValue() override;

  private:
    std::uint8_t& value_;
};
