// Operations every picture field shares: construction, display and the
// tests the form asks of a field.

#include "forms/picture_field.h"

#include <algorithm>
#include <string_view>

#include "forms/line_editor.h"
#include "screen/text_screen.h"
#include "text/strings.h"

// The picture is cut to 254 characters before it is measured and width is at most 255, so
// maxLength_ never passes 255 and the loop below stays inside the mask's 256 entries. A picture of
// 5 characters with a width of 8 gives a maxLength_ of 8.
PictureField::PictureField(std::string picture, std::uint8_t fieldWidth, std::uint8_t padChar,
                           std::uint32_t fieldOptions)
    : picture_(cutPicture(std::move(picture))), padChar_(padChar) {
    width = fieldWidth;
    options = fieldOptions;
    if (setsHexPicture(picture_)) state |= fsHexPicture;
    if (setsRightJustify(picture_)) options |= foRightJustify;
    maxLength_ = std::max<int>(static_cast<int>(picture_.size()), width);
    firstVisible = 0;

    // Tested before fsNoLiterals is known, so the mask reflects the picture alone.
    const EditMask mask = buildEditMask(*this);
    bool allEditable = true;
    for (int i = 1; i <= maxLength_; ++i) allEditable = allEditable && mask[i];
    if (picture_.empty() || allEditable) state |= fsNoLiterals;
}

bool PictureField::validateValue(std::uint16_t& /*code*/, std::string& /*message*/) {
    return true;
}

void PictureField::drawText(TextScreen& screen, const std::string& text, int atRow, int atCol,
                            std::uint8_t textAttr, std::uint8_t ctrlAttr, int fromCell,
                            std::uint8_t passwordChar, const EditMask& givenMask) {
    if (options & foHidden) {
        drawBlank(screen, atRow, atCol, textAttr);
        return;
    }
    // Marking the '$' and ',' positions must not change the caller's mask, hence the copy.
    EditMask mask = givenMask;
    markNumberSigns(*this, mask);
    std::uint8_t fill = padChar_;
    if (!isEditing() && (state & fsFillOnlyWhileEditing)) fill = ' ';
    const bool password = options & foPassword;

    std::string shown = text;
    const int n = static_cast<int>(std::min<std::size_t>(shown.size(), mask.size() - 1));
    auto editable = [&](int i) { return i >= 1 && i <= n && mask[i]; };
    if (fill != ' ' || password) {
        // Here the leading blanks are filled: "  42" with the pad '0' is drawn as "0042". A
        // right-justified field that is not numeric is filled this way only while it is not being
        // edited.
        if (isNumericPicture(*this) || (isRightJustified() && !isEditing())) {
            int i = 1;
            while (i <= n && !mask[i]) ++i;
            for (; editable(i) && shown[i - 1] == ' '; ++i) shown[i - 1] = static_cast<char>(fill);
            if (password)
                for (; i <= n; ++i)
                    if (mask[i]) shown[i - 1] = static_cast<char>(passwordChar);
        } else {
            for (int s = 1; s <= n; ++s) {
                if (!editable(s)) continue;
                int e = s;
                while (editable(e + 1)) ++e;
                // Walks back over the blanks that end the run s to e, so "ab c  " with the pad '_'
                // becomes "ab c__" and the inner blank stays. j ends on the last non-blank
                // character, and password characters cover s to j only.
                int j = e;
                for (; j >= s && shown[j - 1] == ' '; --j) shown[j - 1] = static_cast<char>(fill);
                if (password)
                    for (int k = s; k <= j; ++k) shown[k - 1] = static_cast<char>(passwordChar);
                s = e;
            }
        }
    }
    // Text that fits the width ignores fromCell. With 20 characters, width 10 and fromCell 5,
    // characters 6 to 15 are shown. The clamp keeps substr from throwing on a start past the end.
    if (static_cast<int>(shown.size()) > width) {
        const std::size_t from = std::clamp<std::size_t>(std::max(fromCell, 0), 0, shown.size());
        shown = shown.substr(from, width);
    }
    // Passwords are excluded because their usual bullet, 7, is below 32 and would be drawn as 'G'
    // (7 + 64).
    const bool ctrlColour = (options & foCtrlColour) && !password;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const std::uint8_t c = static_cast<std::uint8_t>(shown[k]);
        const int at = atCol + static_cast<int>(k);
        if (ctrlColour && c < 32)
            screen.writeChar(atRow, at, c + 64, ctrlAttr);
        else
            screen.writeChar(atRow, at, c, textAttr);
    }
}

void PictureField::drawBlank(TextScreen& screen, int atRow, int atCol,
                             std::uint8_t textAttr) const {
    screen.writeText(atRow, atCol, std::string(width, ' '), textAttr);
}

void PictureField::editField(EditRequest& request) {
    editLine(*this, request);
}

// A single literal in the picture leaves the text untouched, since dropping blanks could shift
// characters off their picture positions.
void PictureField::tidyText() {
    for (char c : picture_)
        if (!isMaskChar(static_cast<std::uint8_t>(c))) return;
    editText_ = trimBlanks(editText_);
}

// Only editable positions are looked at, so a text such as "  :  " whose ':' is a literal still
// counts as blank.
bool PictureField::isBlank() const {
    if ((state & fsNoValue) || editText_.empty()) return true;
    const EditMask mask = buildEditMask(*this);
    for (std::size_t i = 0; i < editText_.size() && i + 1 < mask.size(); ++i)
        if (mask[i + 1] && editText_[i] != ' ') return false;
    return true;
}

// The first and last field states decide here: cmdTab is refused on a field marked last,
// cmdBackTab on one marked first. Commands not listed may leave from either.
bool PictureField::canLeave(Command command) const {
    switch (command) {
        case cmdAutoAdvance:
        case cmdSelect:
        case cmdRight:
        case cmdWordRight:
        case cmdTab:
        case cmdDown:
        case cmdExitForward:
            return !(state & fsLastField);
        case cmdLeft:
        case cmdWordLeft:
        case cmdBackTab:
        case cmdUp:
        case cmdExitBackward:
            return !(state & fsFirstField);
        case cmdNone:
            return false;
        default:
            return true;
    }
}
