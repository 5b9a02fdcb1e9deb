#include "platform/instance_lock.h"

#include "platform/paths.h"
#include "platform/private_temp.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const QString &name) {
    acquire(name, defaultFolder());
}

InstanceLock::InstanceLock(const QString &name, const QString &folder) {
    acquire(name, folder);
}

InstanceLock::~InstanceLock() {
    release();
}

QString InstanceLock::defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDirectory(runtime)) return runtime;
    // Only the checked shared folder will do: a lock in a folder of this
    // process alone would make every instance believe it is the first.
    const PrivateTempDir locks = openPrivateTempDir(QStringLiteral("instance-locks"));
    return locks.isShared ? locks.path : QString();
}

void InstanceLock::acquire(const QString &name, const QString &folder) {
    if (folder.isEmpty() || !isSafeComponentName(name)) return;
    path_ = joinPath(folder, name + QStringLiteral(".lock"));
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        ::close(fd);
        return;
    }

    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody else holds the file: this is the first instance. Keep a shared
        // lock from now on, so later instances see this one.
        first_ = true;
        ::flock(fd, LOCK_SH);
        fd_ = fd;
        return;
    }
    // Another instance holds it. It may be between its exclusive and its shared
    // lock for a moment, so try a little while; an instance still counts as
    // "not first" when it never gets its shared lock.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        QThread::msleep(10);
    }
    fd_ = fd;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
