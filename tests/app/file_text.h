#pragma once
// The text of application files for the reader's and the check's tests.

#include <cstddef>
#include <string>
#include <vector>

#include "text/strings.h"

// A field's text as the form stores it after typing: the picture's leading
// blank, the value, blanks to the picture's length (the pictures here hold
// no literal but the blanks around them).
inline std::string typed(const std::string& value, std::size_t pictureLength) {
    return padRight(" " + value, static_cast<int>(pictureLength));
}

// Lines as a file holds them, each ended by `end`.
inline std::string joined(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}
