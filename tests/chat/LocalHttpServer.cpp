/*
 * Implements the loopback test server. The constructor binds a socket and starts an accept thread,
 * which starts one worker thread per connection. Each worker reads one request (the head up to the
 * empty line, then the body by Content-Length), records it, hands it to the handler with a Reply,
 * and then shuts down and closes the socket. mutex_ guards sockets_, workers_ and requests_;
 * stopping_ and the stopped_ condition let the destructor cut short handlers that are sending or
 * pausing.
 */
#include "LocalHttpServer.h"

#include "LocalSockets.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace {

// A head that grows past 1 MiB without an empty line ends the read as a failure. The check runs
// before each append, so up to one more buffer can arrive first.
constexpr std::size_t kMaxHead = 1 << 20;

// Case-insensitive ASCII comparison; texts of different lengths never match.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips only spaces and tabs, the characters allowed around header values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads the head and the body (by Content-Length) of one request.
bool readRequest(LocalSocket socket, ReceivedRequest& request) {
    std::string data;
    char buffer[16384];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const long got = receiveSome(socket, buffer, sizeof buffer);
        // Zero or less means the peer closed or the read failed, so no request is recorded.
        if (got <= 0 || data.size() > kMaxHead) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    request.head = data.substr(0, headEnd);
    std::size_t lineStart = 0;
    bool first = true;
    std::size_t contentLength = 0;
    // The `<=` makes a head with no CRLF still yield its line. After the last line, lineEnd is the
    // size, and the step of 2 moves lineStart past it.
    while (lineStart <= request.head.size()) {
        std::size_t lineEnd = request.head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = request.head.size();
        }
        const std::string line = request.head.substr(lineStart, lineEnd - lineStart);
        if (first) {
            // For "GET /x HTTP/1.1", the first space is at 3 and the last at 6, so the method is
            // "GET" and the target is substr(4, 2), "/x".
            const std::size_t space = line.find(' ');
            request.method = line.substr(0, space);
            const std::size_t secondSpace = line.rfind(' ');
            request.target = line.substr(space + 1, secondSpace - space - 1);
            first = false;
        } else {
            request.headerLines.push_back(line);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos && sameName(line.substr(0, colon), "Content-Length")) {
                // strtoul skips the spaces after the colon; a value that is not a number gives 0,
                // so no body is awaited.
                contentLength = std::strtoul(line.c_str() + colon + 1, nullptr, 10);
            }
        }
        lineStart = lineEnd + 2;
    }
    // Bytes read past the empty line already belong to the body. The body is not cut to
    // Content-Length if more arrived.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < contentLength) {
        const long got = receiveSome(socket, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

} // namespace

// Values are trimmed of spaces and tabs; lines without a colon are skipped.
std::vector<std::string> ReceivedRequest::headerValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const std::string& line : headerLines) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && sameName(std::string_view(line).substr(0, colon), name)) {
            values.emplace_back(trimmed(std::string_view(line).substr(colon + 1)));
        }
    }
    return values;
}

// sendSome may move only part of the bytes, so the loop sends the rest, checking stopping_ before
// each part.
bool LocalHttpServer::Reply::send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (server_.stopping_) {
            return false;
        }
        const long sent = sendSome(socket_, bytes.data(), bytes.size());
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// wait_for returns the predicate's value, so a wake caused by stopping gives false. A wait that
// lasts the full ms gives true.
bool LocalHttpServer::Reply::pause(int ms) {
    std::unique_lock lock(server_.mutex_);
    return !server_.stopped_.wait_for(lock, std::chrono::milliseconds(ms),
                                      [this] { return server_.stopping_.load(); });
}

// boundLoopbackSocket fills port_ before the accept thread starts, so port() is ready once
// construction returns.
LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = boundLoopbackSocket(port_);
    listenOn(listener_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// stopping_ is set and the sockets are shut down under the same lock that acceptLoop takes. A
// connection accepted meanwhile is therefore either listed here and shut down, or closed by
// acceptLoop. The acceptor is joined before the workers, so workers_ no longer grows during that
// loop.
LocalHttpServer::~LocalHttpServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const LocalSocket socket : sockets_) {
            shutDown(socket);
        }
    }
    stopped_.notify_all();
    stopListening(listener_);
    acceptor_.join();
    releaseListener(listener_);
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

std::string LocalHttpServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string LocalHttpServer::url(std::string_view path) const {
    return "http://" + hostAndPort() + std::string(path);
}

std::vector<ReceivedRequest> LocalHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

// The reason phrase is always "Status". The lone CRLF after `headers` ends the head, so each extra
// line must bring its own CRLF.
std::string LocalHttpServer::response(int status, std::string_view body, std::string_view headers) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + std::string(headers) + "\r\n" + std::string(body);
}

// connections_ counts every accepted socket, even one closed at once because the server is
// stopping.
void LocalHttpServer::acceptLoop() {
    for (;;) {
        const LocalSocket socket = acceptConnection(listener_);
        if (socket == kNoSocket) {
            return;
        }
        ++connections_;
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            closeSocket(socket);
            return;
        }
        sockets_.push_back(socket);
        workers_.emplace_back([this, socket] { serve(socket); });
    }
}

void LocalHttpServer::serve(LocalSocket socket) {
    ReceivedRequest request;
    // The request is recorded before the handler runs, so requests() shows it while the handler is
    // still waiting or sending.
    if (readRequest(socket, request)) {
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        Reply reply(*this, socket);
        handler_(request, reply);
    }
    // Closing and removing from sockets_ happen under one lock, so the destructor never shuts down
    // a socket that was already closed.
    const std::lock_guard lock(mutex_);
    shutDown(socket);
    closeSocket(socket);
    sockets_.erase(std::find(sockets_.begin(), sockets_.end(), socket));
}

// Binds a free loopback port, reads its number, and closes the socket without listening, which
// leaves the port with no listener.
int closedLocalPort() {
    int port = 0;
    closeSocket(boundLoopbackSocket(port));
    return port;
}

// An escape needs two hex digits after '%', so "%2F" becomes "/", while "%4" at the end or "%zz"
// stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded +=
                static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
