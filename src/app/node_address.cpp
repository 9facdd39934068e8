/*
 * Turns the text of an address into numbers, checks their ranges and writes them back as text.
 * Parsing judges shape alone, so 0:1/2 parses and only the range check names its zone. Callers
 * therefore need both steps before relying on an address.
 */
#include "app/node_address.h"

#include <cctype>

namespace {

constexpr long largest = 32767;
// Any number past this is as far out of range as the next, and is named so.
constexpr long saturated = 1'000'000'000;

// Digits only, at least one.
std::optional<long> number(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    long value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Once the value reaches 1'000'000'000 further digits are checked but not added, so
        // 12345678901234 stays at 1234567890.
        value = value >= saturated ? saturated : value * 10 + (c - '0');
    }
    return value;
}

std::string rangeProblem(const char* part, long value, long lowest) {
    if (value >= lowest && value <= largest) return {};
    // A saturated value may have lost digits, so it isn't shown as a number.
    const std::string shown = value >= saturated ? "past 32767" : std::to_string(value);
    return std::string(part) + " " + shown + " is not in " + std::to_string(lowest) + " to 32767";
}

}  // namespace

std::optional<NodeAddress> parseNodeAddress(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::size_t slash = text.find('/');
    // Only the first ':' and '/' split the text; a second one lands in a part that number()
    // refuses, as "2:3" in 1:2:3/4.
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon)
        return std::nullopt;
    std::string_view node = text.substr(slash + 1);
    std::string_view point;
    const std::size_t dot = node.find('.');
    if (dot != std::string_view::npos) {
        point = node.substr(dot + 1);
        node = node.substr(0, dot);
    }
    const auto zone = number(text.substr(0, colon));
    const auto net = number(text.substr(colon + 1, slash - colon - 1));
    const auto nodeNumber = number(node);
    if (!zone || !net || !nodeNumber) return std::nullopt;
    NodeAddress address{*zone, *net, *nodeNumber, std::nullopt};
    // Tests the dot, not the point's text, so "1:234/567." is refused instead of passing as a
    // node.
    if (dot != std::string_view::npos) {
        address.point = number(point);
        if (!address.point) return std::nullopt;
    }
    return address;
}

std::string addressRangeProblem(const NodeAddress& address) {
    // The first problem in the order zone, net, node, point is the one returned.
    for (std::string problem :
         {rangeProblem("zone", address.zone, 1), rangeProblem("net", address.net, 1),
          rangeProblem("node", address.node, 0),
          address.point ? rangeProblem("point", *address.point, 0) : ""})
        if (!problem.empty()) return problem;
    return {};
}

std::string addressText(const NodeAddress& address) {
    // Leading zeros are not kept: 01:0234/5 comes back as 1:234/5.
    std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                       std::to_string(address.node);
    if (address.point) text += "." + std::to_string(*address.point);
    return text;
}
