#pragma once
// A field editing a time of day (seconds since midnight, -1 for none) as text
// under a time picture.

#include "forms/picture_field.h"

class TimeField : public PictureField {
  public:
    // Equal bounds mean no range and are both kept as 0.
    TimeField(const std::string& picture, std::uint8_t padChar, std::uint32_t options,
              std::int32_t lowTime, std::int32_t highTime, std::int32_t& value);

    bool validateValue(std::uint16_t& code, std::string& message) override;
    void loadFromVariable() override;
    void storeToVariable() override;

  private:
    void noteValue();
    std::int32_t& value_;
};
