// The check made before the web engine is created: Chromium ends the whole
// program when it cannot start, so what would stop it is told beforehand.

#include "platform/web/web_engine_start.h"

#include "tests/support/file_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Variables = std::vector<std::pair<QString, QString>>;

// Builds an environment holding only the given variables, so no case depends on the machine
// running the test.
QProcessEnvironment environmentOf(const Variables &variables) {
    QProcessEnvironment out;
    for (const auto &[name, value] : variables) out.insert(name, value);
    return out;
}

}  // namespace

// QTWEBENGINE_DISABLE_SANDBOX counts whenever it is set, even to an empty value. Inside
// QTWEBENGINE_CHROMIUM_FLAGS, "--no-sandbox" counts as a whole token, also when quoted, written
// with one dash or given a value. "--no-sandboxing" and a bare "no-sandbox" do not count. On the
// command line it counts only after "--webEngineArgs".
TEST(WebEngineStart, SandboxIsSwitchedOffAsQtWebEngineDecidesIt) {
    struct Case {
        const char *what;
        Variables environment;
        QStringList arguments;
        bool off;
    };
    const Case cases[] = {
        {"nothing", {}, {"prog"}, false},
        {"variable", {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, {"prog"}, true},
        {"variable set empty", {{"QTWEBENGINE_DISABLE_SANDBOX", ""}}, {"prog"}, true},
        {"flag", {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox"}}, {"prog"}, true},
        {"quoted flag", {{"QTWEBENGINE_CHROMIUM_FLAGS", "\"--no-sandbox\"  --disable-gpu"}}, {"prog"}, true},
        {"other flags", {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandboxing no-sandbox"}}, {"prog"}, false},
        {"flag with one dash", {{"QTWEBENGINE_CHROMIUM_FLAGS", "-no-sandbox"}}, {"prog"}, true},
        {"flag with a value", {{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox=1"}}, {"prog"}, true},
        {"argument after --webEngineArgs", {}, {"prog", "a.txt", "--webEngineArgs", "--no-sandbox"}, true},
        {"argument without --webEngineArgs", {}, {"prog", "--no-sandbox"}, false},
        // The flags variable, once set, replaces the arguments.
        {"flags variable hides the arguments",
         {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}},
         {"prog", "--webEngineArgs", "--no-sandbox"},
         false},
    };
    for (const Case &c : cases) {
        // The case name is attached to any failure reported inside this iteration.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::webEngineSandboxSwitchedOff(environmentOf(c.environment), c.arguments), c.off);
    }
}

// Root without the sandbox switched off, a missing helper program or
// resource file and a kernel without user namespaces stop the engine; each is told in Russian,
// and nothing is said when the engine can start.
TEST(WebEngineStart, TellsWhatStopsTheEngine) {
    // The layout: libexec and app each hold a helper; data/resources and app2 each hold a
    // resources file; empty holds nothing and serves wherever no helper or resources should be
    // found.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("libexec") && QDir(dir.path()).mkpath("app"));
    test_support::writeBytes(dir.filePath("libexec/QtWebEngineProcess"), "helper");
    test_support::writeBytes(dir.filePath("app/QtWebEngineProcess"), "helper");
    test_support::writeBytes(dir.filePath("data/resources/qtwebengine_resources.pak"), "pak");
    test_support::writeBytes(dir.filePath("app2/qtwebengine_resources.pak"), "pak");
    const QString noHelperHere = dir.filePath("empty");
    ASSERT_TRUE(QDir(dir.path()).mkpath("empty"));

    // Said picks the expected message; Nothing means an empty string.
    enum Said { Nothing, Root, Helper, Resources, Namespaces };
    struct Case {
        const char *what;
        bool root;
        Variables environment;
        QStringList arguments;
        QString libexec, app;
        bool userNamespaces;
        Said said;
        // A null data folder is replaced with dir/data, whose resources subfolder holds the pak.
        // Cases that pass the empty folder leave the pak findable only beside the program or
        // through the variable.
        QString data = QString();
    };
    const QString libexec = dir.filePath("libexec"), app = dir.filePath("app");
    const QString resourcesFolder = dir.filePath("data/resources");
    const QString missing = dir.filePath("nowhere/QtWebEngineProcess");
    const QString present = dir.filePath("app/QtWebEngineProcess");
    // These cases show how problems rank. As root with the sandbox on, Root is said even when user
    // namespaces are missing too. Missing namespaces matter only while the sandbox is on. A
    // missing helper or resources file is told even with the sandbox off. The helper is found in
    // either the libexec or the application folder.
    const Case cases[] = {
        {"ordinary user", false, {}, {"prog"}, libexec, app, true, Nothing},
        {"root, sandbox on", true, {}, {"prog"}, libexec, app, true, Root},
        {"root, sandbox off by the variable", true, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, {"prog"}, libexec, app,
         true, Nothing},
        {"root, sandbox off by the flag", true, {{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox"}}, {"prog"}, libexec,
         app, true, Nothing},
        {"root, sandbox off by an argument", true, {}, {"prog", "--webEngineArgs", "--no-sandbox"}, libexec, app,
         true, Nothing},
        {"root, a flag that is not --no-sandbox", true, {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}}, {"prog"},
         libexec, app, true, Root},
        {"root with no user namespaces either", true, {}, {"prog"}, libexec, app, false, Root},
        {"ordinary user, no user namespaces", false, {}, {"prog"}, libexec, app, false, Namespaces},
        {"ordinary user, no user namespaces, sandbox off", false, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, {"prog"},
         libexec, app, false, Nothing},
        {"helper only beside the program", false, {}, {"prog"}, noHelperHere, app, true, Nothing},
        {"helper nowhere", false, {}, {"prog"}, noHelperHere, noHelperHere, true, Helper},
        {"helper nowhere, sandbox off", true, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, {"prog"}, noHelperHere,
         noHelperHere, true, Helper},
        // QTWEBENGINEPROCESS_PATH, once set, is the only place looked at.
        {"helper variable names a missing file", false, {{"QTWEBENGINEPROCESS_PATH", missing}},
         {"prog"}, libexec, app, true, Helper},
        {"helper variable names a folder", false, {{"QTWEBENGINEPROCESS_PATH", dir.path()}},
         {"prog"}, libexec, app, true, Helper},
        {"helper variable names the helper", false, {{"QTWEBENGINEPROCESS_PATH", present}}, {"prog"},
         noHelperHere, noHelperHere, true, Nothing},
        {"resources nowhere", false, {}, {"prog"}, libexec, app, true, Resources, noHelperHere},
        {"resources nowhere, as root with the sandbox off", true, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, {"prog"},
         libexec, app, true, Resources, noHelperHere},
        {"resources beside the program", false, {}, {"prog"}, libexec, dir.filePath("app2"), true, Nothing,
         noHelperHere},
        {"resources right in the data folder", false, {}, {"prog"}, libexec, app, true, Nothing,
         dir.filePath("data/resources")},
        // QTWEBENGINE_RESOURCES_PATH, once set, is the only folder looked at.
        {"resources variable names an empty folder", false, {{"QTWEBENGINE_RESOURCES_PATH", "/nonexistent"}},
         {"prog"}, libexec, app, true, Resources},
        {"resources variable names their folder", false,
         {{"QTWEBENGINE_RESOURCES_PATH", resourcesFolder}}, {"prog"}, libexec, app, true, Nothing,
         noHelperHere},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        platform::WebEngineSurroundings s;
        s.asRoot = c.root;
        s.environment = environmentOf(c.environment);
        s.arguments = c.arguments;
        s.libraryExecutablesFolder = c.libexec;
        s.applicationFolder = c.app;
        s.dataFolder = c.data.isNull() ? dir.filePath("data") : c.data;
        // The home fallback is the empty folder, so it never supplies a helper or resources and
        // only the case's own folders decide.
        s.homeFallbackFolder = noHelperHere;
        s.userNamespaces = c.userNamespaces;
        const QString said = platform::webEngineStartProblem(s);
        switch (c.said) {
        case Nothing:
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            break;
        case Root:
            // The root message is compared whole. The others are compared by their start only,
            // since they go on to name the places looked at.
            EXPECT_EQ(said.toStdString(),
                      "Страницу нельзя показать: встроенный просмотр страниц не работает с правами "
                      "администратора (root), пока включена его защитная песочница. Запустите программу от "
                      "имени обычного пользователя.");
            break;
        case Helper:
            EXPECT_TRUE(said.startsWith("Страницу нельзя показать: не найдена программа QtWebEngineProcess"))
                << said.toStdString();
            break;
        case Resources:
            EXPECT_TRUE(said.startsWith("Страницу нельзя показать: не найден файл qtwebengine_resources.pak"))
                << said.toStdString();
            break;
        case Namespaces:
            EXPECT_TRUE(said.startsWith("Страницу нельзя показать: система не даёт встроенному просмотру "
                                        "страниц включить его защитную песочницу"))
                << said.toStdString();
            break;
        }
    }
}

// The message for a missing helper names every place that was looked at.
TEST(WebEngineStart, MissingHelperNamesThePlacesLookedAt) {
    // Only the two folders are set. The message must list the libexec path first, then the
    // application path, separated by a comma.
    platform::WebEngineSurroundings s;
    s.libraryExecutablesFolder = "/nonexistent/libexec";
    s.applicationFolder = "/nonexistent/bin";
    const QString said = platform::webEngineStartProblem(s);
    EXPECT_TRUE(said.contains("/nonexistent/libexec/QtWebEngineProcess, /nonexistent/bin/QtWebEngineProcess"))
        << said.toStdString();
}

// This process, as the view sees it: the user ids and the environment are
// read as they are.
TEST(WebEngineStart, ThisProcessIsSeenAsItIs) {
    const platform::WebEngineSurroundings s = platform::WebEngineSurroundings::ofThisProcess();
    // Root means either the effective or the real user id is 0.
    EXPECT_EQ(s.asRoot, geteuid() == 0 || getuid() == 0);
    EXPECT_EQ(s.environment.value("PATH"), qEnvironmentVariable("PATH"));
    EXPECT_FALSE(s.libraryExecutablesFolder.isEmpty());
}
