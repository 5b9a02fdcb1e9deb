#pragma once
// A program folder made by the test: Dalvenne.db with the given rows, the
// list files it wants, and the state and desktop stand-ins of one run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QWidget>

#include "collection_fixture.h"
#include "passage_collection/engine/collection_state.h"
#include "platform/ui/fake_desktop.h"
#include "tests/support/file_fixture.h"
#include "tests/support/qt_app.h"

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::testApp(); }

    QString folder() const { return dir.path(); }
    QString database() const { return dir.filePath("Dalvenne.db"); }
    void writeDatabase(const QList<SceneRow> &rows) { writeCollection(database(), rows); }
    // A list file in UTF-8 with a byte-order mark.
    void writeList(const QString &name, const QStringList &entries) {
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString &e : entries) bytes += e.toUtf8() + "\r\n";
        test_support::writeBytes(dir.filePath(name), bytes);
    }
    dalvenne::CollectionState &startState() {
        state = std::make_unique<dalvenne::CollectionState>(dalvenne::CollectionState::atStartUp(folder()));
        return *state;
    }

    QTemporaryDir dir;
    platform::FakeDesktop desktop;
    std::unique_ptr<dalvenne::CollectionState> state;
};

inline QStringList entries(const QComboBox *combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

inline void choose(QComboBox *combo, const QString &text) {
    const int index = combo->findText(text, Qt::MatchExactly);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}
