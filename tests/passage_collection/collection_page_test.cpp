// The collection page: the web engine starts only when the tab is first
// chosen, and every switch to the tab loads the page anew from the service
// host (here a server of the test's own on 127.0.0.1).
#include "passage_collection/ui/collection_window.h"

#include "passage_collection/engine/collection_state.h"
#include "platform/web/web_page_view.h"
#include "window_fixture.h"
#include "tests/support/web_test_app.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

using namespace dalvenne;

namespace {

// Answers every request with a small page and counts the request lines.
class PageServer : public QObject {
public:
    // The server listens only on the loopback address with a port chosen by the system; port() is
    // 0 if listen failed, which each test checks before building a URL from it.
    PageServer() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                // A request may arrive over several reads, so the bytes are gathered per socket
                // until the blank line that ends the headers; only then is the request line, up to
                // the first CRLF, recorded and the socket's buffer dropped.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    buffer_[socket] += socket->readAll();
                    if (!buffer_[socket].contains("\r\n\r\n")) return;
                    requests << QString::fromLatin1(buffer_[socket].left(buffer_[socket].indexOf("\r\n")));
                    buffer_.remove(socket);
                    const QByteArray body = "<html><body>Коллекция</body></html>";
                    // The reply forbids caching and closes the connection, so every load of the
                    // page has to reach this server again and appears as a new request line.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                                  "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                // The socket is the context of both connections, so once it deletes itself after
                // the disconnect its readyRead lambda goes with it.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return server_.serverPort(); }
    // Only GET request lines for the page path are counted; any other request stays in requests
    // without being counted. The trailing space in the filter means that a line with a query
    // string after the path does not match.
    int pageRequests() const {
        return int(requests.filter(QStringLiteral("GET /dalvenne/index.php ")).size());
    }
    QStringList requests;

private:
    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> buffer_;
};

class CollectionPageTest : public ProgramFolderTest {
protected:
    // writeDatabase({}) gives every test a collection with no rows, so start-up opens it without
    // an error message.
    void SetUp() override {
        test_support::webTestApp();
        ProgramFolderTest::SetUp();
        writeDatabase({});
    }
    // SERVICE_HOST is set per test in the process environment, so it is removed afterwards to keep
    // it from reaching later tests.
    void TearDown() override { qunsetenv("SERVICE_HOST"); }
};

}  // namespace

// Choosing tab 0 must not start the engine; choosing tab 2 starts it and requests the page; every
// return to tab 2 fetches the page again, and leaving the tab fetches nothing.
TEST_F(CollectionPageTest, EveryChoiceOfTheTabLoadsThePageAnew) {
    PageServer server;
    ASSERT_NE(server.port(), 0);
    qputenv("SERVICE_HOST", QByteArray("http://127.0.0.1:") + QByteArray::number(server.port()));
    startState();
    CollectionWindow window(*state);
    EXPECT_FALSE(window.collectionPage()->engineCreated());
    window.tabs()->setCurrentIndex(0);
    EXPECT_FALSE(window.collectionPage()->engineCreated());

    window.tabs()->setCurrentIndex(2);
    EXPECT_TRUE(window.collectionPage()->engineCreated());
    EXPECT_EQ(window.collectionPage()->requestedUrl(),
              QUrl(QString("http://127.0.0.1:%1/dalvenne/index.php").arg(server.port())));
    // Waits up to 30 seconds; on failure all recorded request lines are printed, joined by "|".
    ASSERT_TRUE(test_support::waitUntil([&] { return server.pageRequests() == 1; }, 30000)) << server.requests.join("|").toStdString();

    window.tabs()->setCurrentIndex(0);
    window.tabs()->setCurrentIndex(2);
    ASSERT_TRUE(test_support::waitUntil([&] { return server.pageRequests() == 2; }, 30000)) << server.requests.join("|").toStdString();
    window.tabs()->setCurrentIndex(0);
    // The predicate is never true, so this only lets events run for 500 ms, giving any stray
    // reload time to reach the server before the count is checked.
    test_support::waitUntil([] { return false; }, 500);
    EXPECT_EQ(server.pageRequests(), 2);
}

TEST_F(CollectionPageTest, WithoutAServiceHostTheTabSaysNoPageIsSet) {
    // The variable is set but empty, and the test expects that to count as no host: no URL is
    // requested, no engine starts and the note is shown.
    qputenv("SERVICE_HOST", "");
    startState();
    CollectionWindow window(*state);
    window.show();
    window.tabs()->setCurrentIndex(2);
    EXPECT_TRUE(window.collectionPage()->requestedUrl().isEmpty());
    EXPECT_FALSE(window.collectionPage()->engineCreated());
    ASSERT_NE(window.noPageNote(), nullptr);
    EXPECT_TRUE(window.noPageNote()->isVisible());
    EXPECT_TRUE(window.noPageNote()->text().contains("не задан")) << window.noPageNote()->text().toStdString();
}

TEST_F(CollectionPageTest, AHostWithoutASchemeIsReachedOverHttp) {
    PageServer server;
    ASSERT_NE(server.port(), 0);
    qputenv("SERVICE_HOST", QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
    startState();
    CollectionWindow window(*state);
    window.tabs()->setCurrentIndex(2);
    EXPECT_EQ(window.collectionPage()->requestedUrl(),
              QUrl(QString("http://127.0.0.1:%1/dalvenne/index.php").arg(server.port())));
    ASSERT_TRUE(test_support::waitUntil([&] { return server.pageRequests() == 1; }, 30000)) << server.requests.join("|").toStdString();
}
