#pragma once
#include <QString>

namespace platform {

// Tells whether this is the first running instance among the programs that
// share a lock name (Marlowick and Quenmoor both use "KELVARO_MARLOWICK").
// Every instance holds a shared flock() on the file "<name>.lock" in the user's
// private runtime folder ($XDG_RUNTIME_DIR when it is a private folder of the
// user) or else in the private per-user temporary base (privateTempBase()); the
// first instance is the one that could take the lock exclusively, that is, the
// one that found no other holder. Nobody is refused: isFirst() only tells.
// The lock goes with release(), the destructor or the end of the process, even
// a crash, so a stale file never blocks a later start.
//
//   platform::InstanceLock lock("KELVARO_MARLOWICK");
//   if (lock.isFirst() && temp.isShared) platform::emptyFilesRecursively(temp.path);
//   ...
//   lock.release();   // in the close handler; the destructor does it too
//
// When the lock file cannot be made or locked, isFirst() is false (the careful
// answer: a first-instance clean-up is then skipped) and isValid() is false.
class InstanceLock {
public:
    explicit InstanceLock(const QString &name);
    // The same with the folder of the lock file given (tests).
    InstanceLock(const QString &name, const QString &folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    bool isFirst() const { return first_; }
    bool isValid() const { return fd_ >= 0; }
    QString filePath() const { return path_; }

    // Lets the lock go; later calls do nothing.
    void release();

    // The folder where lock files go by default.
    static QString defaultFolder();

private:
    void acquire(const QString &name, const QString &folder);

    int fd_ = -1;
    bool first_ = false;
    QString path_;
};

}  // namespace platform
