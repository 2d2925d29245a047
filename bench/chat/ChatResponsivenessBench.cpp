// Measures how late the user-interface thread handles its events while chat requests hang on
// a server that accepts and never answers. A 1 ms timer runs on the thread; the figure is the
// largest gap between two of its ticks beyond the 1 ms, first with nothing in flight, then
// while 20 messages are sent (one every 10 ms, as fast typing would) and left hanging.
//
//     build/bin/bench_chat_responsiveness [requests] [seconds]
//
// Exits with 0 when every gap stayed within 20 ms.

#include "core/chat/ChatConversation.h"
#include "core/common/Clock.h"
#include "qt/chat/CurlGlobal.h"
#include "qt/chat/CurlHttpRequest.h"
#include "qt/chat/QtUiThreadPoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The largest lateness a tick may show while requests hang, if the run is to pass.
constexpr double kLimitMs = 20.0;

// Accepts connections and never answers them.
class HangingServer {
public:
    // Port 0 in the zeroed address lets the kernel choose a free loopback port, and getsockname
    // then reads back which one it chose.
    HangingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 64);
        // Accepted sockets are kept open and never read or written, so each client request waits
        // for an answer that never comes. The listen backlog of 64 covers the default of 20
        // requests.
        acceptor_ = std::thread([this] {
            for (int socket;
                 (socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                const std::lock_guard lock(mutex_);
                held_.push_back(socket);
            }
        });
    }
    // Shutting down the listener makes the blocked accept4 fail, which ends the acceptor loop so
    // that join can return. After that, held_ is read without the lock only once the thread has
    // finished.
    ~HangingServer() {
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        ::close(listener_);
        for (const int socket : held_) {
            ::close(socket);
        }
    }
    HangingServer(const HangingServer&) = delete;
    HangingServer& operator=(const HangingServer&) = delete;

    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
    // Takes the lock because the acceptor thread appends to held_ at the same time.
    int connections() const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(held_.size());
    }

private:
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<int> held_;
    std::thread acceptor_;
};

// Holds the lateness of each tick in milliseconds beyond the 1 ms interval, clamped at zero.
struct Gaps {
    std::vector<double> lateMs;
    double max() const {
        return lateMs.empty() ? 0 : *std::max_element(lateMs.begin(), lateMs.end());
    }
    // Picks the rank below, without interpolation: with 100 gaps, p of 0.99 picks index 98 of the
    // sorted copy, since 99 × 0.99 = 98.01 is truncated.
    double percentile(double p) const {
        if (lateMs.empty()) {
            return 0;
        }
        std::vector<double> sorted = lateMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    }
};

} // namespace

int main(int argc, char** argv) {
    // Declared first, so it is destroyed last, after every object that uses curl.
    const CurlGlobal curl;
    QCoreApplication app(argc, argv);
    const int requests = argc > 1 ? std::atoi(argv[1]) : 20;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 3;

    HangingServer server;
    SystemClock clock;
    int replies = 0;
    auto conversation = std::make_unique<ChatConversation>(
        ChatbotEndpoint{server.hostAndPort(), "0123456789abcdef0123456789abcdef", "abc123def456"},
        makeCurlRequest, clock, std::make_unique<QtUiThreadPoster>(),
        [&replies](const Text&) { ++replies; });

    Gaps idle;
    Gaps loaded;
    // Ticks are charged to idle for the first second and to loaded from then until the end.
    Gaps* measuring = &idle;
    double slowestSendMs = 0;
    int sent = 0;
    int inFlightAtEnd = 0;

    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 lastTickNs = 0;
    qint64 lastSendNs = 0;
    const qint64 idleEndNs = 1'000'000'000;
    // The run is one idle second followed by the given number of seconds under load, so the
    // default of 3 gives 4 s in all.
    const qint64 endNs = idleEndNs + qint64{seconds} * 1'000'000'000;

    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = sinceStart.nsecsElapsed();
        if (lastTickNs > 0) {
            // Skips the first tick, which has no earlier tick to measure from. A tick 3.5 ms after
            // the previous one adds a lateness of 2.5 ms.
            measuring->lateMs.push_back(std::max(0.0, double(now - lastTickNs) / 1e6 - 1.0));
        }
        lastTickNs = now;
        if (now >= idleEndNs) {
            measuring = &loaded;
            // At most one send happens per tick, and sends are at least 10 ms apart, so 20
            // requests take about 200 ms to go out.
            if (sent < requests && now - lastSendNs >= 10'000'000) {
                QElapsedTimer sendTime;
                sendTime.start();
                conversation->send("hang " + std::to_string(sent));
                // Keeps the largest time the user-interface thread spent inside a single send.
                slowestSendMs = std::max(slowestSendMs, double(sendTime.nsecsElapsed()) / 1e6);
                ++sent;
                lastSendNs = now;
            }
        }
        if (now >= endNs) {
            // Read before quitting, while the conversation still holds its workers.
            inFlightAtEnd = conversation->workersInFlight();
            probe.stop();
            QCoreApplication::quit();
        }
    });
    probe.start();
    QCoreApplication::exec();

    QElapsedTimer closing;
    closing.start();
    // Destroys the conversation with its requests still hanging, and the time taken shows how long
    // closing blocks.
    conversation.reset();
    const double closingMs = double(closing.nsecsElapsed()) / 1e6;

    std::printf(
        "nothing in flight:       %zu ticks, largest gap %.2f ms, 99th percentile %.2f ms\n",
        idle.lateMs.size(), idle.max(), idle.percentile(0.99));
    std::printf(
        "%2d requests hanging:     %zu ticks, largest gap %.2f ms, 99th percentile %.2f ms\n",
        requests, loaded.lateMs.size(), loaded.max(), loaded.percentile(0.99));
    std::printf("slowest send on the user-interface thread: %.2f ms\n", slowestSendMs);
    std::printf(
        "connections held by the server: %d, workers in flight at the end: %d, replies: %d\n",
        server.connections(), inFlightAtEnd, replies);
    std::printf("closing the conversation with them in flight: %.2f ms\n", closingMs);
    // Passing also needs as many workers in flight as requests were asked for, which means every
    // request was sent and none of them ended.
    const bool ok = loaded.max() <= kLimitMs && inFlightAtEnd == requests;
    std::printf("%s: every gap %s %.0f ms\n", ok ? "PASS" : "FAIL", ok ? "within" : "NOT within",
                kLimitMs);
    return ok ? 0 : 1;
}
