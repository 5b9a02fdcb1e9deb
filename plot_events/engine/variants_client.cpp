/*
 * Turns one plot line into a request to the wording service, and a reply body into a list of
 * capitalized variants. request() builds the address with variantsAddress(), sends a GET that
 * carries no cookies and keeps the reply in current_. cancel(), and each new request(), clears
 * that pointer and disconnects and aborts the old reply, so finished() acts only on the reply that
 * is still current. finished() decodes the body with variantsFromReply() and emits replied(), with
 * an empty list after any network error.
 */
#include "plot_events/engine/variants_client.h"

#include "platform/cp1251.h"
#include "platform/text_lines.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace orbelline {

QString capitalize(const QString &text) {
    if (text.isEmpty()) return text;
    QString out = text;
    const char16_t c = out[0].unicode();
    // Small Latin letters and Cyrillic а-я lie exactly 32 code points above their capitals (a 0x61
    // -> A 0x41, а 0x430 -> А 0x410). ё is 0x451 but Ё is 0x401, so it needs its own case.
    if ((c >= u'a' && c <= u'z') || (c >= u'\u0430' && c <= u'\u044F'))
        out[0] = QChar(char16_t(c - 32));
    else if (c == u'\u0451')
        out[0] = QChar(u'\u0401');
    return out;
}

QByteArray variantsAddress(const QString &host, const QString &line) {
    const QUrl base(host, QUrl::StrictMode);
    if (host.isEmpty() || !base.isValid() || base.host().isEmpty() ||
        (base.scheme() != u"http" && base.scheme() != u"https"))
        return {};
    QByteArray address = host.toUtf8();
    while (address.endsWith('/')) address.chop(1);
    address += "/orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS=";
    address += QUrl::toPercentEncoding(line);
    return address;
}

QStringList variantsFromReply(const QByteArray &body, const QByteArray &contentType) {
    QString text;
    const QByteArray type = contentType.toLower();
    const qsizetype at = type.indexOf("charset=");
    // "charset=" is 8 characters long. For `text/plain; charset="cp1251"; x=1` the steps give
    // `"cp1251"`, and the quotes are then stripped to cp1251.
    QByteArray charset = at < 0 ? QByteArray() : type.mid(at + 8).trimmed();
    if (const qsizetype end = charset.indexOf(';'); end >= 0) charset.truncate(end);
    charset = charset.trimmed();
    if (charset.startsWith('"')) charset = charset.mid(1, charset.size() - 2);
    if (charset == "windows-1251" || charset == "cp1251")
        text = platform::fromCp1251(body);
    else
        text = platform::decodeUtf8(body);

    QStringList variants = platform::splitLines(text);
    // A body that yields only empty strings gives no variants at all, rather than blank rows.
    bool allEmpty = true;
    for (QString &v : variants) {
        if (!v.isEmpty()) allEmpty = false;
        v = capitalize(v);
    }
    if (allEmpty) variants.clear();
    return variants;
}

VariantsClient::VariantsClient(QString host, QObject *parent)
    : QObject(parent), host_(std::move(host)), network_(new QNetworkAccessManager(this)) {}

VariantsClient::~VariantsClient() {
    cancel();
}

bool VariantsClient::request(const QString &line) {
    cancel();
    const QByteArray address = variantsAddress(host_, line);
    if (address.isEmpty()) return false;
    QNetworkRequest request(QUrl::fromEncoded(address, QUrl::StrictMode));
    request.setTransferTimeout(timeoutMs_);
    // A plain GET: cookies the service sets are neither kept nor sent back.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = network_->get(request);
    // current_ is a QPointer, so it reads null once the reply object is destroyed, and busy() then
    // turns false.
    current_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return true;
}

void VariantsClient::cancel() {
    if (QNetworkReply *reply = current_.data()) {
        current_ = nullptr;
        // abort() raises the finished signal; disconnecting first keeps that signal from reaching
        // this client for an abandoned request.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void VariantsClient::finished(QNetworkReply *reply) {
    // Every reply that reaches here is freed later, a stale one included, but only the current one
    // is answered.
    reply->deleteLater();
    if (reply != current_.data()) return;
    current_ = nullptr;
    QStringList variants;
    if (reply->error() == QNetworkReply::NoError)
        variants = variantsFromReply(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    emit replied(variants);
}

}  // namespace orbelline
