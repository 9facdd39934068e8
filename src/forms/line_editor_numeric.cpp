// Numeric pictures ('.', '$', ','): the digits of the integer part stay
// right-aligned and the decimal part is padded with zeros. No field of the
// program has such a picture; this is the least that keeps one usable.

#include <algorithm>
#include <string_view>

#include "forms/line_editor.h"

void LineEditor::loadNumber() {
    const std::string_view currency(currencyMark);
    const std::size_t found = text_.find(currency);
    if (found != std::string::npos && editable(static_cast<int>(found) + 1))
        std::fill_n(text_.begin() + static_cast<std::ptrdiff_t>(found), currency.size(), ' ');
    for (char& c : text_)
        if (c == static_cast<char>(thousandsMark)) c = ' ';
    fixIntegerPart();
    fixDecimalPart();
}

void LineEditor::fixIntegerPart() {
    const int end = decimalPos_ != 0 ? decimalPos_ - 1 : lastEditable_;
    if (!editable(end)) return;
    int start = end;
    while (editable(start - 1)) --start;  // the '$' and ',' positions count as editable here
    std::string digits;
    for (int i = start; i <= end; ++i)
        if (at(i) != ' ') digits += at(i);
    if (digits.empty()) digits.push_back('0');
    const int blanks = end - start + 1 - static_cast<int>(digits.size());
    for (int i = start; i <= end; ++i)
        at(i) = i - start < blanks ? ' ' : digits[i - start - blanks];
}

void LineEditor::fixDecimalPart() {
    if (decimalPos_ == 0 || !editable(decimalPos_ + 1)) return;
    const int start = decimalPos_ + 1;
    const int end = segmentEnd(start);
    std::string digits;
    for (int i = start; i <= end; ++i)
        if (at(i) != ' ') digits += at(i);
    for (int i = start; i <= end; ++i)
        at(i) = i - start < static_cast<int>(digits.size()) ? digits[i - start] : '0';
}

void LineEditor::fixOnDecimalCrossing() {
    if (decimalPos_ != 0) {
        if (lastSeenCursor_ < decimalPos_ && cursor_ > decimalPos_) fixIntegerPart();
        if (lastSeenCursor_ > decimalPos_ && cursor_ < decimalPos_) fixDecimalPart();
    }
    lastSeenCursor_ = cursor_;
}

bool LineEditor::numberIsEmpty() const {
    if (decimalPos_ == 0) return false;
    for (char c : stripLiterals(text_, field_))
        if (c != ' ' && c != '.') return false;
    return true;
}
