#pragma once
// The few socket calls the local test server makes, on POSIX sockets or on Winsock.

#include <cstddef>
#include <cstdint>

using LocalSocket = std::intptr_t;
constexpr LocalSocket kNoSocket = -1;

// A TCP socket bound to 127.0.0.1 on a free port, which it writes to `port`.
LocalSocket boundLoopbackSocket(int& port);
void listenOn(LocalSocket socket);
// kNoSocket once the listener was stopped.
LocalSocket acceptConnection(LocalSocket listener);
// Bytes moved, or 0 or less when the connection has ended.
long receiveSome(LocalSocket socket, char* into, std::size_t size);
long sendSome(LocalSocket socket, const char* bytes, std::size_t size);
// Ends both directions: a thread waiting on the socket returns.
void shutDown(LocalSocket socket);
void closeSocket(LocalSocket socket);
// Makes a waiting acceptConnection return, and frees the listener once no call uses it.
void stopListening(LocalSocket listener);
void releaseListener(LocalSocket listener);
