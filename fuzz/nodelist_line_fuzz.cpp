// The nodelist line on arbitrary bytes: an entry exactly when there is no
// problem; then a comment and a data line (none for a removal) of printable
// 7-bit bytes within the nodelist's 157 characters, the data line with no
// blank and a field for each of its parts; every problem printable.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/application_file_reader.h"
#include "app/nodelist_line.h"
#include "text/visible_text.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool listable(std::string_view line) {
    return line.size() <= 157 &&
           std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first bytes, up to a blank, as the file's name too.
    const std::string name(bytes.substr(0, std::min<std::size_t>(bytes.find(' '), 12)));
    const NodelistResult result = nodelistEntryOf(name, parseApplicationFile(bytes));
    check(result.entry.has_value() == result.problems.empty());
    for (const std::string& problem : result.problems) check(visibleText(problem) == problem);
    if (!result.entry) return 0;

    check(result.comment.rfind("; ", 0) == 0 && listable(result.comment));
    const std::string line = dataLine(*result.entry);
    if (result.entry->kind == ApplicationKind::Removal) {
        check(line.empty());
        return 0;
    }
    check(line.rfind(',', 0) == 0 && listable(line) && line.find(' ') == std::string::npos);
    // Keyword, number, name, location, sysop, phone, speed: six commas before the flags.
    check(std::count(line.begin(), line.end(), ',') ==
          static_cast<std::ptrdiff_t>(6 + result.entry->flags.size()));
    return 0;
}
