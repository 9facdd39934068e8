#include "screen/key_decoder.h"

#include <array>
#include <utility>

#include "text/cp437.h"

namespace {

// The keys terminals send as sequences, with the PC codes of their plain,
// Shift, Ctrl and Alt forms (Shift leaves the cursor keys as they are).
// A code that keys.h names is written by its name, so the key tables bind
// exactly what is decoded; the others have no name and no binding.
enum NamedKey { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, F1 };
struct NamedKeyCodes {
    Key plain, shift, ctrl, alt;
};
// clang-format off
constexpr std::array<NamedKeyCodes, F1 + 12> namedKeys = {{
    {keys::up, keys::up, 0x8D00, 0x9800},
    {keys::down, keys::down, 0x9100, 0xA000},
    {keys::right, keys::right, keys::ctrlRight, 0x9D00},
    {keys::left, keys::left, keys::ctrlLeft, 0x9B00},
    {keys::home, keys::home, keys::ctrlHome, 0x9700},
    {keys::end, keys::end, keys::ctrlEnd, 0x9F00},
    {keys::pgUp, keys::pgUp, keys::ctrlPgUp, 0x9900},
    {keys::pgDn, keys::pgDn, keys::ctrlPgDn, 0xA100},
    {keys::ins, keys::ins, 0x9200, 0xA200},
    {keys::del, keys::del, 0x9300, 0xA300},
    {keys::f1, 0x5400, 0x5E00, 0x6800},
    {keys::f2, 0x5500, 0x5F00, 0x6900},
    {keys::f3, 0x5600, 0x6000, 0x6A00},
    {keys::f4, 0x5700, 0x6100, 0x6B00},
    {keys::f5, 0x5800, 0x6200, 0x6C00},
    {keys::f6, 0x5900, 0x6300, 0x6D00},
    {keys::f7, 0x5A00, 0x6400, 0x6E00},
    {keys::f8, 0x5B00, 0x6500, 0x6F00},
    {keys::f9, 0x5C00, 0x6600, 0x7000},
    {keys::f10, 0x5D00, 0x6700, 0x7100},
    {keys::f11, 0x8700, 0x8900, 0x8B00},
    {keys::f12, 0x8800, 0x8A00, 0x8C00},
}};
// clang-format on

// Modifier bits of an xterm-style parameter (1 + bits).
using Mods = KeyModifiers;
Mods modsFrom(int param) {
    int bits = param > 1 ? param - 1 : 0;
    return Mods{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};  // meta counts as Alt
}

Key namedKey(int which, Mods m) {
    const NamedKeyCodes& c = namedKeys[which];
    return m.ctrl ? c.ctrl : m.alt ? c.alt : m.shift ? c.shift : c.plain;
}

// The key of "CSI code ~", or -1.
int tildeKey(int code) {
    static constexpr int keysByCode[] = {
        -1,     Home,   Ins,    Del,    End,    PgUp,    PgDn,    Home, End,
        -1,     -1,     F1,     F1 + 1, F1 + 2, F1 + 3,  F1 + 4,  -1,   F1 + 5,
        F1 + 6, F1 + 7, F1 + 8, F1 + 9, -1,     F1 + 10, F1 + 11,
    };
    return code >= 0 && code < static_cast<int>(std::size(keysByCode)) ? keysByCode[code] : -1;
}

// The key of a final letter shared by CSI and SS3 (CSI A, ESC O A, ...), or -1.
int letterKey(std::uint8_t final) {
    static constexpr unsigned char letters[] = "ABCDHFPQRS";
    static constexpr int keysByLetter[] = {Up,  Down, Right,  Left,   Home,
                                           End, F1,   F1 + 1, F1 + 2, F1 + 3};
    for (int i = 0; letters[i] != '\0'; ++i) {
        if (letters[i] == final) return keysByLetter[i];
    }
    return -1;
}

// A control byte typed on its own.
Key controlKey(std::uint8_t b) {
    switch (b) {
        case 0x00:
            return keys::ctrlAt;  // never 0, which is Ctrl-Break
        case 0x08:
            return keys::ctrlBackspace;
        case 0x09:
            return keys::tab;
        case 0x0A:
            return keys::ctrlEnter;
        case 0x0D:
            return keys::enter;
        case 0x1B:
            return keys::esc;
        case 0x7F:
            return keys::backspace;
        default:
            break;
    }
    static constexpr Key rest[] = {keys::ctrlBackslash, keys::ctrlRightBracket, keys::ctrlCaret,
                                   keys::ctrlUnderscore};
    if (b >= 0x1C && b <= 0x1F) return rest[b - 0x1C];
    return keys::ctrl(static_cast<char>('A' + b - 1));
}

bool isUtf8Lead(std::uint8_t b) {
    return b >= 0xC2 && b <= 0xF4;
}
std::size_t utf8Length(std::uint8_t lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::vector<KeyEvent> KeyDecoder::feed(std::string_view bytes) {
    for (char c : bytes) byte(static_cast<std::uint8_t>(c));
    return std::move(out_);
}

std::vector<KeyEvent> KeyDecoder::timeout() {
    switch (state_) {
        case State::Ground:
            break;
        case State::Esc:
            emitKey(keys::esc);
            break;
        case State::EscEsc:
            emitKey(keys::esc);
            emitKey(keys::esc);
            break;
        case State::Csi:
        case State::Ss3:
            // Esc and '[' or 'O' with nothing after: the user pressed Alt-[ or Alt-O.
            if (heldLen_ == 0 && !overflow_) {
                if (alt_) emitKey(keys::esc);
                emitAlt(state_ == State::Csi ? '[' : 'O');
            }
            break;
        case State::Utf8:
            // A lead byte left alone was a meta key.
            for (std::size_t i = 0; i < heldLen_; ++i) {
                if (alt_) {
                    emitKey(unboundKey);
                    break;
                }
                emitMeta(held_[i]);
            }
            break;
        case State::LinuxFn:
        case State::X10Mouse:
            break;
    }
    reset();
    pasting_ = false;
    return std::move(out_);
}

void KeyDecoder::reset(State s) {
    state_ = s;
    heldLen_ = 0;
    utf8Need_ = 0;
    alt_ = false;
    overflow_ = false;
}

void KeyDecoder::byte(std::uint8_t b) {
    switch (state_) {
        case State::Ground:
            ground(b);
            break;
        case State::Esc:
            afterEsc(b);
            break;
        case State::EscEsc:
            afterEscEsc(b);
            break;
        case State::Csi:
            csiByte(b);
            break;
        case State::Ss3:
            ss3Byte(b);
            break;
        case State::LinuxFn:
            linuxFnByte(b);
            break;
        case State::X10Mouse:
            x10Byte(b);
            break;
        case State::Utf8:
            utf8Byte(b);
            break;
    }
}

void KeyDecoder::ground(std::uint8_t b) {
    if (b == 0x1B) {
        reset(State::Esc);
    } else if (b < 0x20 || b == 0x7F) {
        emitKey(controlKey(b));
    } else if (b < 0x80) {
        emitText(b);
    } else if (utf8_ && isUtf8Lead(b)) {
        reset(State::Utf8);
        held_[heldLen_++] = b;
        utf8Need_ = utf8Length(b);
    } else {
        emitMeta(b);
    }
}

void KeyDecoder::afterEsc(std::uint8_t b) {
    if (b == '[') {
        reset(State::Csi);
    } else if (b == 'O') {
        reset(State::Ss3);
    } else if (b == 0x1B) {
        reset(State::EscEsc);
    } else if (b == 0x09) {
        // The Linux console's Shift-Tab (its terminfo says so); Alt-Tab
        // hardly ever reaches a terminal program.
        reset();
        emitKey(keys::shiftTab);
    } else if ((b >= 0x20 && b < 0x7F) || b == 0x0D || b == 0x7F || b == 0x08) {
        reset();
        emitAlt(b);
    } else if (utf8_ && isUtf8Lead(b)) {
        // Alt with a non-ASCII character: read the character, then drop it.
        reset(State::Utf8);
        alt_ = true;
        held_[heldLen_++] = b;
        utf8Need_ = utf8Length(b);
    } else {
        // Ctrl-Alt with a letter, or a byte that starts no character: an Alt
        // key the PC has no code for. Read as Esc and a Ctrl key, it would
        // quit a form.
        reset();
        emitKey(unboundKey);
    }
}

void KeyDecoder::afterEscEsc(std::uint8_t b) {
    // Esc Esc [ A is Alt-Up on terminals that prefix Alt with Esc.
    if (b == '[' || b == 'O') {
        reset(b == '[' ? State::Csi : State::Ss3);
        alt_ = true;
        return;
    }
    emitKey(keys::esc);
    reset(State::Esc);
    afterEsc(b);
}

void KeyDecoder::csiByte(std::uint8_t b) {
    if (b == 0x1B) {
        reset(State::Esc);
    } else if (b < 0x20 || b >= 0x7F) {
        // Not part of a sequence: drop what came so far, read the byte afresh.
        reset();
        byte(b);
    } else if (b >= 0x40) {
        if (heldLen_ == 0 && !overflow_ && b == 'M') {
            reset(State::X10Mouse);
        } else if (heldLen_ == 0 && !overflow_ && b == '[') {
            reset(State::LinuxFn);
        } else {
            if (!overflow_) dispatchCsi(b);
            reset();
        }
    } else if (b == '$' && !overflow_ && heldLen_ > 0 && held_[0] >= '0' && held_[0] <= '9') {
        // rxvt's Shift forms end in '$' (CSI 5$): a final byte here.
        dispatchCsi(b);
        reset();
    } else if (heldLen_ < maxHeld) {
        held_[heldLen_++] = b;
    } else {
        overflow_ = true;
    }
}

void KeyDecoder::dispatchCsi(std::uint8_t final) {
    std::size_t i = 0;
    std::uint8_t marker = 0;
    if (heldLen_ > 0 && held_[0] >= '<' && held_[0] <= '?') marker = held_[i++];
    std::vector<int> params{0};
    bool sub = false;  // after ':' (a sub-parameter, ignored)
    for (; i < heldLen_; ++i) {
        std::uint8_t b = held_[i];
        if (b >= '0' && b <= '9') {
            if (!sub && params.back() < 100000) params.back() = params.back() * 10 + (b - '0');
        } else if (b == ';') {
            params.push_back(0);
            sub = false;
        } else if (b == ':') {
            sub = true;
        } else {
            return;  // intermediate bytes or a stray marker: nothing a key sends
        }
    }
    if (marker == '<') {
        if (final == 'M' || final == 'm') sgrMouse(params, final == 'M');
        return;
    }
    if (marker != 0) return;

    Mods m = modsFrom(params.size() > 1 ? params[1] : 1);
    m.alt = m.alt || alt_;
    switch (final) {
        case '~':
            if (params[0] == 200) {
                pasting_ = true;
            } else if (std::string_view(reinterpret_cast<const char*>(held_), heldLen_) == "201") {
                // Only the exact end mark ends a paste: a pasted "ESC[201;5~"
                // must not let the text after it through as keys.
                pasting_ = false;
            } else if (params[0] == 27 && params.size() >= 3) {
                modifiedChar(static_cast<char32_t>(params[2]), m);  // xterm modifyOtherKeys
            } else if (int s = tildeKey(params[0]); s >= 0) {
                emitKey(namedKey(s, m));
            }
            return;
        case '^':  // rxvt: Ctrl
        case '@':  // rxvt: Ctrl-Shift
            if (int s = tildeKey(params[0]); s >= 0) emitKey(namedKey(s, Mods{false, false, true}));
            return;
        case '$':  // rxvt: Shift
            if (int s = tildeKey(params[0]); s >= 0) emitKey(namedKey(s, Mods{true, m.alt, false}));
            return;
        case 'u':  // the "CSI code;mods u" keyboard protocol
            modifiedChar(static_cast<char32_t>(params[0]), m);
            return;
        case 'Z':
            emitKey(keys::shiftTab);
            return;
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // rxvt: Shift with the arrows
            emitKey(namedKey(letterKey(static_cast<std::uint8_t>(final - 'a' + 'A')),
                             Mods{true, m.alt, false}));
            return;
        default:
            if (int s = letterKey(final); s >= 0) emitKey(namedKey(s, m));
            return;
    }
}

void KeyDecoder::modifiedChar(char32_t c, KeyModifiers m) {
    switch (c) {
        case 13:
            emitKey(m.ctrl ? keys::ctrlEnter : m.alt ? keys::altEnter : keys::enter);
            return;
        case 9:
            emitKey(m.shift ? keys::shiftTab : m.ctrl || m.alt ? unboundKey : keys::tab);
            return;
        case 27:
            emitKey(keys::esc);
            return;
        case 8:
        case 127:
            emitKey(m.ctrl ? keys::ctrlBackspace : m.alt ? keys::altBackspace : keys::backspace);
            return;
        default:
            break;
    }
    if (m.ctrl) {
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        emitKey(c >= 'A' && c <= 'Z' ? keys::ctrl(static_cast<char>(c)) : unboundKey);
    } else if (m.alt) {
        if (c > 0x20 && c < 0x7F) {
            emitAlt(static_cast<std::uint8_t>(c));
        } else {
            emitKey(unboundKey);
        }
    } else {
        emitText(c);
    }
}

void KeyDecoder::ss3Byte(std::uint8_t b) {
    if (b == 0x1B) {
        reset(State::Esc);
    } else if ((b >= '0' && b <= '9') || b == ';') {
        // A modifier some terminals put here (ESC O 5 A).
        if (heldLen_ < maxHeld)
            held_[heldLen_++] = b;
        else
            overflow_ = true;
    } else if (b >= 0x40 && b < 0x7F) {
        if (!overflow_) dispatchSs3(b);
        reset();
    } else {
        reset();
        byte(b);
    }
}

void KeyDecoder::dispatchSs3(std::uint8_t final) {
    int mod = 0;
    for (std::size_t i = 0; i < heldLen_; ++i) {
        if (held_[i] == ';')
            mod = 0;
        else if (mod < 100000)
            mod = mod * 10 + (held_[i] - '0');
    }
    Mods m = modsFrom(mod);
    m.alt = m.alt || alt_;
    if (int s = letterKey(final); s >= 0) {
        emitKey(namedKey(s, m));
    } else if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with the arrows
        emitKey(namedKey(letterKey(static_cast<std::uint8_t>(final - 'a' + 'A')),
                         Mods{false, false, true}));
    } else if (final == 'M') {  // keypad Enter
        emitKey(keys::enter);
    } else if (final == 'I') {  // keypad Tab
        emitKey(keys::tab);
    } else if (final >= 'j' && final <= 'y') {  // keypad in application mode
        static constexpr char keypad[] = "*+,-./0123456789";
        emitText(static_cast<char32_t>(keypad[final - 'j']));
    } else if (final == 'X') {
        emitText('=');
    }
}

void KeyDecoder::linuxFnByte(std::uint8_t b) {
    reset();
    if (b >= 'A' && b <= 'E') {
        emitKey(namedKey(F1 + (b - 'A'), Mods{}));
    } else if (b < 0x20 || b >= 0x7F) {
        byte(b);
    }
}

void KeyDecoder::x10Byte(std::uint8_t b) {
    held_[heldLen_++] = b;
    if (heldLen_ < 3) return;
    int code = held_[0] - 32, col = held_[1] - 32, row = held_[2] - 32;
    reset();
    if (code < 0 || (code & (32 | 64 | 128)) != 0) return;  // motion, wheel, extra buttons
    // A release (3) does not say which button went up.
    mouseButton(code & 3, (code & 3) != 3, row, col);
}

void KeyDecoder::sgrMouse(const std::vector<int>& params, bool press) {
    if (params.size() < 3) return;
    int code = params[0];
    if ((code & (32 | 64 | 128)) != 0) return;
    mouseButton(code & 3, press, params[2], params[1]);
}

// Left and right act when they are released, so that the other one pressed
// before then makes the pair (help), whichever press the terminal reports
// first. The middle button acts at once. Button 3: a release that does not
// say which button went up.
void KeyDecoder::mouseButton(int button, bool press, int row, int col) {
    // A report inside a paste is pasted text, not a button: it must not
    // leave a button held for the clicks after the paste.
    if (pasting_) return;
    auto emit = [this](KeyEvent e) {
        if (e.row >= 1 && e.col >= 1) out_.push_back(e);
    };
    if (button == 1) {
        if (press) emit(KeyEvent{keys::mouseMiddle, row, col});
        return;
    }
    auto release = [this, &emit](int b) {
        if (b != 2) leftDown_ = false;
        if (b != 0) rightDown_ = false;
        const bool ends = b == 3 || pressed_.key == (b == 0 ? keys::mouseLeft : keys::mouseRight);
        if (pressed_.key != 0 && ends) emit(std::exchange(pressed_, KeyEvent{}));
        if (!leftDown_ && !rightDown_) paired_ = false;
    };
    if (!press || button == 3) {
        release(button);
        return;
    }
    bool& down = button == 0 ? leftDown_ : rightDown_;
    // Pressed again while held: its release went missing. Within a pair the
    // other button's release may be lost too, so the pair is over; otherwise
    // a stale button would pair with every later click.
    if (down && paired_)
        leftDown_ = rightDown_ = paired_ = false;
    else if (down)
        release(button);
    down = true;
    if (leftDown_ && rightDown_) {
        pressed_ = KeyEvent{};
        if (!paired_) emit(KeyEvent{keys::mouseBoth, row, col});
        paired_ = true;
        return;
    }
    pressed_ = KeyEvent{button == 0 ? keys::mouseLeft : keys::mouseRight, row, col};
}

void KeyDecoder::utf8Byte(std::uint8_t b) {
    if ((b & 0xC0) != 0x80) {
        // The character broke off: its bytes were meta keys after all.
        bool alt = alt_;
        for (std::size_t i = 0; i < heldLen_; ++i) {
            if (alt) {
                emitKey(unboundKey);
                break;
            }
            emitMeta(held_[i]);
        }
        reset();
        byte(b);
        return;
    }
    held_[heldLen_++] = b;
    if (heldLen_ < utf8Need_) return;
    char32_t cp = held_[0] & (0x7F >> heldLen_);
    for (std::size_t i = 1; i < heldLen_; ++i) cp = cp << 6 | (held_[i] & 0x3F);
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = cp >= least[heldLen_] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    bool alt = alt_;
    reset();
    if (alt || !valid) {
        emitKey(unboundKey);
    } else {
        emitText(cp);
    }
}

void KeyDecoder::emitKey(Key key) {
    // A paste types its text and nothing else.
    if (pasting_) return;
    out_.push_back(KeyEvent{key, 0, 0});
}

void KeyDecoder::emitText(char32_t cp) {
    const int b = unicodeToCp437(cp);
    KeyEvent e{unboundKey, 0, 0};
    if (b >= 0x20 && b != 0x7F) {
        const std::uint8_t scan = b < 0x80 ? keys::usScanCode(static_cast<std::uint8_t>(b)) : 0;
        e.key = static_cast<Key>(scan << 8 | b);
    } else if (pasting_) {
        return;  // a paste types its text and nothing else
    }
    // A Meta key that sets the eighth bit, under UTF-8: the character whose
    // code is the key's plus 0x80. A paste is text only.
    if (!pasting_ && cp >= 0xA0 && cp <= 0xFF) {
        const Key alt = altKeyOf(static_cast<std::uint8_t>(cp - 0x80));
        if (alt != unboundKey) e.metaAlt = alt;
    }
    out_.push_back(e);
}

Key KeyDecoder::altKeyOf(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return keys::alt(static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return keys::alt(static_cast<char>(c));
    if (c >= '0' && c <= '9') return keys::altDigit(static_cast<char>(c));
    if (c == '-') return keys::altMinus;
    if (c == '=') return keys::altEquals;
    if (c > 0x20 && c < 0x7F) return static_cast<Key>(keys::usScanCode(c) << 8);
    if (c == 0x0D) return keys::altEnter;
    if (c == 0x7F || c == 0x08) return keys::altBackspace;
    if (c == 0x09) return keys::altTab;
    return unboundKey;
}

void KeyDecoder::emitAlt(std::uint8_t c) {
    emitKey(altKeyOf(c));
}

void KeyDecoder::emitMeta(std::uint8_t b) {
    emitAlt(static_cast<std::uint8_t>(b & 0x7F));
}
