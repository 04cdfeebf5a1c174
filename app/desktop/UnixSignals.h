// SPDX-License-Identifier: MIT
// TUnixSignals: SIGTERM, SIGINT, SIGHUP and a SIGPIPE sent by another process handed to the event
// loop.
#pragma once

#include <QObject>

class QSocketNotifier;

// Until the event loop runs, SIGTERM, SIGINT, SIGHUP and a SIGPIPE that another process sent end
// the program at once, as they do by default: start-up may wait on other processes (the display,
// the session bus), with no loop to hear a signal, and there is nothing yet that a close would
// save. A SIGPIPE raised by writing to a pipe that nobody reads is ignored from here on, so the
// write fails and the program goes on. SIGINT, SIGHUP or SIGPIPE that the program was started
// with ignored stay ignored. Called first thing in main.
void EndOnSignalsDuringStartUp();

// Hands SIGTERM, SIGINT, SIGHUP and a SIGPIPE that another process sent to the event loop, from
// its first round on; a SIGPIPE raised by a write is still ignored, and signals the program was
// started with ignored stay ignored. A signal handler may do next to nothing, so it only writes
// the signal's number into a pipe; a socket notifier reads it there and emits Received from the
// event loop, where anything may be done. One instance at a time.
class TUnixSignals final : public QObject {
    Q_OBJECT

public:
    explicit TUnixSignals(QObject* Parent = nullptr);
    ~TUnixSignals() override;

    // Whether a signal to end has come, even one that Received has not yet been emitted for: a
    // signal sent before an X event that follows from it is caught before that event is read.
    static bool EndAsked();

signals:
    void Received(int Signal);

private:
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
};
