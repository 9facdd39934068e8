// The terminal input decoder on any byte stream, fed in pieces of any size
// with timeouts in between, plus bracketed pastes of any content. Nothing
// crashes, no key is made out of nothing, mouse buttons carry a cell, a paste
// types printable characters only (never Enter, Esc, Ctrl-Enter, F10 or a
// click), and after a timeout the decoder holds nothing and reads a plain key
// again, however long or broken the sequence before it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_decoder.h"
#include "screen/keys.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

constexpr std::string_view pasteStart = "\x1b[200~";
constexpr std::string_view pasteEnd = "\x1b[201~";

// Sequences terminals send, so the fuzzer meets the decoder's real paths often.
constexpr std::string_view known[] = {
    "\x1b[A",
    "\x1bOB",
    "\x1b[1;5D",
    "\x1b[5~",
    "\x1b[21~",
    "\x1b[21;2~",
    "\x1bOP",
    "\x1b[[A",
    "\x1b[7^",
    "\x1bOd",
    "\x1b\x1b[A",
    "\x1bu",
    "\x1b[<0;10;5M",
    "\x1b[<0;10;5m",
    "\x1b[<2;1;1M",
    "\x1b[M !!",
    "\x1b[M#!!",
    "\x1b[27;5;13~",
    "\x1b[13;5u",
    "\xc3\xa9",
    "\xe2\x96\x91",
    "\xf0\x9f\x98\x80",
    "\r",
    "\n",
    "\x1b",
    "\x7f",
    "\x1b[",
    "\x1bO",
    "\x1b[3$",
    "\x1b[Z",
    pasteStart,
    pasteEnd,
};

class Checker {
  public:
    explicit Checker(bool utf8) : decoder_(utf8) {}

    KeyDecoder& decoder() { return decoder_; }

    // Returns how many keys the bytes completed.
    std::size_t feed(std::string_view bytes) {
        fed_ += bytes.size();
        const std::vector<KeyEvent> events = decoder_.feed(bytes);
        take(events, false);
        return events.size();
    }

    void timeout() {
        const bool wasPasting = decoder_.pasting();
        take(decoder_.timeout(), wasPasting);
        check(!decoder_.pending() && !decoder_.pasting());
    }

    // A paste's content byte by byte: while the decoder is inside the paste
    // (before the byte), the byte may only type text.
    void feedInsidePaste(std::string_view bytes) {
        for (char c : bytes) {
            const bool pasting = decoder_.pasting();
            ++fed_;
            take(decoder_.feed(std::string_view(&c, 1)), pasting);
        }
    }

    // After a timeout nothing is held: a plain key reads as itself.
    void checkRecovers() {
        timeout();
        const std::vector<KeyEvent> a = decoder_.feed("a");
        check(a.size() == 1 && a[0].key == 0x1E61);
        const std::vector<KeyEvent> up = decoder_.feed("\x1b[A");
        check(up.size() == 1 && up[0].key == keys::up);
        check(!decoder_.pending());
    }

  private:
    void take(const std::vector<KeyEvent>& events, bool insidePaste) {
        made_ += events.size();
        // Every key comes from at least one byte of its own.
        check(made_ <= fed_);
        for (const KeyEvent& e : events) {
            if (keys::isMouse(e.key)) {
                check(e.row >= 1 && e.col >= 1);
            } else {
                check(e.row == 0 && e.col == 0);
            }
            if (insidePaste) {
                const auto ch = static_cast<std::uint8_t>(e.key & 0xFF);
                check(!keys::isMouse(e.key));
                check(ch >= 0x20 && ch != 0x7F);
                check(e.key != keys::enter && e.key != keys::esc && e.key != keys::ctrlEnter &&
                      e.key != keys::f10);
            }
        }
    }

    KeyDecoder decoder_;
    std::size_t fed_ = 0;
    std::size_t made_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Checker c(in.ConsumeBool());
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
            case 1:
                c.feed(in.ConsumeRandomLengthString(64));
                break;
            case 2:
                c.timeout();
                break;
            case 3:
                c.feed(known[in.ConsumeIntegralInRange<std::size_t>(
                    0, sizeof known / sizeof known[0] - 1)]);
                break;
            case 4: {
                // A paste after a pause: its start mark makes no key of its own.
                if (c.decoder().pending()) c.timeout();
                check(c.feed(pasteStart) == 0);
                check(c.decoder().pasting());
                const std::string content = in.ConsumeRandomLengthString(256);
                c.feedInsidePaste(content);
                // Only an escape sequence can end a paste early.
                if (content.find('\x1b') == std::string::npos) check(c.decoder().pasting());
                if (in.ConsumeBool()) c.feedInsidePaste(pasteEnd);
                break;
            }
            case 5: {
                // A sequence far longer than any key: parameters without end.
                std::string s(in.ConsumeBool() ? "\x1b[" : "\x1bO");
                s.append(in.ConsumeIntegralInRange<std::size_t>(0, 300),
                         in.ConsumeBool() ? '1' : ';');
                c.feed(s);
                break;
            }
        }
    }
    c.checkRecovers();
    return 0;
}
