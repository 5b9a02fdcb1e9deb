#pragma once
// Collects the warnings Qt prints about pictures (a QPixmap or a QImage that
// is null, scaled before it exists, of a bad format...) while it lives; every
// message still reaches the handler that was there before.
//
//   test_support::PictureWarnings warnings;
//   window.show();
//   EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.text();

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace test_support {

class PictureWarnings {
public:
    PictureWarnings() {
        QMutexLocker lock(&mutex());
        collected().clear();
        previous() = qInstallMessageHandler(&PictureWarnings::handle);
    }
    ~PictureWarnings() { qInstallMessageHandler(previous()); }
    PictureWarnings(const PictureWarnings &) = delete;
    PictureWarnings &operator=(const PictureWarnings &) = delete;

    QStringList messages() const {
        QMutexLocker lock(&mutex());
        return collected();
    }
    std::string text() const { return messages().join(u'\n').toStdString(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message.contains(QLatin1String("QPixmap")) || message.contains(QLatin1String("QImage"))) {
            QMutexLocker lock(&mutex());
            collected().append(message);
        }
        if (QtMessageHandler before = previous()) before(type, context, message);
    }
    static QMutex &mutex() {
        static QMutex m;
        return m;
    }
    static QStringList &collected() {
        static QStringList list;
        return list;
    }
    static QtMessageHandler &previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

}  // namespace test_support
