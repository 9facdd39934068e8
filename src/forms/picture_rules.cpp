// The rules a picture sets for its field, each in one place: the length
// caps, the default picture of each kind, the characters behind the picture
// flags, and the '$' and ',' positions that count as editable.

#include <string_view>

#include "forms/picture_field.h"

namespace {

bool hasAny(std::string_view picture, std::string_view chars) {
    return picture.find_first_of(chars) != std::string_view::npos;
}

}  // namespace

std::string cutPicture(std::string picture, std::size_t limit) {
    if (picture.size() > limit) picture.resize(limit);
    return picture;
}

std::string stringPicture(std::string picture, std::uint8_t width) {
    return picture.empty() ? std::string(width, 'X') : std::move(picture);
}

std::string yesNoPicture(std::string picture) {
    return picture.empty() ? "Y" : std::move(picture);
}

std::string timePicture(std::string picture) {
    picture = cutPicture(std::move(picture), maxTimePictureLength);
    return picture.empty() ? "hh:mm:ss" : picture;
}

bool setsHexPicture(std::string_view picture) {
    return hasAny(picture, "K");
}

bool setsRightJustify(std::string_view picture) {
    return hasAny(picture, ".$,");
}

void markNumberSigns(const PictureField& field, EditMask& mask) {
    if (field.hasNoLiterals()) return;
    const std::string& picture = field.picture();
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (picture[i] == '$' || picture[i] == ',') mask[i + 1] = true;
}
