// The check on arbitrary bytes: every file gets at least one line, each
// printable whatever the bytes were, and it is ok exactly when it is one ok
// line; a problem's line is one of the file's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/application_check.h"
#include "app/application_file_lines.h"
#include "app/application_file_reader.h"
#include "text/visible_text.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first bytes, up to a blank, as the file's name too.
    const std::string name(bytes.substr(0, std::min<std::size_t>(bytes.find(' '), 12)));
    const CheckResult result = checkApplication(name, parseApplicationFile(bytes));
    check(!result.lines.empty());
    for (const std::string& line : result.lines) {
        check(visibleText(line) == line);
        check(line.rfind(shownName(name) + ":", 0) == 0);
        if (result.ok) continue;
        // "NAME:N: ..." with N one of the file's lines, or "NAME: ..." for the whole file.
        const std::string_view rest = std::string_view(line).substr(shownName(name).size() + 1);
        if (rest.substr(0, 1) == " ") continue;
        const int number = std::stoi(std::string(rest.substr(0, rest.find(':'))));
        check(number >= 1 &&
              static_cast<std::size_t>(number) <= applicationfile::applicationLineCount);
    }
    check(!result.ok ||
          (result.lines.size() == 1 && result.lines[0].find(": ok (") != std::string::npos));
    return 0;
}
