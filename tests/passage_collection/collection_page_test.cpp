// The collection page: the web engine starts only when the tab is first
// chosen, and every switch to the tab loads the page anew from the service
// host (here a server of the test's own on 127.0.0.1).
#include "passage_collection/ui/collection_window.h"

#include "passage_collection/engine/collection_state.h"
#include "platform/web/web_page_view.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

using namespace dalvenne;

// Chromium inside the web engine frees some objects through a base type of
// another size, which the address sanitizer of the test build stops on; that
// is the engine's own matter, not ours.
extern "C" __attribute__((used)) const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace {

// Answers every request with a small page and counts the request lines.
class PageServer : public QObject {
public:
    PageServer() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    buffer_[socket] += socket->readAll();
                    if (!buffer_[socket].contains("\r\n\r\n")) return;
                    requests << QString::fromLatin1(buffer_[socket].left(buffer_[socket].indexOf("\r\n")));
                    buffer_.remove(socket);
                    const QByteArray body = "<html><body>Коллекция</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                                  "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return server_.serverPort(); }
    int pageRequests() const {
        return int(requests.filter(QStringLiteral("GET /dalvenne/index.php ")).size());
    }
    QStringList requests;

private:
    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> buffer_;
};

bool waitFor(const std::function<bool()> &done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class CollectionPageTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        // The engine's sandbox cannot run as root in CI; no GPU offscreen.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
        platform::prepareWebEngine();
        ProgramFolderTest::SetUp();
        writeDatabase({});
    }
    void TearDown() override { qunsetenv("SERVICE_HOST"); }
};

}  // namespace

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
    ASSERT_TRUE(waitFor([&] { return server.pageRequests() == 1; }, 30000)) << server.requests.join("|").toStdString();

    window.tabs()->setCurrentIndex(0);
    window.tabs()->setCurrentIndex(2);
    ASSERT_TRUE(waitFor([&] { return server.pageRequests() == 2; }, 30000)) << server.requests.join("|").toStdString();
    window.tabs()->setCurrentIndex(0);
    waitFor([] { return false; }, 500);
    EXPECT_EQ(server.pageRequests(), 2);
}

TEST_F(CollectionPageTest, WithoutAServiceHostTheTabSaysNoPageIsSet) {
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
    ASSERT_TRUE(waitFor([&] { return server.pageRequests() == 1; }, 30000)) << server.requests.join("|").toStdString();
}
