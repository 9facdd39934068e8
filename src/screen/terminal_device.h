#pragma once
// The terminal the program draws on and reads keys from: standard input and
// output when both are one; otherwise the controlling terminal (/dev/tty),
// as tools that print results do, so that `brelta FILE > out` shows the
// screen and leaves the "Wrote" lines in out.

#include <optional>
#include <utility>

#include "system/file_descriptor.h"

class TerminalDevice {
  public:
    // Nothing when standard input or output is not a terminal and the process
    // has no controlling terminal either.
    static std::optional<TerminalDevice> find();

    TerminalDevice(TerminalDevice&& other) noexcept = default;
    TerminalDevice& operator=(TerminalDevice&&) = delete;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    int in() const { return in_; }
    int out() const { return out_; }
    // Opened for the run (standard input or output is not the terminal).
    bool controlling() const { return owned_.valid(); }

  private:
    TerminalDevice(int in, int out, FileDescriptor owned)
        : in_(in), out_(out), owned_(std::move(owned)) {}

    int in_, out_;
    FileDescriptor owned_;  // the descriptor opened here, if any
};
