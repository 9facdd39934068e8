#pragma once
// A colour scheme for screen tests: pair i shows as attribute 0x40 + i on
// colour and 0x80 + i on mono, so every cell tells which pair painted it.

#include <cstdint>

#include "screen/attributes.h"

inline ColourScheme numberedScheme() {
    ColourScheme s{};
    for (int i = 0; i < 31; ++i)
        s[i] = {static_cast<std::uint8_t>(0x40 + i), static_cast<std::uint8_t>(0x80 + i)};
    return s;
}
