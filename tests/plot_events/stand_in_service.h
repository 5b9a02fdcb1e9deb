#pragma once
// A stand-in for the wording service on 127.0.0.1: records the request line
// of every connection and answers each with the next queued answer (or an
// empty 200 reply), optionally after a delay.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>

namespace test_support {

class StandInService : public QObject {
public:
    struct Answer {
        QByteArray response;    // the whole HTTP response
        int delayMs = 0;
        bool silent = false;    // never answers
    };

    static QByteArray ok(const QByteArray &body,
                         const QByteArray &contentType = "text/plain; charset=utf-8") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray status(int code, const QByteArray &body = "error") {
        return "HTTP/1.1 " + QByteArray::number(code) + " Failed\r\nContent-Type: text/plain\r\n"
               "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    StandInService() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) serve(socket);
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return server_.isListening(); }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    QList<Answer> answers;
    QList<QByteArray> requestLines;
    QList<QByteArray> requests;       // the whole head of each request
    int connections = 0;

private:
    void serve(QTcpSocket *socket) {
        ++connections;
        const Answer answer = answers.isEmpty() ? Answer{ok("")} : answers.takeFirst();
        auto *head = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [head] { delete head; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head, answer] {
            const bool complete = head->contains("\r\n\r\n");
            head->append(socket->readAll());
            if (complete || !head->contains("\r\n\r\n")) return;
            requests.append(*head);
            requestLines.append(head->left(head->indexOf("\r\n")));
            if (answer.silent) return;
            QPointer<QTcpSocket> alive(socket);
            QTimer::singleShot(answer.delayMs, this, [alive, answer] {
                if (!alive) return;
                alive->write(answer.response);
                alive->disconnectFromHost();
            });
        });
    }

    QTcpServer server_;
};

// Serves events until pred() holds or ms have passed; pred()'s last value.
inline bool waitUntil(const std::function<bool()> &pred, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Serves events for ms milliseconds.
inline void serveEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}

}  // namespace test_support
