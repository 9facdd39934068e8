/*
 * Tests reading a FidoNet address in two steps: parseNodeAddress judges the shape alone and gives
 * nothing when it fails, then addressRangeProblem judges the numbers and gives an empty text when
 * they fit.
 */
#include "app/node_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The result is compared as text, so "2:5020/1042.0" must come back with its ".0": a written point
// 0 is not the same as no point.
struct ShapeCase {
    const char* text;
    const char* parsed;  // addressText of the result, or nullptr when refused
};

TEST(NodeAddress, ParsesTheShapeOnly) {
    const ShapeCase cases[] = {
        {"1:234/567", "1:234/567"},
        {"1:234/567.8", "1:234/567.8"},
        {"0:0/0", "0:0/0"},  // the shape holds; the range check refuses it
        {"2:5020/1042.0", "2:5020/1042.0"},
        {"1:234", nullptr},
        {"1/234:5", nullptr},
        {"1:234/", nullptr},
        {":234/5", nullptr},
        {"1:234/5.", nullptr},
        {"1:2a4/5", nullptr},
        {"1:234/5 ", nullptr},
        {"-1:234/5", nullptr},
        {"1:234/5.6.7", nullptr},
        {"GARBAGE!!", nullptr},
        {"", nullptr},
    };
    for (const ShapeCase& c : cases) {
        const std::optional<NodeAddress> address = parseNodeAddress(c.text);
        if (c.parsed == nullptr) {
            EXPECT_FALSE(address) << c.text;
            continue;
        }
        // Stops here when empty, since the next line reads through the optional.
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(addressText(*address), c.parsed) << c.text;
    }
}

TEST(NodeAddress, NamesTheFirstNumberOutOfRange) {
    // Zone is judged before net, so "0:0/0" names the zone alone. A number too long to hold still
    // parses and is told as "past 32767".
    const std::pair<const char*, const char*> cases[] = {
        {"1:234/567", ""},
        {"32767:32767/32767.32767", ""},
        {"1:1/0.0", ""},
        {"0:234/5", "zone 0 is not in 1 to 32767"},
        {"1:0/5", "net 0 is not in 1 to 32767"},
        {"0:0/0", "zone 0 is not in 1 to 32767"},
        {"1:32768/5", "net 32768 is not in 1 to 32767"},
        {"1:2/99999999999999999999", "node past 32767 is not in 0 to 32767"},
        {"1:2/3.40000", "point 40000 is not in 0 to 32767"},
    };
    for (const auto& [text, problem] : cases) {
        const std::optional<NodeAddress> address = parseNodeAddress(text);
        ASSERT_TRUE(address) << text;
        EXPECT_EQ(addressRangeProblem(*address), problem) << text;
    }
}

}  // namespace
