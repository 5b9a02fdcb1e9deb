#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>

// Loads the word-form dictionary once, in the background, from the first
// moment of the program. While it loads, the status text says so; when it is
// done the text is cleared, or, when the dictionary could not be loaded, says
// that it is not loaded. The status is posted to the GUI thread without
// waiting for it, so the loader never blocks on a window that is closing.
namespace marlowick {

class WordFormsLoader : public QThread {
    Q_OBJECT
public:
    using Load = std::function<bool()>;                       // true when loaded
    using SetStatus = std::function<void(const QString &)>;  // runs on the GUI thread

    WordFormsLoader(QObject *guiContext, Load load, SetStatus setStatus);

    static QString loadingText();    // "Инициализация словоформ"
    static QString failedText();     // "Словарь словоформ не загружен"

protected:
    void run() override;

private:
    // The two status steps: before and after the load.
    void reportStart();
    void reportEnd(bool loaded);
    void post(const QString &status);

    QPointer<QObject> guiContext_;
    Load load_;
    SetStatus setStatus_;
};

}  // namespace marlowick
