// The application file from records of arbitrary bytes (length bytes beyond
// the capacity included): the name is always a plain file name of the current
// directory, and the lines keep their count, their labels in column 36 and no
// control byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/application_file.h"
#include "app/records.h"
#include "text/clock.h"
#include "text/date_time.h"
#include "text/strings.h"

namespace {

constexpr std::size_t valueWidth = 35;

// checkLines pairs entry i with line i, so the order and number of labels here are part of what is
// checked.
const std::vector<std::string> removalLabels = {
    ": APPLICATION DATE",   ": APP STATUS",      ": BBS NAME",
    ": SYSOP NAME",         ": FIDONET ADDRESS", ": BBS PHONE NUMBER",
    ": VOICE PHONE NUMBER", ": SYSTEM PASSWORD", ": HUB ADDRESS"};

const std::vector<std::string> applicationLabels = {": APPLICATION DATE",
                                                    ": APP STATUS",
                                                    ": BBS NAME",
                                                    ": SYSOP NAME",
                                                    ": FIDONET ADDRESS",
                                                    ": BBS PHONE NUMBER",
                                                    ": VOICE PHONE NUMBER",
                                                    ": CITY",
                                                    ": CLOSEST LARGE CITY",
                                                    ": STATE",
                                                    ": COUNTRY",
                                                    ": MAXIMUM BAUD RATE",
                                                    ": BBS HOURS START",
                                                    ": BBS HOURS END",
                                                    ": FILE REQUEST HOURS START",
                                                    ": FILE REQUEST HOURS END",
                                                    ": MAILER SOFTWARE",
                                                    ": SYSTEM PASSWORD",
                                                    ": JOIN TIRVO",
                                                    ": JOIN ZUVAN",
                                                    ": HUB ADDRESS"};

// The trap ends the process at once, which the fuzzer reports as a crash; unlike assert, it stays
// on under NDEBUG.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Hands out the fuzzer's bytes front to back. It does not own them, so the buffer must outlive it.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Fills `out` from the next bytes, zeros once they run out.
    void take(void* out, std::size_t n) {
        std::size_t got = n < size_ ? n : size_;
        // Clearing first covers the tail: with 3 bytes left and 8 asked for, 3 are copied, 5 stay
        // zero and size_ drops to 0, so later calls give zeros only.
        std::memset(out, 0, n);
        std::memcpy(out, data_, got);
        data_ += got;
        size_ -= got;
    }
    // The value is filled as raw bytes, so T must be trivially copyable.
    template <class T>
    T take() {
        T value;
        take(&value, sizeof value);
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Counts the code points of well-formed UTF-8 (shortest forms, no surrogates,
// no control characters); -1 for anything else.
int glyphCount(const std::string& s) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a stray continuation byte (0x80 to 0xBF) or a
        // byte from 0xF8 up gets 0 and is refused below.
        std::size_t n = b < 0x80             ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 0;
        // A sequence cut off by the end of the string is refused here, before the loop below would
        // read past it.
        if (n == 0 || i + n > s.size()) return -1;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by n: the lowest code point that needs n bytes. C0 80 decodes to 0, below 0x80,
        // and is refused; C3 A9 gives 0xE9 and passes.
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        if (cp < 32 || (cp >= 0x7F && cp < 0xA0)) return -1;
        i += n;
    }
    return count;
}

void checkName(const std::string& name) {
    const std::string extension = ".ZVN";
    // Something must stand before the extension; this also keeps the subtraction below from
    // wrapping.
    check(name.size() > extension.size());
    check(name.compare(name.size() - extension.size(), extension.size(), extension) == 0);
    check(name[0] != '.');
    check(name.find('/') == std::string::npos);
    check(name.find('\\') == std::string::npos);
    // Key 1 gives 3 or 4 characters, key 2 always 4.
    int glyphs = glyphCount(name);
    // The 4 is the extension's length. A malformed name counts as -1 and fails both comparisons.
    check(glyphs == 7 + 4 || glyphs == 8 + 4);
}

void checkLines(const std::vector<std::string>& lines, const std::vector<std::string>& labels) {
    check(lines.size() == labels.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        for (char c : l) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and fail
            // the test, though they are allowed here.
            auto b = static_cast<unsigned char>(c);
            check(b >= 32 && b != 127);
        }
        // The length is checked first because compare throws when its start lies beyond the end.
        check(l.size() == valueWidth + labels[i].size());
        check(l.compare(valueWidth, std::string::npos, labels[i]) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    auto kindByte = in.take<std::uint8_t>();
    // Braces evaluate their items left to right, so the input bytes always map to the same parts
    // of the date. The values are not limited to real dates.
    CivilDate date{in.take<std::int16_t>(), in.take<std::int8_t>(), in.take<std::int8_t>()};
    const std::string today = todayText("mm/dd/yy", FixedClock(date));

    RemovalRecord removal;
    ApplicationRecord application;
    in.take(&removal, sizeof removal);
    // The same bytes again, so both records often hold the same prefix fields.
    std::memcpy(&application, &removal, sizeof removal);
    // Only the part beyond the shared prefix takes new input. ApplicationRecord must be no smaller
    // than RemovalRecord, or the size would wrap.
    in.take(reinterpret_cast<char*>(&application) + sizeof removal,
            sizeof application - sizeof removal);

    checkName(removalFileName(removal));
    checkLines(removalFileLines(removal, today), removalLabels);

    const ApplicationKind kinds[] = {ApplicationKind::New, ApplicationKind::Update,
                                     ApplicationKind::Removal};
    // Any byte picks a kind: 5 % 3 is 2, which gives Removal.
    ApplicationKind kind = kinds[kindByte % 3];
    checkName(applicationFileName(application));
    std::vector<std::string> lines = applicationFileLines(application, kind, today);
    checkLines(lines, applicationLabels);
    // checkLines has already shown that lines[1], the APP STATUS line, exists and holds a
    // full-width value. For Removal only the shape of the lines is checked.
    if (kind != ApplicationKind::Removal)
        check(trimBlankLike(lines[1].substr(0, valueWidth)) ==
              (kind == ApplicationKind::New ? "ADD" : "UPDATE"));
    return 0;
}
