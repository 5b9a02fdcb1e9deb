#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

namespace orbelline {

// The first character upper-cased when it is a small Latin letter a-z, a
// small Cyrillic letter а-я or ё; everything else is left as it is.
//   "zebra" -> "Zebra", "ёлка" -> "Ёлка", "élan" -> "élan", " а" -> " а"
QString capitalize(const QString &text);

// The address of the variants request for one plot line:
//   <host>/orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS=<line>
// where the line is UTF-8, every byte but A-Z a-z 0-9 - . _ ~ escaped as %XX
// (upper-case hex, a blank as %20), so "&", "=", "+" and "#" stay inside
// WORDS. Empty when host is not an http or https address (no service set).
//   host "http://127.0.0.1:8080", line "a b&c"
//   -> "http://127.0.0.1:8080/orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS=a%20b%26c"
QByteArray variantsAddress(const QString &host, const QString &line);

// The variants of a reply body: one per line (CR LF, CR or LF; a final break
// adds no line; empty lines in between count), each capitalize()d. A body of
// nothing but empty lines gives none. The body is read in the charset of the
// Content-Type header when it names windows-1251, otherwise as UTF-8, a
// leading byte-order mark dropped.
//   "привет\r\nёж\nhello\rМир\n\n12\r\n" -> [Привет, Ёж, Hello, Мир, "", 12]
QStringList variantsFromReply(const QByteArray &body, const QByteArray &contentType = {});

// Asks the wording service for variants of one line at a time, with a plain
// GET that carries no cookie (none the service set is kept), without ever
// blocking the caller: each request() abandons the one before it (its reply,
// if it still comes, is dropped), so only the newest request is ever
// answered. Every request ends in exactly one replied() signal, unless a
// newer one superseded it: the variants, or none after any failure (no
// connection, a refused one, an error status, an interrupted transfer, the
// time limit), with no message.
//
//   orbelline::VariantsClient client(common::serviceHost());
//   connect(&client, &orbelline::VariantsClient::replied, list, &QListWidget::addItems);
//   client.request(currentLine);
class VariantsClient : public QObject {
    Q_OBJECT
public:
    explicit VariantsClient(QString host = {}, QObject *parent = nullptr);
    ~VariantsClient() override;

    QString host() const { return host_; }
    void setHost(const QString &host) { host_ = host; }
    // Whole-transfer time limit in milliseconds (15 s unless set).
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // Abandons any running request and sends a new one for line. False, with
    // nothing sent, when no http or https host is set.
    bool request(const QString &line);
    // Abandons the running request, if any.
    void cancel();
    bool busy() const { return !current_.isNull(); }

signals:
    void replied(const QStringList &variants);

private:
    void finished(QNetworkReply *reply);

    QString host_;
    int timeoutMs_ = 15000;
    QNetworkAccessManager *network_;
    QPointer<QNetworkReply> current_;
};

}  // namespace orbelline
