#include "text/phonetic_key.h"

#include <gtest/gtest.h>

TEST(PhoneticKey, Examples) {
    struct Case {
        const char* in;
        const char* key;
    };
    const Case cases[] = {
        {"", "0000"},
        {"a", "A000"},
        {"Lee", "L000"},
        {"Robert", "R163"},
        {"Rupert", "R163"},
        {"Jackson", "J250"},
        {"Ashcraft", "A261"},
        {"Gutierrez", "G362"},
        {"Pfister", "P123"},  // the first letter's digit absorbs nothing
        {"Lloyd", "L430"},
        {"Tymczak", "T520"},      // vowels never separate equal digits
        {"Hello World", "H464"},  // the whole string is coded
        {"1BBS", "1200"},         // a leading digit suppresses its own digit
        {" BASS", " 120"},        // a leading blank stays
        {"-BASS", "-120"},        // and a dash: the file name mends both
        {"2:123/45", "2000"},
        {"Washington", "W252"},
        {"bfpv", "B100"},  // later letters are looked up without upper-casing
        // The first character is upper-cased through the case table (130 is an e acute).
        {"\202cole", "E240"},
    };
    for (const auto& c : cases) EXPECT_EQ(phoneticKey(c.in), c.key) << '"' << c.in << '"';
}
