// The signal handler's pipe and its reading from the event loop.
#include "UnixSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns SIGTERM and SIGINT into a Qt signal: the handler writes the signal's number as one byte
// into a pipe, and a socket notifier on the read end has ReadPipe emit Received from the event
// loop. The pipe is global because a signal handler is given no object, so a second instance would
// overwrite the first one's descriptors.
int SignalPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void WriteSignal(int Signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(Signal);
    // A full pipe already holds a signal that is still to be handled.
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TUnixSignals::TUnixSignals(QObject* Parent) : QObject(Parent) {
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TUnixSignals::ReadPipe);
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

TUnixSignals::~TUnixSignals() {
    if (m_notifier == nullptr) {
        return;
    }
    // Default actions come back before the pipe is closed; otherwise a late signal would write to
    // a closed or reused descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
    delete m_notifier;
    close(SignalPipe[0]);
    close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

void TUnixSignals::ReadPipe() {
    unsigned char byte = 0;
    // The read end is non-blocking, so an empty pipe ends the loop instead of stalling the event
    // loop.
    while (read(SignalPipe[0], &byte, 1) == 1) {
        emit Received(byte);
    }
}
