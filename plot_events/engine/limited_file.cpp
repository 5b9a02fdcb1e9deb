/*
 * Wraps platform::readRegularFile with a size cap and replaces only the too-large failure's
 * message with the caller's own; other failures keep whatever error readRegularFile set.
 */
#include "plot_events/engine/limited_file.h"

#include "platform/regular_file.h"

namespace orbelline {

bool readFileUpTo(const QString &path, qint64 maxBytes, const QString &tooLargeReason, QByteArray *data,
                  QString *error) {
    switch (platform::readRegularFile(path, data, maxBytes, {}, error)) {
    case platform::ReadFailure::None:
        return true;
    case platform::ReadFailure::TooLarge:
        if (error) *error = tooLargeReason;
        return false;
    default:
        return false;
    }
}

}  // namespace orbelline
