// Time text under arbitrary pictures: writing and reading never crash, a
// written text is never longer than a picture may be, a read time is a time
// of day or no time, and under the time pictures of the program a written
// time reads back as itself.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/date_time.h"

namespace {

constexpr std::size_t maxText = 40;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Takes bytes up to the first 0 byte (or the end) as one string.
std::string takeString(const std::uint8_t*& data, std::size_t& size) {
    std::size_t n = 0;
    while (n < size && data[n] != 0) ++n;
    std::string s(reinterpret_cast<const char*>(data), n);
    std::size_t used = n < size ? n + 1 : n;
    data += used;
    size -= used;
    return s;
}

TimeOfDay takeTime(const std::uint8_t*& data, std::size_t& size) {
    std::int32_t t = 0;
    std::size_t n = size < sizeof t ? size : sizeof t;
    std::memcpy(&t, data, n);
    data += n;
    size -= n;
    return t;
}

void checkRead(const std::string& picture, const std::string& text) {
    HmsResult r = textToHms(picture, text);
    if (r.ok) check(isValidHms(r.hours, r.minutes, r.seconds));
    TimeOfDay t = textToTime(picture, text);
    check(t >= noTime && t <= 86399);
    check((t == noTime) == !r.ok);
}

// Under these pictures every time of day reads back, to the precision the
// picture shows.
void checkRoundTrip(TimeOfDay t) {
    if (t < 0 || t > 86399) return;
    struct Case {
        const char* picture;
        int precision;
    };
    for (Case c : {Case{" hh:mm ", 60}, Case{"hh:mm:ss", 1}, Case{"HH:MM:SS", 1},
                   Case{"hh:mm te", 60}, Case{"HH:mm:ss te", 1}}) {
        std::string text = timeToText(c.picture, t);
        check(text.size() == std::strlen(c.picture));
        check(textToTime(c.picture, text) == t - t % c.precision);
    }
    check(textToTime(" hh:mm ", timeToText(" hh:mm ", noTime)) == noTime);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TimeOfDay t = takeTime(data, size);
    std::string picture = takeString(data, size);
    std::string text = takeString(data, size);

    std::string written = timeToText(picture, t);
    check(written.size() <= maxText);
    check(written.size() == (picture.size() < maxText ? picture.size() : maxText));

    checkRead(picture, text);
    // The picture's own text, the written text and a text of the right length.
    checkRead(picture, written);
    checkRead(picture, picture);
    text.resize(picture.size(), ' ');
    checkRead(picture, text);

    checkRoundTrip(t);
    return 0;
}
