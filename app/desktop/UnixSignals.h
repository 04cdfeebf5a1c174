// SPDX-License-Identifier: MIT
// TUnixSignals: SIGTERM, SIGINT, SIGHUP and SIGPIPE handed to the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

// Hands SIGTERM, SIGINT, SIGHUP and a SIGPIPE that another process sent to the event loop; a
// SIGPIPE raised by writing to a pipe that nobody reads is ignored, so the write fails and the
// program goes on. SIGINT, SIGHUP or SIGPIPE that the program was started with ignored stay
// ignored. A signal handler may do next to nothing, so it only
// writes the signal's number into a pipe; a socket notifier reads it there and emits Received
// from the event loop, where anything may be done. One instance at a time.
class TUnixSignals final : public QObject {
    Q_OBJECT

public:
    explicit TUnixSignals(QObject* Parent = nullptr);
    ~TUnixSignals() override;

signals:
    void Received(int Signal);

private:
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
};
