#pragma once
// A loopback HTTP server for the tests of the download and the update check. It serves the
// files it is given, answers 404 for the rest, and can instead answer garbage or accept a
// connection and never answer. It runs in the test's thread: the download's own event loop
// serves it while the download waits.
#include <QObject>
#include <QTcpServer>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QTcpSocket;

namespace skyvane::test {

class HttpTestServer : public QObject {
public:
    enum class Behaviour {
        Answer,    // the file, or 404
        Garbage,   // bytes that are no HTTP answer, then the connection closes
        Silent,    // the connection stays open and nothing is ever sent
    };

    HttpTestServer();

    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string base() const;
    void serve(const std::string& path, const std::string& body, int status = 200);
    void remove(const std::string& path) { files_.erase(path); }

    Behaviour behaviour = Behaviour::Answer;
    // The paths asked for, in order, and the head of the latest request.
    std::vector<std::string> requests;
    std::string lastHead;
    // Runs when a request has arrived, before it is answered.
    std::function<void(const std::string& path)> onRequest;

    // An address on which nothing listens: connecting is refused.
    static std::string refusedBase();

private:
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const std::string& path);

    QTcpServer server_;
    std::map<std::string, std::pair<int, std::string>> files_;
};

}  // namespace skyvane::test
