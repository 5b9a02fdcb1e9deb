#pragma once
#include <QDialog>

#include <functional>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QThread;

// The progress dialog of a passage search: shown modally while the search
// worker runs, it counts the documents ("Обработано файлов: 3 из 10"), shows
// the path of the document being searched, and its button "Прервать
// выполнение" (or closing the dialog) asks the worker to stop after the
// current document (an outside converter still running for it is cut short)
// and closes the dialog at once.
namespace marlowick {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    // caption: the dialog's caption at rest, and the prefix of its percent
    // caption while running (Quenmoor's list builder gives its own).
    explicit TForm4(QWidget *parent = nullptr, const QString &caption = QStringLiteral("Поиск информации"));

    // The worker the abort button and closing stop; nullptr for none.
    void setWorker(QThread *worker);
    // A new search of `files` documents: captions, bar and status back to
    // their start.
    void resetForSearch(int files);

    // Progress after `done` of `all` documents: the caption gets the percent,
    // the bar the position, the group box the count.
    void Show(int done, int all);
    // The status bar's one panel: the document being searched.
    void showFileName(const QString &path);

    // "Прервать выполнение".
    void BitBtn1Click();

    QProgressBar *ProgressBar1;
    QGroupBox *GroupBox1;
    QPushButton *BitBtn1;
    QStatusBar *StatusBar1;

signals:
    // After every Show, while the worker waits for it.
    void progressShown(int done, int all);

protected:
    void closeEvent(QCloseEvent *event) override;  // the old FormCloseQuery
    void reject() override;                        // Esc closes like the close box

private:
    void stopWorker();

    QThread *worker_ = nullptr;
    QLabel *status_;
    QString caption_;
};

}  // namespace marlowick
