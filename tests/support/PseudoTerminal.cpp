// SPDX-License-Identifier: MIT
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace harness {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Builds a null-terminated argv whose pointers borrow from `command`'s strings, so `command` must
// outlive the call; execv searches no PATH, so the first element must be a path to the program.
void Exec(const std::vector<std::string>& command) {
  std::vector<char*> argv(command.size() + 1, nullptr);
  std::transform(command.begin(), command.end(), argv.begin(),
                 [](const std::string& argument) { return const_cast<char*>(argument.c_str()); });
  execv(argv.front(), argv.data());
  // execv returns only on failure; _exit leaves without flushing stdio buffers or running atexit
  // handlers copied from the parent.
  _exit(127);
}

// Checks at least once even with zero patience, then every 5 ms; the raw status is returned for
// WIFEXITED and related macros.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds patience, int options) {
  const auto deadline = Clock::now() + patience;
  do {
    int status = 0;
    // waitpid gives 0 while the child is still running and -1 on error; both lead to another try
    // until the deadline.
    if (waitpid(pid, &status, WNOHANG | options) == pid) {
      return status;
    }
    std::this_thread::sleep_for(5ms);
  } while (Clock::now() < deadline);
  return std::nullopt;
}

void KillAndReap(pid_t pid) {
  // A pid of 0 or below is skipped, because kill would then signal a process group; when kill
  // fails, nothing is waited on.
  if (pid > 0 && kill(pid, SIGKILL) == 0) {
    waitpid(pid, nullptr, 0);
  }
}

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

namespace {

// The end of the escape sequence that starts at `start`, and what it shows:
// Wine moves the cursor forward over spaces instead of writing them.
std::size_t SkipEscapeSequence(std::string_view screen, std::size_t start, std::string& text) {
  // `kind` is the byte after ESC; a lone ESC at the very end takes the rest of the screen.
  const std::size_t kind = start + 1;
  if (kind >= screen.size()) {
    return screen.size();
  }
  if (screen[kind] == '[') {  // control sequence: up to its final byte
    std::size_t end = kind + 1;
    // A control sequence's final byte lies in 0x40–0x7E; parameter and intermediate bytes lie
    // below it.
    while (end < screen.size() && (screen[end] < 0x40 || screen[end] > 0x7E)) {
      ++end;
    }
    // Cursor forward: ESC[3C adds three spaces; ESC[C has an empty parameter, which atoi reads as
    // 0 and max raises to the default of 1.
    if (end < screen.size() && screen[end] == 'C') {
      const int count = std::atoi(std::string(screen.substr(kind + 1, end - kind - 1)).c_str());
      text.append(static_cast<std::size_t>(std::max(count, 1)), ' ');
    }
    return end + 1;
  }
  if (screen[kind] == ']') {  // operating system command (a title): up to BEL or ST
    const std::size_t end = screen.find_first_of("\a\x1b", kind);
    if (end == std::string_view::npos) {
      return screen.size();
    }
    // The string terminator ST is ESC and one more byte, while BEL is a single byte.
    return end + (screen[end] == '\x1b' ? 2 : 1);
  }
  // Any other escape drops the ESC and the one byte after it.
  return kind + 1;
}

}  // namespace

std::string VisibleText(std::string_view screen) {
  std::string text;
  std::size_t i = 0;
  while (i < screen.size()) {
    if (screen[i] == '\x1b') {
      i = SkipEscapeSequence(screen, i, text);
    } else {
      // Dropping carriage returns turns "a\r\n" into "a\n".
      if (screen[i] != '\r') {
        text += screen[i];
      }
      ++i;
    }
  }
  return text;
}

PseudoTerminal::PseudoTerminal() {
  // With both ends set to -1, IsOpen reports false and the destructor closes nothing.
  if (openpty(&controller_, &terminal_, nullptr, nullptr, nullptr) != 0) {
    controller_ = terminal_ = -1;
  }
}

PseudoTerminal::~PseudoTerminal() {
  if (controller_ >= 0) {
    close(controller_);
  }
  CloseTerminalEnd();
}

void PseudoTerminal::BecomeSessionOn(int in, int out, int err, bool controlling) const {
  // setsid must come first: only a session leader without a controlling terminal can take one with
  // TIOCSCTTY.
  setsid();
  if (controlling) {
    ioctl(terminal_, TIOCSCTTY, 0);
  }
  const std::array<int, 3> given{in, out, err};
  for (int fd = 0; fd < 3; ++fd) {
    dup2(given.at(static_cast<std::size_t>(fd)) >= 0 ? given.at(static_cast<std::size_t>(fd))
                                                     : terminal_,
         fd);
  }
  // The child keeps the terminal only as its standard streams, and does not keep the controller at
  // all.
  close(terminal_);
  close(controller_);
}

void PseudoTerminal::CloseTerminalEnd() {
  if (terminal_ >= 0) {
    close(terminal_);
    terminal_ = -1;
  }
}

const std::string& PseudoTerminal::Read(std::string_view expected,
                                        std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  // screen_ accumulates everything read since construction, so text that has already appeared ends
  // the wait at once; the 20 ms poll slices let the deadline be checked.
  while (screen_.find(expected) == std::string::npos && Clock::now() < deadline) {
    pollfd fd{controller_, POLLIN, 0};
    if (poll(&fd, 1, 20) == 1) {
      std::array<char, 256> buffer{};
      const ssize_t n = read(controller_, buffer.data(), buffer.size());
      if (n > 0) {
        screen_.append(buffer.data(), static_cast<std::size_t>(n));
      } else {
        // poll keeps reporting a hung-up descriptor as ready, so this sleep keeps the loop from
        // spinning until the deadline.
        std::this_thread::sleep_for(20ms);  // hung up: nothing more will come
      }
    }
  }
  return screen_;
}

std::string PseudoTerminal::ReadText(std::string_view expected,
                                     std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (VisibleText(screen_).find(expected) == std::string::npos && Clock::now() < deadline) {
    // Read is used only to read for up to 100 ms; the raw screen may split `expected` with escape
    // sequences, so the check runs on the visible text.
    Read("\x1b\x1b never appears", std::min(patience, 100ms));
  }
  return VisibleText(screen_);
}

void PseudoTerminal::Type(std::string_view keys) const {
  static_cast<void>(write(controller_, keys.data(), keys.size()));
}

termios PseudoTerminal::Settings() const {
  termios now{};
  tcgetattr(terminal_, &now);
  return now;
}

bool PseudoTerminal::BecomesKeyByKey(std::chrono::milliseconds patience) const {
  const auto deadline = Clock::now() + patience;
  do {
    // Both ICANON and ECHO must be cleared; clearing only one still counts as line mode.
    if ((Settings().c_lflag & (ICANON | ECHO)) == 0) {
      return true;
    }
    std::this_thread::sleep_for(5ms);
  } while (Clock::now() < deadline);
  return false;
}

std::string PseudoTerminal::Unread() const {
  termios peek = Settings();
  peek.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // VMIN and VTIME of 0 make read return at once with whatever is queued, even a partial line, or
  // nothing; at most 64 bytes are taken.
  peek.c_cc[VMIN] = 0;
  peek.c_cc[VTIME] = 0;
  tcsetattr(terminal_, TCSANOW, &peek);
  std::array<char, 64> left{};
  const ssize_t n = read(terminal_, left.data(), left.size());
  return n > 0 ? std::string(left.data(), static_cast<std::size_t>(n)) : std::string();
}

bool SameSettings(const termios& a, const termios& b) {
  // Compares the four flag words and the control characters; other members of termios are not
  // compared.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace harness
