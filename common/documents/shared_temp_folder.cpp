/*
 * The constructor opens the folder first, then takes the instance lock. It empties the folder only
 * if this instance holds the lock first, the folder is the shared one and it has a path.
 */
#include "common/documents/shared_temp_folder.h"

#include "platform/instance_lock.h"
#include "platform/private_temp.h"

namespace common {

SharedTempFolder::SharedTempFolder() {
    const platform::PrivateTempDir temp = platform::openPrivateTempDir(QString::fromLatin1(kTempFolderName));
    path_ = temp.path;
    lock_ = std::make_unique<platform::InstanceLock>(QString::fromLatin1(kInstanceLockName));
    first_ = lock_->isFirst();
    if (first_ && temp.isShared && !path_.isEmpty()) {
        platform::emptyFilesRecursively(path_);
        emptied_ = true;
    }
}

SharedTempFolder::~SharedTempFolder() = default;
SharedTempFolder::SharedTempFolder(SharedTempFolder &&) noexcept = default;
SharedTempFolder &SharedTempFolder::operator=(SharedTempFolder &&) noexcept = default;

std::unique_ptr<platform::InstanceLock> SharedTempFolder::takeLock() {
    // Once moved out, lock_ is null, so releaseLock and the destructor leave the taken lock alone.
    return std::move(lock_);
}

void SharedTempFolder::releaseLock() {
    if (lock_) lock_->release();
}

}  // namespace common
