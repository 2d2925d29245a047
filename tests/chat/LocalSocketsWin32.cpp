#include "LocalSockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

SOCKET handle(LocalSocket socket) {
    return static_cast<SOCKET>(socket);
}

// Winsock is started once for the run, before the first socket.
void startWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

} // namespace

LocalSocket boundLoopbackSocket(int& port) {
    startWinsock();
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return static_cast<LocalSocket>(socket);
}

void listenOn(LocalSocket socket) {
    ::listen(handle(socket), 64);
}

LocalSocket acceptConnection(LocalSocket listener) {
    const SOCKET socket = ::accept(handle(listener), nullptr, nullptr);
    return socket == INVALID_SOCKET ? kNoSocket : static_cast<LocalSocket>(socket);
}

long receiveSome(LocalSocket socket, char* into, std::size_t size) {
    return ::recv(handle(socket), into, static_cast<int>(size), 0);
}

long sendSome(LocalSocket socket, const char* bytes, std::size_t size) {
    return ::send(handle(socket), bytes, static_cast<int>(size), 0);
}

void shutDown(LocalSocket socket) {
    ::shutdown(handle(socket), SD_BOTH);
}

void closeSocket(LocalSocket socket) {
    ::closesocket(handle(socket));
}

// Winsock wakes a waiting accept only by closing the listener.
void stopListening(LocalSocket listener) {
    ::closesocket(handle(listener));
}

void releaseListener(LocalSocket) {}
