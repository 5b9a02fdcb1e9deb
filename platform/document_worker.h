#pragma once
#include <QString>
#include <QThread>

#include <functional>

namespace platform {

// A thread that works through a list of documents and reports to its window
// only through four calls it makes onto the GUI thread, waiting for each:
//   init(all)              before the first document;
//   prepare(index, path)   before document index (0-based);
//   show(done, all)        after each document;
//   showResults()          at the end, also after a stop.
// A call left empty is skipped. While showResults() runs the worker is
// "delivering": whatever that call starts must not wait for the worker, which
// is itself waiting for the call to return (see waitForDocumentWorker).
//
//   void MyWorker::run() {
//       callInit(int(paths.size()));
//       for (int i = 0; i < paths.size() && !isInterruptionRequested(); ++i) {
//           callPrepare(i, paths[i]);
//           ...
//           callShow(i + 1, int(paths.size()));
//       }
//       callShowResults();
//   }
class DocumentWorker : public QThread {
    Q_OBJECT
public:
    struct Calls {
        std::function<void(int all)> init;
        std::function<void(int index, const QString &path)> prepare;
        std::function<void(int done, int all)> show;
        std::function<void()> showResults;
    };

    // True while the worker is inside its showResults() call on the GUI
    // thread. Written and read on the GUI thread only.
    bool isDelivering() const { return delivering_; }

protected:
    explicit DocumentWorker(Calls calls, QObject *parent = nullptr);

    void callInit(int all);
    void callPrepare(int index, const QString &path);
    void callShow(int done, int all);
    void callShowResults();

private:
    Calls calls_;
    bool delivering_ = false;
};

// Waits until worker has finished, serving its calls to the GUI thread
// meanwhile. Returns at once when worker is null, has finished, or is
// delivering its results (it is waiting for that very call).
void waitForDocumentWorker(QThread *worker);

}  // namespace platform
