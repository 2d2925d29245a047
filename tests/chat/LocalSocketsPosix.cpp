/*
 * POSIX versions of the calls in LocalSockets.h. A LocalSocket holds a file descriptor, which fd
 * converts back. Sockets are opened close-on-exec, and shutdown serves both to end connections and
 * to release a waiting accept.
 */
#include "LocalSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int fd(LocalSocket socket) {
    return static_cast<int>(socket);
}

} // namespace

LocalSocket boundLoopbackSocket(int& port) {
    // The address is zero-initialized, so its port is 0 and the system picks a free one;
    // getsockname then reads which port it chose.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return socket;
}

void listenOn(LocalSocket socket) {
    ::listen(fd(socket), 64);
}

LocalSocket acceptConnection(LocalSocket listener) {
    const int socket = ::accept4(fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
    // Any failure, including the one after stopListening, becomes kNoSocket.
    return socket < 0 ? kNoSocket : socket;
}

long receiveSome(LocalSocket socket, char* into, std::size_t size) {
    return static_cast<long>(::recv(fd(socket), into, size, 0));
}

long sendSome(LocalSocket socket, const char* bytes, std::size_t size) {
    // MSG_NOSIGNAL makes a send to a peer that has gone return an error instead of raising
    // SIGPIPE.
    return static_cast<long>(::send(fd(socket), bytes, size, MSG_NOSIGNAL));
}

void shutDown(LocalSocket socket) {
    ::shutdown(fd(socket), SHUT_RDWR);
}

void closeSocket(LocalSocket socket) {
    ::close(fd(socket));
}

// Shutting down the listener makes a waiting accept4 fail, which acceptConnection returns as
// kNoSocket.
void stopListening(LocalSocket listener) {
    ::shutdown(fd(listener), SHUT_RDWR);
}

void releaseListener(LocalSocket listener) {
    ::close(fd(listener));
}
