#pragma once
// What the coordinators' nodelist compilers check of each line they take
// (FTS-5000 section 5 and 5.3, and their default speed table), so that every
// line the tests see written is one a compiler takes unchanged. No such
// compiler is packaged for Debian, so its rules are written out here.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace nodelistrules {

inline std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t comma; (comma = line.find(',', from)) != std::string_view::npos;
         from = comma + 1)
        fields.push_back(line.substr(from, comma - from));
    fields.push_back(line.substr(from));
    return fields;
}

inline bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Digits and dashes, a digit at both ends, no "--".
inline bool isPhoneField(std::string_view phone) {
    if (phone == "-Unpublished-") return true;
    return !phone.empty() && std::isdigit(static_cast<unsigned char>(phone.front())) &&
           std::isdigit(static_cast<unsigned char>(phone.back())) &&
           phone.find("--") == std::string_view::npos &&
           std::all_of(phone.begin(), phone.end(), [](char c) {
               return c == '-' || std::isdigit(static_cast<unsigned char>(c));
           });
}

// Empty when a compiler takes the line (without its CR LF), else why not.
inline std::string refusal(std::string_view line) {
    if (line.size() > 157) return "longer than 157 characters";
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return "a byte outside 0x20 to 0x7E";
    if (!line.empty() && line.front() == ';')
        return line.substr(0, 2) == "; " ? "" : "a comment without the blank after ';'";

    const std::vector<std::string_view> f = fieldsOf(line);
    if (f.size() < 7) return "fewer than 7 fields";
    constexpr std::array<std::string_view, 8> keywords = {"",    "Zone", "Region", "Host",
                                                          "Hub", "Pvt",  "Hold",   "Down"};
    if (std::find(keywords.begin(), keywords.end(), f[0]) == keywords.end()) return "keyword";
    if (!allDigits(f[1]) || f[1].size() > 5 || std::stol(std::string(f[1])) < 1 ||
        std::stol(std::string(f[1])) > 32767)
        return "node number";
    for (std::size_t i : {2, 3, 4})
        if (f[i].empty() || f[i].find(' ') != std::string_view::npos) return "an empty field";
    if (!isPhoneField(f[5])) return "phone";
    constexpr std::array<std::string_view, 5> speeds = {"300", "1200", "2400", "4800", "9600"};
    if (std::find(speeds.begin(), speeds.end(), f[6]) == speeds.end()) return "speed";
    for (std::size_t i = 7; i < f.size(); ++i)
        if (f[i].empty() || f[i].find(' ') != std::string_view::npos) return "a flag";
    return {};
}

// Every line ended by CR LF and taken, and no end-of-file byte.
inline std::string outputRefusal(std::string_view bytes) {
    if (bytes.find('\x1a') != std::string_view::npos) return "an end-of-file byte";
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string_view::npos) return "a line without CR LF";
        const std::string_view line = bytes.substr(from, end - from);
        if (std::string why = refusal(line); !why.empty()) return std::string(line) + ": " + why;
        from = end + 2;
    }
    return {};
}

}  // namespace nodelistrules
