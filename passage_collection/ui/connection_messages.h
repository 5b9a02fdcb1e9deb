#pragma once
#include <QString>

class QWidget;

namespace dalvenne {

struct CollectionState;

inline const QString kConnectionFailedText = QStringLiteral("Ошибка подключения к базе данных");
inline const QString kConnectionProblemText = QStringLiteral("Проблема подключения к базе данных!");

// Closes the connection and opens state.databasePath anew; on failure shows
// "Ошибка подключения к базе данных" and leaves the connection closed.
bool connectDatabase(CollectionState &state, QWidget *parent);

// Opens state.databasePath unless the connection is open; on failure shows
// the same message. A command that gets false ends there.
bool ensureConnected(CollectionState &state, QWidget *parent);

}  // namespace dalvenne
