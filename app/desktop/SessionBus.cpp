// SPDX-License-Identifier: MIT
// The session bus asked to answer within a bound, or put aside.
#include "SessionBus.h"

#include "Log.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A healthy bus answers in milliseconds, even on a busy machine.
constexpr int kAnswerMs = 3000;
constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// No transport libdbus knows: a connection to it fails at once, and nothing is launched.
constexpr char kNoBus[] = "disabled:";

// A D-Bus address's value with every byte but the plain ones written as %XX.
std::string EscapedValue(const std::string& Value) {
    static const char hex[] = "0123456789abcdef";
    std::string escaped;
    for (const unsigned char c : Value) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '/' || c == '.' ||
                           c == '\\' || c == '*';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

// The bus libdbus takes when none is named: the user's own, $XDG_RUNTIME_DIR/bus.
std::string UserBusAddress() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr || *dir == '\0') {
        return {};
    }
    const std::string path = std::string(dir) + "/bus";
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
        status.st_uid != getuid()) {
        return {};
    }
    return "unix:path=" + EscapedValue(path);
}

// Whether the bus of the environment's address kept a child process, connecting to it Qt's own
// way, waiting longer than kAnswerMs. A bus that refuses the connection fails Qt as quickly, and a
// child that cannot be made leaves the bus to Qt: neither is silent.
bool BusKeepsSilent(int& Argc, char** Argv) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (pid == 0) {
        // A child stuck on the bus must not outlive a program ended meanwhile by a signal.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(1);
        }
        // The write end closes when the child ends: that is all the parent waits for.
        close(ends[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const QCoreApplication application(Argc, Argv);
        const bool connected =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("probe"))
                .isConnected();
        _exit(connected ? 0 : 1);
    }
    close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    pollfd ended = {ends[0], POLLIN, 0};
    int ready = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ready = poll(&ended, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready >= 0 || errno != EINTR) {
            break;
        }
    }
    close(ends[0]);
    if (ready <= 0) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ready <= 0;
}

QtMessageHandler OtherMessages = nullptr;
bool ThreadNotMade = false;

// Qt's one word that its D-Bus thread was not made; anything else passes on.
void WatchForThreadError(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Text.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        ThreadNotMade = true;
    } else if (OtherMessages != nullptr) {
        OtherMessages(Type, Context, Text);
    }
}

} // namespace

bool SessionBusThreadRuns() {
    OtherMessages = qInstallMessageHandler(WatchForThreadError);
    // Asks for a connection of a name nobody uses: that makes Qt's D-Bus thread and nothing else.
    QDBusConnection::disconnectFromBus(QStringLiteral("cindrova-none"));
    qInstallMessageHandler(OtherMessages);
    return !ThreadNotMade;
}

void SettleSessionBus(int& Argc, char** Argv) {
    const char* named = std::getenv(kAddressVariable);
    std::string address = named != nullptr ? named : "";
    if (address.empty()) {
        address = UserBusAddress();
    }
    // Launching a bus is what a program must not do: it would outlive the fire.
    if (address.empty() || address.rfind("autolaunch:", 0) == 0) {
        setenv(kAddressVariable, kNoBus, 1);
        return;
    }
    setenv(kAddressVariable, address.c_str(), 1);
    if (BusKeepsSilent(Argc, Argv)) {
        qCWarning(CindrovaLog, "the session bus did not answer within %d s: going on without it",
                  kAnswerMs / 1000);
        setenv(kAddressVariable, kNoBus, 1);
    }
}
