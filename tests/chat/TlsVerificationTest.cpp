// The web request routine never accepts a certificate it cannot verify.

#include "ProcessLines.h"
#include "core/chat/WebRequest.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// A self-signed certificate for 127.0.0.1 (valid until 2126) and its key.
constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUC1WwBrDx77SFtmMy/iM0etSri84wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMTEyMzIxOFoYDzIxMjYxMTE3
MTIzMjE4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATLf7BgP3hnPsQwNHIdsjyLjMtYbmQokS3buBxXKjIxP9q5cIKnZWRC
2pxEv4C5sWt+dGF8s8odLhkkhl4wu4/8o2QwYjAdBgNVHQ4EFgQUVboKC89GMXB7
FZmbPhg9l2/cr5AwHwYDVR0jBBgwFoAUVboKC89GMXB7FZmbPhg9l2/cr5AwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IEMF/ctZSD52gXiwhSf7SCFKtp/I+sVWxuuvL/jxUGzeAiB0NubkboUUJgQC1kEY
/1BBpYXLBKTiFl9AJI/WiJuJbw==
-----END CERTIFICATE-----
)";
constexpr char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgQkL+dZByZG+pLLD6
xntbdqP7wCVlPmiJM7NV3obtUkOhRANCAATLf7BgP3hnPsQwNHIdsjyLjMtYbmQo
kS3buBxXKjIxP9q5cIKnZWRC2pxEv4C5sWt+dGF8s8odLhkkhl4wu4/8
-----END PRIVATE KEY-----
)";

// An HTTPS server on a free port that says which port, answers every GET, and reports every
// handshake its client broke off.
constexpr char kServer[] = R"(
import http.server, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "7")
        self.end_headers()
        self.wfile.write(b"trusted")
    def log_message(self, *args):
        pass
class Server(http.server.HTTPServer):
    def get_request(self):
        try:
            return super().get_request()
        except ssl.SSLError as error:
            print("handshake refused:", error.reason, flush=True)
            raise
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server = Server(("127.0.0.1", 0), Handler)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

TEST(TlsVerificationTest, SelfSignedCertificateIsRefused) {
    QTemporaryDir folder;
    const std::string certificate = folder.filePath("certificate.pem").toStdString();
    const std::string key = folder.filePath("key.pem").toStdString();
    std::ofstream(certificate) << kCertificate;
    std::ofstream(key) << kKey;

    QProcess server;
    server.start("python3",
                 {"-c", kServer, QString::fromStdString(certificate), QString::fromStdString(key)});
    const std::string port = nextLineOf(server);
    ASSERT_FALSE(port.empty()) << server.readAllStandardError().toStdString();

    int status = -1;
    EXPECT_EQ(webRequest("https://127.0.0.1:" + port + "/", {.statusCode = &status}), "");
    EXPECT_EQ(status, 0);
    // The client broke the handshake off because it does not trust the certificate.
    EXPECT_EQ(nextLineOf(server), "handshake refused: TLSV1_ALERT_UNKNOWN_CA");

    server.kill();
    server.waitForFinished(5000);
}

} // namespace
