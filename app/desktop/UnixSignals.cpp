// SPDX-License-Identifier: MIT
// The signal handler's pipe and its reading from the event loop.
#include "UnixSignals.h"

#include "Log.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t Asked = 0;
// SIGHUP: the terminal closed, or the session ended that way. SIGPIPE: sent by another process,
// it ends the program as SIGTERM does; raised by a write to a pipe nobody reads (stderr into
// `head`, say), it is ignored and the write fails.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
// Which of them this program took over; one the parent left ignored stays so.
bool Caught[std::size(kSignals)] = {};

// A shell starts a background job with SIGINT ignored, and nohup ignores SIGHUP: the user asked
// for those to pass the program by. SIGTERM is always the request to end.
bool KeptIgnored(int Signal) {
    struct sigaction old = {};
    return Signal != SIGTERM && sigaction(Signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

// The kernel raises SIGPIPE for a failed write as if the writer had sent it to itself.
bool RaisedByAWrite(int Signal, const siginfo_t* Info) {
    return Signal == SIGPIPE && (Info->si_code != SI_USER || Info->si_pid == getpid());
}

void WriteSignal(int Signal, siginfo_t* Info, void*) {
    if (RaisedByAWrite(Signal, Info)) {
        return;
    }
    Asked = 1;
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(Signal);
    // A full pipe already holds a signal that is still to be handled.
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = saved;
}

// The signal's default action, taken at once: the program ends as killed by it.
void EndAtOnce(int Signal, siginfo_t* Info, void*) {
    if (RaisedByAWrite(Signal, Info)) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(Signal, &action, nullptr);
    raise(Signal);
}

// Handler takes over every signal of kSignals that the program was not started with ignored.
void Catch(void (*Handler)(int, siginfo_t*, void*)) {
    struct sigaction action = {};
    action.sa_sigaction = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        Caught[i] = !KeptIgnored(kSignals[i]) && sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

} // namespace

void EndOnSignalsDuringStartUp() {
    Catch(EndAtOnce);
}

TUnixSignals::TUnixSignals(QObject* Parent) : QObject(Parent) {
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(CindrovaLog,
                  "signals cannot be caught (no pipe: %s): a logout ends the program "
                  "without saving its settings",
                  std::strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TUnixSignals::ReadPipe);
    // Only a running loop reads the pipe: what comes before goes by EndOnSignalsDuringStartUp.
    QTimer::singleShot(0, this, [] { Catch(WriteSignal); });
}

TUnixSignals::~TUnixSignals() {
    if (m_notifier == nullptr) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (Caught[i]) {
            sigaction(kSignals[i], &action, nullptr);
            Caught[i] = false;
        }
    }
    delete m_notifier;
    close(SignalPipe[0]);
    close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

bool TUnixSignals::EndAsked() {
    return Asked != 0;
}

void TUnixSignals::ReadPipe() {
    unsigned char byte = 0;
    while (read(SignalPipe[0], &byte, 1) == 1) {
        emit Received(byte);
    }
}
