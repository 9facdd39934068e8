// The picture language: which characters each picture position accepts, how
// their case changes, and how a value is laid into a picture and taken out.

#include <string_view>

#include "forms/picture_field.h"
#include "text/strings.h"

namespace {

// Turns a picture into per-position rules and moves values through them. buildEditMask separates
// editable positions from literals, and the other functions consult that mask before they touch a
// character. mergeIntoPicture lays a value out and stripLiterals takes it back, both branching on
// isNumericPicture, while checkPictureChar and applyCaseRule judge single characters. Masks count
// positions from 1 and strings from 0, hence the i - 1 and i + 1 throughout. A character added to
// this set also needs a case in checkPictureChar, or its position refuses all input.
constexpr std::string_view maskCharSet = "!#123456789ABDEHKLMNSXYadehlmnstxy";

// The user tables of picture characters 1 to 8: accepted characters, case
// rule (0 none, 1 upper, 2 lower, 3 upper after a blank or '-') and the
// character shown for the byte at a literal position. Defaults accept every
// code, change no case and show the byte itself.
constexpr bool userSetAccepts(int /*set*/, std::uint8_t /*ch*/) {
    return true;
}
constexpr int userCaseRules[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t userLiteralChar(std::uint8_t byte) {
    return byte;
}

// Blank, comma, hyphen and period pass as letters, so names such as "Smith-Jones, A." fit an 'A'
// picture; digits do not. The upper ranges are the accented letters of code page 437.
bool isLetter(std::uint8_t c) {
    return c == ' ' || c == ',' || c == '-' || c == '.' || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z') || (c >= 128 && c <= 154) || (c >= 160 && c <= 167);
}

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// noPreviousChar (255) is neither of these, which is how callers switch off capitalising by 'x'.
bool startsWord(std::uint8_t previous) {
    return previous == ' ' || previous == '-';
}

}  // namespace

// Case matters: 'K' is editable but 'k' is a literal, as are '.', ',', '$' and ':'.
bool isMaskChar(std::uint8_t ch) {
    return ch != 0 && maskCharSet.find(static_cast<char>(ch)) != std::string_view::npos;
}

void applyCaseRule(std::uint8_t pictureChar, std::uint8_t& ch, std::uint8_t previous) {
    int rule = 0;  // 0 none, 1 upper, 2 lower, 3 upper at a word start
    switch (pictureChar) {
        case '!':
        case 'A':
        case 'N':
        case 'E':
        case 'K':
        case 'B':
        case 'Y':
            rule = 1;
            break;
        case 'L':
        case 'l':
            rule = 2;
            break;
        case 'x':
            rule = 3;
            break;
        default:
            // '9' is left out because index 9 would lie past the end of the table.
            if (pictureChar >= '1' && pictureChar <= '8') rule = userCaseRules[pictureChar - '0'];
            break;
    }
    if (rule == 1 || (rule == 3 && startsWord(previous)))
        ch = upperCaseChar(ch);
    else if (rule == 2)
        ch = lowerCaseChar(ch);
}

// With applyRule the caller's ch is changed even when the answer is false; without it ch stays as
// it was. For 'Y', a typed 'n' becomes 'N' and is accepted.
bool checkPictureChar(std::uint8_t pictureChar, std::uint8_t& ch, std::uint8_t previous,
                      bool applyRule) {
    if (applyRule) applyCaseRule(pictureChar, ch, previous);
    const std::uint8_t c = ch;
    switch (pictureChar) {
        case 'X':
        case '!':
        case 'L':
        case 'x':
            return true;
        case 'a':
        case 'n':
        case 'A':
        case 'N':
        case 'l':
            return isLetter(c);
        case '9':
        case 'D':
        case 'd':
        case 'M':
        case 'm':
        case 'H':
        case 'h':
        case 'S':
        case 's':
        case 'y':
            // Blank is accepted because unfilled positions hold blanks. The 'B', 'Y', 't' and 'e'
            // positions refuse it, so those must be filled.
            return c == ' ' || isDigit(c);
        case '#':
            // Each character is judged alone, so "1-2." passes "####"; whether the whole is a
            // number is not tested here.
            return c == ' ' || c == '-' || c == '.' || isDigit(c);
        case 'E':
            return c == ' ' || c == '+' || c == '-' || c == '.' || isDigit(c) || c == 'E' ||
                   c == 'e';
        case 'K':
            return c == ' ' || isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        case 'B':
            return c == trueLetter || c == falseLetter || c == 't' || c == 'f';
        case 'Y':
            return c == yesLetter || c == noLetter || c == 'y' || c == 'n';
        case 't': {
            const std::uint8_t u = upperCaseChar(c);
            return u == 'A' || u == 'P';
        }
        case 'e':
            return upperCaseChar(c) == 'M';
        default:
            if (pictureChar >= '1' && pictureChar <= '8')
                return userSetAccepts(pictureChar - '0', c);
            return false;
    }
}

// Entries beyond maxLength stay false. "99-9" in width 4 gives true for 1, 2 and 4; once
// fsNoLiterals is set, every position up to maxLength is true, which also covers an empty picture.
EditMask buildEditMask(const PictureField& field) {
    EditMask mask{};
    const std::string& picture = field.picture();
    const int length = field.maxLength();
    for (int i = 1; i <= length && i < static_cast<int>(mask.size()); ++i) {
        if (field.hasNoLiterals())
            mask[i] = true;
        else
            mask[i] = i <= static_cast<int>(picture.size()) &&
                      isMaskChar(static_cast<std::uint8_t>(picture[i - 1]));
    }
    return mask;
}

// One '.', ',', '$', 'c' or 'C' anywhere in the picture is enough, so "99.99" is numeric even in a
// field whose kind is not.
bool isNumericPicture(const PictureField& field) {
    if (field.isNumericKind() || field.isHexPicture()) return true;
    const std::string& picture = field.picture();
    return setsRightJustify(picture) || picture.find_first_of("cC") != std::string::npos;
}

namespace {

// The numeric layout: no field of the program has a numeric picture, so this
// is kept plain. The digits before the value's decimal mark are right-aligned
// into the editable positions left of the picture's '.', those after it
// left-aligned into the positions right of it.
std::string mergeNumber(const std::string& value, std::string result, const EditMask& mask) {
    // Value "12.5" in "###.##" splits into "12" and "5" and comes out as " 12.5 ".
    std::string whole, fraction;
    const std::size_t mark = value.find(static_cast<char>(decimalMark));
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == ' ' || i == mark) continue;
        (mark != std::string::npos && i > mark ? fraction : whole) += value[i];
    }
    const std::size_t point = result.find('.');
    const int last =
        point == std::string::npos ? static_cast<int>(result.size()) : static_cast<int>(point);
    // Filled from the last digit backwards, so a number too long loses its leading digits: "12345"
    // in "###" gives "345".
    int j = static_cast<int>(whole.size());
    for (int i = last; i >= 1; --i)
        if (mask[i]) result[i - 1] = j > 0 ? whole[--j] : ' ';
    // A picture without '.' has no place for the fraction, which is then dropped.
    if (point != std::string::npos) {
        std::size_t k = 0;
        for (int i = last + 2; i <= static_cast<int>(result.size()); ++i)
            if (mask[i]) result[i - 1] = k < fraction.size() ? fraction[k++] : ' ';
    }
    return result;
}

}  // namespace

// The result is as long as the picture. "12345" in "99-999" gives "12-345"; right-justified, "345"
// gives "  -345". Surplus characters are lost at the end where filling finishes.
std::string mergeIntoPicture(const std::string& value, const PictureField& field) {
    std::string result = field.picture();
    const EditMask mask = buildEditMask(field);
    if (isNumericPicture(field)) return mergeNumber(value, result, mask);

    const int length = static_cast<int>(result.size());
    const int valueLength = static_cast<int>(value.size());
    const bool fromRight = field.isRightJustified();
    int j = fromRight ? valueLength : 1;
    for (int step = 0; step < length; ++step) {
        const int i = fromRight ? length - step : step + 1;
        const std::uint8_t pictureChar = static_cast<std::uint8_t>(result[i - 1]);
        if (mask[i]) {
            const bool have = fromRight ? j >= 1 : j <= valueLength;
            std::uint8_t c = have ? static_cast<std::uint8_t>(value[j - 1]) : ' ';
            if (have) {
                // No previous character is passed, so 'x' leaves the value's case alone here.
                applyCaseRule(pictureChar, c, noPreviousChar);
                j += fromRight ? -1 : 1;
            }
            result[i - 1] = static_cast<char>(c);
        } else if (pictureChar >= 1 && pictureChar <= 8) {
            // These are the byte values 1 to 8, not the digits '1' to '8', which are editable.
            result[i - 1] = static_cast<char>(userLiteralChar(pictureChar));
        }
    }
    return result;
}

std::string stripLiterals(const std::string& text, const PictureField& field) {
    const std::string& picture = field.picture();
    // Without equal lengths, positions can't be matched to the picture, so the text is returned
    // whole.
    if (text.size() != picture.size()) return text;
    const EditMask mask = buildEditMask(field);
    const bool numeric = isNumericPicture(field);
    // Only the first run of '$' is taken along, since the number may extend into it: "  $5.00" in
    // "$$$9.99" gives "  5.00".
    const std::size_t firstDollar = picture.find('$');
    std::size_t dollarEnd = firstDollar;
    while (dollarEnd != std::string::npos && dollarEnd < picture.size() &&
           picture[dollarEnd] == '$')
        ++dollarEnd;

    std::string result;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        bool take = mask[i + 1];
        if (numeric && !take) {
            const char p = picture[i];
            take = p == '.' || p == ',' ||
                   (firstDollar != std::string::npos && i >= firstDollar && i < dollarEnd);
        }
        if (take) result += text[i];
    }
    if (numeric) {
        const std::size_t currency = result.find(currencyMark);
        if (currency != std::string::npos)
            result.erase(currency, std::string_view(currencyMark).size());
        std::string cleaned;
        // "$1,234.50" in "$#,###.##" ends as "1234.50".
        for (char c : result)
            if (c != static_cast<char>(thousandsMark)) cleaned += c;
        const std::size_t point = cleaned.find(static_cast<char>(decimalMark));
        if (point != std::string::npos) cleaned[point] = '.';
        result = cleaned;
    }
    return result;
}

// Returns a position counted from 1, or 0 when all pass. Text beyond the picture is not looked at,
// and an empty text in "Y" gives 1.
int firstIllegalPosition(const PictureField& field, const std::string& text) {
    const std::string& picture = field.picture();
    const EditMask mask = buildEditMask(field);
    for (int i = 1; i <= static_cast<int>(picture.size()); ++i) {
        if (!mask[i]) continue;
        // A text shorter than its picture holds blanks at the missing positions.
        std::uint8_t c =
            i <= static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i - 1]) : ' ';
        if (!checkPictureChar(static_cast<std::uint8_t>(picture[i - 1]), c, noPreviousChar, false))
            return i;
    }
    return 0;
}
