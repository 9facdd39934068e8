#pragma once
// The real terminal. Curses' terminfo says what the terminal can do; the
// screen goes out through ScreenWriter, one write per frame, and input is read
// raw from the tty and decoded into PC key codes by KeyDecoder. Everything
// that touches curses lives in curses_terminal.cpp and curses_terminfo.cpp
// (the signal handlers in terminal_signals.cpp); this header keeps curses
// out of its users.
//
// The terminal is given back as it was found on every way out: the
// destructor, suspend(), std::exit (an atexit hook), a step of the set-up
// that throws (each thing taken is a member that gives it back), and every
// signal whose default action ends the process (restore, then die by the
// same signal, so the parent sees 128 + signal). SIGTSTP gives the terminal
// back while stopped and takes it again on SIGCONT.
//
// A lost link is reported, not acted on: SIGHUP, SIGTERM, an end of file or
// an error reading the tty make every later key read return keys::linkLost,
// once the keys read before it are taken. The program ends its own way and
// then ends by linkLostSignal(). Meanwhile a SIGTERM ends it at once; a
// further SIGHUP does not, since a hang-up comes in copies.
//
// Environment: TERM (the terminal type), NO_COLOR (non-empty: monochrome),
// ESCDELAY (milliseconds a lone Esc waits; 25 by default).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "screen/curses_terminfo.h"
#include "screen/key_decoder.h"
#include "screen/screen_writer.h"
#include "screen/terminal.h"
#include "screen/terminal_signals.h"
#include "screen/text_screen.h"
#include "system/file_descriptor.h"

class CursesTerminal : public Terminal {
  public:
    // Whether the mouse is the program's where the terminal has one, or left
    // to the terminal (its own text selection; nothing for a screen reader to
    // follow but the highlight): then it is as if there were no mouse. Inside
    // GNU screen the mouse is left to the terminal even when present.
    enum class Mouse { whenPresent, never };

    // Takes over the terminal on the two descriptors (normally standard input
    // and output). Only one may exist at a time. Throws std::runtime_error
    // when terminfo does not know the terminal type (TERM), and
    // std::length_error when its start or restore bytes are too long for the
    // signal handlers; the terminal is left untouched then.
    explicit CursesTerminal(int inFd = 0, int outFd = 1, Mouse mouse = Mouse::whenPresent);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void present(const TextScreen& screen) override;
    void presentLast(const TextScreen& screen) override;
    KeyEvent waitKey() override;
    void beep() override;
    // Waits at most timeoutMs (-1: for ever) for a key; keys the notice of a
    // too small terminal hid are dropped, as are clicks outside the screen.
    std::optional<KeyEvent> readKey(int timeoutMs);
    bool mousePresent() const override { return mouse_; }
    bool monochrome() const override { return !colour_; }

    // The signal the link was lost by (SIGHUP also for an end of file or a
    // failed read), or 0 while it holds. Once lost, nothing more is shown.
    int linkLostSignal() const;

    // Gives the terminal back (main screen, cooked mode, mouse and paste
    // modes off, cursor shown), e.g. before printing a line to standard
    // output. The next present() or waitKey() takes it over again.
    void suspend();
    bool suspended() const { return !tty_.taken(); }

    // Terminal size in cells, as last reported by the tty.
    int rows() const { return writer_.traits().rows; }
    int cols() const { return writer_.traits().cols; }

  private:
    // The one terminal of the process, for the atexit hook; claimed first,
    // given up last.
    class Instance {
      public:
        explicit Instance(CursesTerminal* terminal);
        ~Instance();
        Instance(const Instance&) = delete;
        Instance& operator=(const Instance&) = delete;
    };
    // LC_CTYPE as it was, put back by the destructor once set().
    class CtypeLocale {
      public:
        CtypeLocale() = default;
        ~CtypeLocale();
        CtypeLocale(const CtypeLocale&) = delete;
        CtypeLocale& operator=(const CtypeLocale&) = delete;
        // The user's; whether it is UTF-8.
        bool set();

      private:
        std::string saved_;
        bool set_ = false;
    };

    void setUp();
    void resume();
    void prepareOutput(bool utf8);
    void probeRepeat();
    // Bytes read from the terminal, decoded into the key queue.
    void takeInput(std::string_view bytes);
    void draw();
    void send(const std::string& s) const;
    void onWake();
    void loseInput();
    [[noreturn]] void quitFromNotice();
    bool tooSmall() const { return writer_.tooSmall(); }

    // What the set-up takes, in the order taken: the destructors give it
    // back in the reverse order, also when a later step throws.
    Instance instance_;
    CtypeLocale locale_;
    TerminfoEntry terminfo_;
    FileDescriptor wakeRead_, wakeWrite_;  // self-pipe: signals wake the key wait
    SignalHandlers handlers_;
    TerminalHold tty_;

    int inFd_, outFd_;
    KeyDecoder decoder_;
    std::deque<KeyEvent> queue_;
    int escDelay_ = 25;
    bool colour_ = false;
    Mouse mouseUse_;
    bool mouse_ = false;
    bool inputGone_ = false;  // end of file or an error on the tty
    bool noticeShown_ = false;
    bool havePresented_ = false;
    bool unsent_ = false;           // presented, not yet drawn
    bool alternateScreen_ = false;  // leaving restores what the terminal showed
    std::string bell_;

    ScreenWriter writer_;
    TextScreen last_;  // what the program last presented
    std::string out_;  // the bytes of one frame
};
