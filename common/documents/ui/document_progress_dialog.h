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

// The progress dialog of a run over the document list (Marlowick's passage
// search, Quenmoor's sentence-list build): shown modally while the worker
// runs, it counts the documents ("Обработано файлов: 3 из 10"), shows the
// path of the document in work, and its button "Прервать
// выполнение" (or closing the dialog) asks the worker to stop after the
// current document (an outside converter still running for it is cut short)
// and closes the dialog at once.
namespace common {

class DocumentProgressDialog : public QDialog {
    Q_OBJECT
public:
    // caption: the dialog's caption at rest, and the prefix of its percent
    // caption while running (Quenmoor's list builder gives its own).
    explicit DocumentProgressDialog(QWidget *parent = nullptr, const QString &caption = QStringLiteral("Поиск информации"));

    // The worker the abort button and closing stop; nullptr for none.
    void setWorker(QThread *worker);
    // A new search of `files` documents: captions, bar and status back to
    // their start.
    void resetForSearch(int files);

    // Progress after `done` of `all` documents: the caption gets the percent,
    // the bar the position, the group box the count.
    void showProgress(int done, int all);
    // The status bar's one panel: the document being searched.
    void showFileName(const QString &path);

    // "Прервать выполнение".
    void interrupt();

    QProgressBar *progressBar_;
    QGroupBox *countBox_;
    QPushButton *interruptButton_;
    QStatusBar *statusBar_;

signals:
    // After every showProgress, while the worker waits for it.
    void progressShown(int done, int all);

protected:
    void closeEvent(QCloseEvent *event) override;  // stops the worker too
    void reject() override;                        // Esc closes like the close box

private:
    void stopWorker();

    QThread *worker_ = nullptr;
    QLabel *status_;
    QString caption_;
};

}  // namespace common
