#pragma once
// Turns the bytes a terminal sends into PC key codes. Pure: bytes in, key
// events out, no curses and no clock. The caller reads the terminal, feeds
// what it got, and calls timeout() when pending() and nothing more arrived
// within the Esc delay (or the paste delay while pasting).
//
// Understood whatever TERM claims, because a wrong TERM is common inside tmux
// and over ssh: CSI and SS3 cursor and function keys, the 1~/4~ and 7~/8~
// Home and End forms, xterm modifier parameters (CSI 1;5A), the rxvt forms
// (ESC O a, CSI 5^), the Linux console F1-F5 (CSI [A), Esc-prefixed and
// meta-bit Alt keys, UTF-8 text mapped to code page 437, SGR and X10 mouse
// reports, and bracketed paste.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/terminal.h"

// Shift, Alt and Ctrl as a terminal reports them with a key.
struct KeyModifiers {
    bool shift = false, alt = false, ctrl = false;
};

class KeyDecoder {
  public:
    // A key no table binds and that is not a printable character: a typed
    // character code page 437 cannot show (or shows only as a control
    // glyph), an Alt key the PC has no code for. Dispatchers turn it into
    // cmdNone. 0xFF00 because the character part must be 0: 0xFFFF would
    // read as the printable character 255.
    static constexpr Key unboundKey = 0xFF00;

    // utf8: the terminal sends UTF-8 (a UTF-8 locale). Otherwise a byte
    // with the high bit set is read as meta plus the byte below it.
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    // Decodes the bytes and returns the keys they completed. A sequence cut
    // between two feeds is held until the rest arrives. Mouse events carry
    // the cell in terminal coordinates (rows and columns from 1).
    std::vector<KeyEvent> feed(std::string_view bytes);
    // Nothing followed the held bytes in time: a lone Esc becomes Esc, Esc
    // with '[' or 'O' becomes Alt-[ or Alt-O, a cut sequence is dropped.
    // While pasting, it ends the paste (its end mark was lost).
    std::vector<KeyEvent> timeout();

    // Bytes are held that timeout() would resolve.
    bool pending() const { return state_ != State::Ground || pasting_; }
    // Inside a bracketed paste: the caller should wait longer before
    // calling timeout().
    bool pasting() const { return pasting_; }

  private:
    enum class State { Ground, Esc, EscEsc, Csi, Ss3, LinuxFn, X10Mouse, Utf8 };

    void byte(std::uint8_t b);
    void ground(std::uint8_t b);
    void afterEsc(std::uint8_t b);
    void afterEscEsc(std::uint8_t b);
    void csiByte(std::uint8_t b);
    void ss3Byte(std::uint8_t b);
    void linuxFnByte(std::uint8_t b);
    void x10Byte(std::uint8_t b);
    void utf8Byte(std::uint8_t b);

    void dispatchCsi(std::uint8_t final);
    void dispatchSs3(std::uint8_t final);
    void modifiedChar(char32_t c, KeyModifiers m);
    void sgrMouse(const std::vector<int>& params, bool press);
    void mouseButton(int code, bool press, int row, int col);

    // Alt plus an ASCII byte, as the PC codes it; unboundKey where it has no code.
    static Key altKeyOf(std::uint8_t ascii);
    void emitKey(Key key);
    void emitText(char32_t cp);
    void emitAlt(std::uint8_t ascii);
    void emitMeta(std::uint8_t b);
    void reset(State s = State::Ground);

    bool utf8_;
    State state_ = State::Ground;
    bool pasting_ = false;
    bool alt_ = false;       // the sequence came after an extra Esc
    bool overflow_ = false;  // the sequence outgrew held_ and will be dropped
    // Parameter and intermediate bytes of a CSI or SS3 sequence, the bytes of
    // an X10 report or a UTF-8 character. Bounded: longer input is dropped.
    static constexpr std::size_t maxHeld = 32;
    std::uint8_t held_[maxHeld] = {};
    std::size_t heldLen_ = 0;
    std::size_t utf8Need_ = 0;
    bool leftDown_ = false, rightDown_ = false;
    KeyEvent pressed_{};   // the left or right press waiting for its release; key 0: none
    bool paired_ = false;  // both went down together: nothing more until both are up
    std::vector<KeyEvent> out_;
};
