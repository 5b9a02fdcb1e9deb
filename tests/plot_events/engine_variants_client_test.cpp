/*
 * Tests the variants client and its helpers. capitalize, variantsAddress and variantsFromReply are
 * pure functions: they build the request address from a host and a plot line, and turn a reply
 * body into capitalised lines. VariantsClient uses them to send one GET to a StandInService on the
 * local host, then emits replied with the list. Each failure tested here gives an empty list: an
 * error status, a closed port or a timeout. A newer request causes the answer to an older one to
 * be dropped.
 */
#include "plot_events/engine/variants_client.h"

#include "stand_in_service.h"
#include "tests/support/qt_core_app.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;
using test_support::StandInService;
using test_support::waitUntil;

namespace {

// Only a leading lower-case letter is raised, as with ё and the а to я range. A leading digit or
// space, an accented Latin letter, a capital letter and ѐ all stay as they are. Only the first
// character changes, so "aBC" becomes "ABC".
TEST(Capitalize, FirstSmallLatinOrCyrillicLetterOnly) {
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},       {u"zebra"_s, u"Zebra"_s}, {u"ёлка"_s, u"Ёлка"_s}, {u"яма"_s, u"Яма"_s},
        {u"аист"_s, u"Аист"_s}, {u"élan"_s, u"élan"_s},   {u"1 раз"_s, u"1 раз"_s}, {u" а"_s, u" а"_s},
        {u"Мир"_s, u"Мир"_s}, {u"aBC"_s, u"ABC"_s},       {u"ѐ"_s, u"ѐ"_s},
    };
    for (const auto &[in, out] : cases) EXPECT_EQ(capitalize(in), out) << in.toStdString();
}

TEST(VariantsAddress, EscapesEverythingButUnreservedCharacters) {
    const QString host = u"http://127.0.0.1:8080"_s;
    // The path and the query up to WORDS are fixed. Only the line is percent-encoded as UTF-8.
    // Letters, digits and - . _ ~ stay bare; everything else is escaped, including space, &, =, +,
    // #, ?, / and %.
    const QByteArray prefix = "http://127.0.0.1:8080/orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS=";
    EXPECT_EQ(variantsAddress(host, u"Герой & злодей = 1+1 #2"_s),
              prefix + "%D0%93%D0%B5%D1%80%D0%BE%D0%B9%20%26%20%D0%B7%D0%BB%D0%BE%D0%B4%D0%B5%D0%B9%20%3D%201%2B1%20%232");
    // An empty line still yields the full prefix, with an empty WORDS value.
    EXPECT_EQ(variantsAddress(host, QString()), prefix);
    EXPECT_EQ(variantsAddress(host, u"a-b.c_d~e?/%"_s), prefix + "a-b.c_d~e%3F%2F%25");
    // A trailing slash on the host is not doubled before the path.
    EXPECT_EQ(variantsAddress(u"https://example.org/"_s, u"x"_s),
              QByteArray("https://example.org/orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS=x"));
}

TEST(VariantsAddress, NoServiceGivesNoAddress) {
    // An empty host gives an empty address. So does a host without a scheme, or one with the ftp,
    // javascript or file scheme. An empty address means the client has nothing to send.
    for (const QString &host : {u""_s, u"example.org"_s, u"ftp://example.org"_s, u"javascript:alert(1)"_s,
                                u"file:///etc"_s})
        EXPECT_TRUE(variantsAddress(host, u"x"_s).isEmpty()) << host.toStdString();
}

TEST(VariantsFromReply, LinesCapitalisedEmptyOnesKept) {
    // CR LF, a lone LF and a lone CR all split lines. An empty line between others stays as an
    // empty entry, but the trailing break adds no entry.
    EXPECT_EQ(variantsFromReply(u"привет\r\nёж\nhello\rМир\n\n12\r\n"_s.toUtf8()),
              QStringList({u"Привет"_s, u"Ёж"_s, u"Hello"_s, u"Мир"_s, QString(), u"12"_s}));
    // Without a charset the body is read as UTF-8 and its leading mark is dropped. A charset
    // parameter in the content type switches the decoding; it is matched regardless of case and
    // quotes.
    EXPECT_EQ(variantsFromReply("\xEF\xBB\xBF\xD0\xB0"), QStringList{u"А"_s});
    EXPECT_EQ(variantsFromReply("\xE0\xE8\xF1\xF2", "text/plain; charset=windows-1251"), QStringList{u"Аист"_s});
    EXPECT_EQ(variantsFromReply("\xE0", "text/plain; Charset=\"Windows-1251\""), QStringList{u"А"_s});
}

TEST(VariantsFromReply, NothingButEmptyLinesGivesNone) {
    // A body made only of breaks gives an empty list, not a list of empty strings.
    for (const QByteArray &body : {QByteArray(), QByteArray("\n"), QByteArray("\r\n\r\n"), QByteArray("\r")})
        EXPECT_TRUE(variantsFromReply(body).isEmpty()) << body.toHex().toStdString();
}

// The application object must exist before the fixture's network objects.
struct WithApplication {
    // Bases are built before members, so the application exists before the service and the client
    // are constructed.
    WithApplication() { test_support::testCoreApp(); }
};

class VariantsClientTest : public ::testing::Test, private WithApplication {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listening());
        client.setHost(service.host());
        QObject::connect(&client, &VariantsClient::replied, [this](const QStringList &v) { replies.append(v); });
    }

    StandInService service;
    VariantsClient client;
    QList<QStringList> replies;
};

TEST_F(VariantsClientTest, SendsExactlyTheRequestAndListsTheReply) {
    // The service takes its answers from this queue in order; here it gets one OK reply with mixed
    // line breaks.
    service.answers.append({StandInService::ok(u"привет\r\nёж\nhello\rМир\n\n12\r\n"_s.toUtf8())});
    ASSERT_TRUE(client.request(u"Герой & злодей = 1+1 #2"_s));
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    ASSERT_EQ(service.requestLines.size(), 1);
    EXPECT_EQ(service.requestLines[0],
              "GET /orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS="
              "%D0%93%D0%B5%D1%80%D0%BE%D0%B9%20%26%20%D0%B7%D0%BB%D0%BE%D0%B4%D0%B5%D0%B9%20%3D%201%2B1%20%232 HTTP/1.1");
    // The Host header carries the loopback address with whatever port the service chose.
    EXPECT_TRUE(service.requests[0].contains("\r\nHost: 127.0.0.1:")) << service.requests[0].toStdString();
    EXPECT_FALSE(service.requests[0].contains("Cookie"));
    EXPECT_EQ(replies, QList<QStringList>({{u"Привет"_s, u"Ёж"_s, u"Hello"_s, u"Мир"_s, QString(), u"12"_s}}));
    // The client is no longer busy once it has delivered the reply.
    EXPECT_FALSE(client.busy());
}

TEST_F(VariantsClientTest, CookiesTheServiceSetsAreNeverSentBack) {
    const QByteArray body = "вариант";
    // A raw response that sets a cookie. The second request must not send it back, so no cookie
    // can be stored between requests.
    service.answers.append({"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                            "Set-Cookie: sid=abc123; Path=/\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body});
    ASSERT_TRUE(client.request(u"первая"_s));
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 1; }));
    ASSERT_TRUE(client.request(u"вторая"_s));
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }));
    ASSERT_EQ(service.requests.size(), 2);
    for (const QByteArray &head : service.requests)
        EXPECT_FALSE(head.toLower().contains("\r\ncookie:")) << head.toStdString();
    EXPECT_EQ(replies.value(0), QStringList{u"Вариант"_s});
}

TEST_F(VariantsClientTest, EmptyLineSendsAnEmptyWordsValue) {
    // An empty line is still sent, with an empty WORDS value, and its reply arrives as one empty
    // list.
    ASSERT_TRUE(client.request(QString()));
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(service.requestLines.value(0), "GET /orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS= HTTP/1.1");
    EXPECT_EQ(replies, QList<QStringList>({{}}));
}

TEST_F(VariantsClientTest, FailuresGiveAnEmptyReply) {
    // A 500 that carries a body and a 404 both give empty lists, so the body of an error reply is
    // not parsed.
    service.answers.append({StandInService::status(500, "a\r\nb\r\n")});
    service.answers.append({StandInService::status(404)});
    client.request(u"x"_s);
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 1; }));
    client.request(u"y"_s);
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies, QList<QStringList>({{}, {}}));
}

TEST_F(VariantsClientTest, ClosedPortGivesAnEmptyReply) {
    QTcpServer probe;
    // Takes a free port and closes it again, so the request finds nothing listening there.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    client.setHost(u"http://127.0.0.1:%1"_s.arg(port));
    ASSERT_TRUE(client.request(u"x"_s));
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(replies, QList<QStringList>({{}}));
}

TEST_F(VariantsClientTest, TimeOutGivesAnEmptyReply) {
    service.answers.append({QByteArray(), 0, true});
    // With a 300 ms client timeout, the empty reply must arrive well within the 5000 ms wait.
    client.setTimeoutMs(300);
    ASSERT_TRUE(client.request(u"x"_s));
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }, 5000));
    EXPECT_EQ(replies, QList<QStringList>({{}}));
}

TEST_F(VariantsClientTest, ANewerRequestSupersedesASlowOne) {
    service.answers.append({StandInService::ok("первый"), 2000});
    service.answers.append({StandInService::ok("второй\r\nтретий")});
    ASSERT_TRUE(client.request(u"строка 0"_s));
    // The second request goes out only after the first has reached the service, so both are in
    // flight at once.
    ASSERT_TRUE(waitUntil([&] { return service.requestLines.size() == 1; }));
    ASSERT_TRUE(client.request(u"строка 1"_s));
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    // Serving events for 2300 ms gives the slow first answer time to arrive and be ignored.
    test_support::serveEventsFor(2300);   // the first answer comes and is dropped
    EXPECT_EQ(replies, QList<QStringList>({{u"Второй"_s, u"Третий"_s}}));
    // Only two requests reach the service, so the superseded one is not retried.
    EXPECT_EQ(service.requestLines.size(), 2);
}

TEST_F(VariantsClientTest, WithoutAServiceNothingIsSent) {
    // With no host, request returns false at once and the service sees no connection.
    client.setHost(QString());
    EXPECT_FALSE(client.request(u"x"_s));
    test_support::serveEventsFor(100);
    EXPECT_EQ(service.connections, 0);
    EXPECT_TRUE(replies.isEmpty());
}

}  // namespace
