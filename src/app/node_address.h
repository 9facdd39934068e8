#pragma once
// A FidoNet address, zone:net/node or zone:net/node.point, as the forms'
// FIDONET ADDRESS, HUB ADDRESS and CURRENT HUB hold it and the nodelist
// numbers it: zone and net from 1, node and point from 0, each at most 32767.

#include <optional>
#include <string>
#include <string_view>

struct NodeAddress {
    long zone = 0, net = 0, node = 0;
    std::optional<long> point;  // only a point address has one
};

// The shape alone: four (or three) runs of digits with ':', '/' and '.'
// between them, nothing else. A number too long for any range reads as
// past the largest, so the range check still names it.
std::optional<NodeAddress> parseNodeAddress(std::string_view text);

// Empty when every number is in its range, otherwise what is not, such as
// "zone 0 is not in 1 to 32767".
std::string addressRangeProblem(const NodeAddress& address);

// "1:234/567", or "1:234/567.8" for a point.
std::string addressText(const NodeAddress& address);
