/*
 * Pads, centres, trims and case-maps byte strings, one byte per character. Padding and centring
 * pass their width through one clamp to 0..255, and results built from the input's own text are
 * cut to 255 bytes, so neither a negative width nor a long input gets past the limit. Case mapping
 * handles ASCII letters by arithmetic and codes 128 to 165 through two tables built at compile
 * time; other codes come back as they are.
 */
#include "text/strings.h"

#include <algorithm>
#include <array>

namespace {

constexpr int firstMapped = 128;
constexpr int mappedCount = 38;  // codes 128 to 165

using CaseMap = std::array<std::uint8_t, mappedCount>;

constexpr CaseMap identityMap() {
    CaseMap map{};
    // Starting from the identity leaves a code without a pair, such as 155, mapped to itself.
    for (int i = 0; i < mappedCount; ++i) map[i] = static_cast<std::uint8_t>(firstMapped + i);
    return map;
}

constexpr CaseMap builtInUpper() {
    CaseMap map = identityMap();
    // Several accented letters share a plain capital, so lowering does not undo this: 130 becomes
    // 69 ("E"), which lowers to 101 ("e").
    constexpr std::uint8_t pairs[][2] = {
        {129, 154}, {130, 69},  {131, 65}, {132, 142}, {133, 65}, {134, 143}, {135, 128},
        {136, 69},  {137, 69},  {138, 69}, {139, 73},  {140, 73}, {141, 73},  {145, 146},
        {147, 79},  {148, 153}, {149, 79}, {150, 85},  {151, 85}, {152, 89},  {160, 65},
        {161, 73},  {162, 79},  {163, 85}, {164, 165},
    };
    for (const auto& p : pairs) map[p[0] - firstMapped] = p[1];
    return map;
}

constexpr CaseMap builtInLower() {
    CaseMap map = identityMap();
    constexpr std::uint8_t pairs[][2] = {
        {128, 135}, {142, 132}, {143, 134}, {144, 130},
        {146, 145}, {153, 148}, {154, 129}, {165, 164},
    };
    for (const auto& p : pairs) map[p[0] - firstMapped] = p[1];
    return map;
}

// This platform has no country case-mapping service to ask, so the built-in
// tables are the ones in force for the whole run.
constexpr CaseMap upperTable = builtInUpper();
constexpr CaseMap lowerTable = builtInLower();

// The unsigned parameter keeps codes from 128 up from counting as negative, and so as blank, where
// char is signed.
bool isBlankLike(unsigned char c) {
    return c <= 32;
}

std::string capped(std::string s) {
    if (s.size() > maxStringLength) s.resize(maxStringLength);
    return s;
}

int clampWidth(int w) {
    return std::clamp(w, 0, static_cast<int>(maxStringLength));
}

}  // namespace

std::string charString(char c, int n) {
    return std::string(clampWidth(n), c);
}

std::string padRightWith(const std::string& s, char c, int w) {
    std::size_t width = clampWidth(w);
    if (s.size() >= width) return capped(s);
    return s + std::string(width - s.size(), c);
}

std::string padRight(const std::string& s, int w) {
    return padRightWith(s, ' ', w);
}

std::string trimBlankLikeStart(const std::string& s) {
    std::size_t first = 0;
    while (first < s.size() && isBlankLike(s[first])) ++first;
    return capped(s.substr(first));
}

std::string trimBlankLikeEnd(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && isBlankLike(s[end - 1])) --end;
    return capped(s.substr(0, end));
}

std::string trimBlankLike(const std::string& s) {
    // The end is trimmed and cut first, so leading blanks count towards the 255: 10 blanks before
    // 290 letters leave 245 letters.
    return trimBlankLikeStart(trimBlankLikeEnd(s));
}

namespace {

std::string trimmed(const std::string& s, const char* removed) {
    const std::size_t first = s.find_first_not_of(removed);
    // Nothing is left of an empty or wholly removable string; substr would throw on npos.
    if (first == std::string::npos) return {};
    return capped(s.substr(first, s.find_last_not_of(removed) - first + 1));
}

}  // namespace

std::string trimBlanks(const std::string& s) {
    return trimmed(s, " ");
}

std::string trimBlanksAndTabs(const std::string& s) {
    return trimmed(s, " \t");
}

std::string centreWith(const std::string& s, char c, int w) {
    std::size_t width = clampWidth(w);
    if (s.size() >= width) return capped(s);
    std::string out(width, c);
    // An odd blank goes to the right: 3 bytes in width 10 get 3 before and 4 after.
    out.replace((width - s.size()) / 2, s.size(), s);
    return out;
}

std::string centre(const std::string& s, int w) {
    return centreWith(s, ' ', w);
}

std::uint8_t upperCaseChar(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
    if (c >= firstMapped && c < firstMapped + mappedCount) return upperTable[c - firstMapped];
    return c;
}

std::uint8_t lowerCaseChar(std::uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c - 'A' + 'a');
    if (c >= firstMapped && c < firstMapped + mappedCount) return lowerTable[c - firstMapped];
    return c;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Codes from 128 up must match exactly, unlike in upperCaseChar.
    const auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    // Equal lengths also keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}
