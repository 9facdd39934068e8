// The application file reader on arbitrary bytes: it never fails other than
// by refusing, and what it reads writes back to lines that read again to
// the very same lines, for both records and every kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/application_file.h"
#include "app/application_file_reader.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

void checkStable(const OpenedApplication& first) {
    const std::string today = "12/24/26";
    for (ApplicationKind kind : {ApplicationKind::New, ApplicationKind::Update}) {
        const std::vector<std::string> lines =
            applicationFileLines(first.application, kind, today);
        const ReadResult again = parseApplicationFile(joined(lines));
        check(again.opened.has_value());
        check(applicationFileLines(again.opened->application, kind, today) == lines);
        check(applicationFileName(again.opened->application) ==
              applicationFileName(first.application));
    }
    const std::vector<std::string> lines = removalFileLines(first.removal, today);
    const ReadResult again = parseApplicationFile(joined(lines));
    check(again.opened.has_value());
    check(removalFileLines(again.opened->removal, today) == lines);
    check(removalFileName(again.opened->removal) == removalFileName(first.removal));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ReadResult read =
        parseApplicationFile(std::string_view(reinterpret_cast<const char*>(data), size));
    check(read.opened.has_value() != !read.error.empty());
    if (read.opened) checkStable(*read.opened);
    return 0;
}
