#pragma once
// Shared set-up of the main window tests: an application object, a private
// program folder and TEMP for each test, fake desktop adapters, and a window
// whose dictionary loader has already given up (no words.zip here).
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/engine/word_forms_loader.h"
#include "common/documents/ui/document_list.h"
#include "passage_search/ui/main_window.h"
#include "common/documents/ui/source_viewer.h"
#include "platform/thread_helpers.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/grid_adapter.h"

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

using test_support::testApp;

inline void writeBytes(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(temp.isValid());
        qputenv("TEMP", temp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("SITE_HOST", "https://example.org");
    }

    void TearDown() override { form.reset(); }

    marlowick::MainWindow &window() {
        if (!form) {
            session.programFolder = program.path();
            form = std::make_unique<marlowick::MainWindow>(session);
            waitForThreads();
        }
        return *form;
    }

    // The loader and the size filler have ended.
    void waitForThreads() {
        platform::waitServingCalls(session.wordFormsLoader, 10000);
        platform::waitServingCalls(session.sizeFiller, 10000);
        QApplication::processEvents();
    }

    platform::GridAdapter &docs() { return window().documentList().grid(); }

    QStringList column(int col) {
        QStringList out;
        for (int r = 1; r < docs().rowCount(); ++r) out.append(docs().cell(col, r));
        return out;
    }

    // A document of the given size in the test's folder.
    QString makeFile(const QString &name, int size) {
        const QString path = files.filePath(name);
        writeBytes(path, QByteArray(size, 'x'));
        return path;
    }

    QString inProgram(const QString &name) const { return QDir(program.path()).filePath(name); }

    QTemporaryDir program;  // the program's folder (Marlowick.ini)
    QTemporaryDir temp;     // TEMP
    QTemporaryDir files;    // documents and list files
    platform::FakeDesktop desktop;
    marlowick::SearchSession session;  // outlives the window
    std::unique_ptr<marlowick::MainWindow> form;
};
