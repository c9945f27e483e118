/*
 * Answers HTTP requests on a loopback port with canned responses. The constructor listens on a
 * port the system picks. It gives each accepted socket to this object and routes its incoming data
 * to readRequest. readRequest gathers bytes until the blank line that ends the request head,
 * records the path and head, runs onRequest, and then answer replies according to behaviour. A
 * connection gets at most one answer, and request bodies are ignored.
 */
#include "support/http_test_server.h"

#include <QTcpSocket>
#include <stdexcept>

namespace skyvane::test {
namespace {

// Codes not listed get the generic phrase "Status".
const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

HttpTestServer::HttpTestServer() {
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no loopback port");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parenting deletes each socket with the server object.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
}

std::string HttpTestServer::base() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort());
}

void HttpTestServer::serve(const std::string& path, const std::string& body, int status) {
    files_[path] = {status, body};
}

// The port was free just before it was closed, so nothing listens on it when the address is
// returned.
std::string HttpTestServer::refusedBase() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no loopback port");
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port);
}

void HttpTestServer::readRequest(QTcpSocket* socket) {
    // A request head can arrive over several readyRead calls, so the bytes are collected in a
    // socket property.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    // The answered flag stops bytes arriving after the head from causing a second answer.
    if (!received.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);

    const QByteArray requestLine = received.left(received.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    // The second token of "GET /a HTTP/1.1" gives "/a", and a malformed line gives "".
    const std::string path = parts.size() >= 2 ? parts[1].toStdString() : std::string();
    requests.push_back(path);
    lastHead = received.left(received.indexOf("\r\n\r\n")).toStdString();
    // Runs before answering, so a test can still change the files or behaviour for this request.
    if (onRequest) onRequest(path);
    answer(socket, path);
}

void HttpTestServer::answer(QTcpSocket* socket, const std::string& path) {
    switch (behaviour) {
    case Behaviour::Silent:
        return;
    case Behaviour::Garbage:
        socket->write(QByteArray("\x01\x02\x03 this is no answer\r\n\r\n"));
        socket->disconnectFromHost();
        return;
    case Behaviour::Answer:
        break;
    }
    const auto it = files_.find(path);
    // Paths not served get a 404 and a small HTML body.
    const int status = it == files_.end() ? 404 : it->second.first;
    const std::string body = it == files_.end() ? std::string("<html>Not Found</html>") : it->second.second;
    const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                             "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(QByteArray::fromStdString(head + body));
    socket->disconnectFromHost();
}

}  // namespace skyvane::test
