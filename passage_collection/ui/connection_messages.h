#pragma once
#include <QString>

class QWidget;

namespace dalvenne {

struct CollectionState;

inline const QString kConnectionFailedText = QStringLiteral("Ошибка подключения к базе данных");
inline const QString kConnectionProblemText = QStringLiteral("Проблема подключения к базе данных!");

// The message of a failed command: the command's own words and, on the line
// below, why it failed (a reason from the suite's table of error texts), so
// one box tells both:
//   "Ошибка удаления записи!\nБаза данных доступна только для чтения".
// An empty reason leaves the words alone; empty words leave the reason alone.
QString withReason(const QString &words, const QString &reason);
// Shows that message as a plain box.
void showFailure(const QString &words, const QString &reason, QWidget *parent);

// Closes the connection and opens state.databasePath anew, waiting for a
// lock another program holds behind a progress dialog; on failure shows
// "Ошибка подключения к базе данных" with the reason (nothing when the user
// cancelled the wait) and leaves the connection closed.
bool connectDatabase(CollectionState &state, QWidget *parent);

// Opens state.databasePath unless the connection is open; on failure shows
// the same message. A command that gets false ends there.
bool ensureConnected(CollectionState &state, QWidget *parent);

}  // namespace dalvenne
