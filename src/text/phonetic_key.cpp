#include "text/phonetic_key.h"

#include <array>

#include "text/strings.h"

namespace {

constexpr std::array<char, 256> buildSoundCodes() {
    std::array<char, 256> codes{};
    constexpr const char* groups[] = {"BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    for (int digit = 0; digit < 6; ++digit) {
        for (const char* p = groups[digit]; *p; ++p) {
            codes[static_cast<unsigned char>(*p)] = static_cast<char>('1' + digit);
            codes[static_cast<unsigned char>(*p - 'A' + 'a')] = static_cast<char>('1' + digit);
        }
    }
    return codes;
}

constexpr std::array<char, 256> soundCodes = buildSoundCodes();

}  // namespace

std::string phoneticKey(const std::string& s) {
    std::string key = "0000";
    if (s.empty()) return key;
    key[0] = static_cast<char>(upperCaseChar(static_cast<std::uint8_t>(s[0])));
    // The previous code starts as the first character itself, not its digit,
    // so a leading letter never absorbs a following letter of the same sound.
    char previous = key[0];
    std::size_t filled = 1;
    for (std::size_t i = 1; i < s.size(); ++i) {
        char digit = soundCodes[static_cast<unsigned char>(s[i])];
        if (digit == 0 || digit == previous) continue;
        key[filled++] = digit;
        if (filled == key.size()) break;
        previous = digit;
    }
    return key;
}
