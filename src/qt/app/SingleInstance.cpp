#include "qt/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// How long a start waits for the running copy to take its call.
constexpr int kAnswerTimeoutMs = 2'000;

// A name in the abstract namespace: no file, nothing left behind by a copy that died.
struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

AbstractAddress abstractAddress(const QByteArray& name) {
    AbstractAddress result;
    result.address.sun_family = AF_UNIX;
    const std::size_t size =
        std::min(static_cast<std::size_t>(name.size()), sizeof(result.address.sun_path) - 1);
    std::memcpy(result.address.sun_path + 1, name.constData(), size);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return result;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

enum class Call { Answered, NobodyThere, SomeoneElse };

// Calls the copy listening on `name`; only one of this user answers.
Call callRunningCopy(const QByteArray& name) {
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return Call::NobodyThere;
    }
    const AbstractAddress to = abstractAddress(name);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&to.address), to.length) != 0) {
        if (errno != EAGAIN && errno != EINPROGRESS) {
            return Call::NobodyThere;
        }
        // The copy's queue of calls is full for a moment.
        pollfd wait{socket.get(), POLLOUT, 0};
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (::poll(&wait, 1, kAnswerTimeoutMs) != 1 ||
            ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 ||
            error != 0) {
            return Call::NobodyThere;
        }
    }
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 ||
        peer.uid != ::geteuid()) {
        return Call::SomeoneElse;
    }
    return Call::Answered;
}

} // namespace

QByteArray singleInstanceName(const Text& stateDir, unsigned userId) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(stateDir), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return "quorvell/" + QByteArray::number(userId) + "/" + digest;
}

SingleInstance::SingleInstance(const Text& stateDir, QObject* parent) : QObject(parent) {
    if (stateDir.empty()) {
        return;
    }
    const QByteArray name = singleInstanceName(stateDir, ::geteuid());
    // A running copy that ends between the two steps frees the name: then it is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (listen(name)) {
            return;
        }
        switch (callRunningCopy(name)) {
        case Call::Answered:
            handedOver_ = true;
            return;
        case Call::SomeoneElse:
            // Not a copy of this user's: this one runs unguarded rather than not at all.
            return;
        case Call::NobodyThere:
            break;
        }
    }
}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

bool SingleInstance::listen(const QByteArray& name) {
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return false;
    }
    const AbstractAddress at = abstractAddress(name);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&at.address), at.length) != 0 ||
        ::listen(socket.get(), 8) != 0) {
        return false;
    }
    listener_ = socket.release();
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::takeCalls);
    return true;
}

void SingleInstance::takeCalls() {
    // A call says all there is to say by being made: each is taken and hung up.
    bool called = false;
    for (;;) {
        const int call = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (call < 0) {
            break;
        }
        ::close(call);
        called = true;
    }
    if (called) {
        emit windowWanted();
    }
}
