// Generates a library of 50 themes x 20 groups x 1,000 events (UTF-8 group
// files with a mark, CR LF) in a temporary folder and times what the user
// waits for: listing the themes, switching to another theme (its groups
// listed, the first group's events read and sorted, the pool of all 20,000
// events read) and adding 100 random events to the plot. Each figure is the
// best and the median of several runs, first through the engine alone, then
// through the main window (offscreen unless QT_QPA_PLATFORM says otherwise).
// It also times "Все события из группы" on a plot that already holds 10,000
// lines. Targets: switching < 200 ms, a random plot of 100 events < 50 ms,
// all events of a group at 10,000 lines < 50 ms.
#include "plot_events/engine/event_library.h"
#include "plot_events/engine/group_file.h"
#include "plot_events/engine/plot_text.h"
#include "plot_events/engine/program_state.h"
#include "plot_events/ui/plot_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kThemes = 50;
constexpr int kGroups = 20;
constexpr int kEvents = 1000;
constexpr int kRuns = 9;

const char16_t *const kSubjects[] = {u"Герой", u"Старый мельник", u"Девушка с рынка", u"Капитан",
                                     u"Соседка", u"Незнакомец в плаще", u"Младший брат", u"Учитель"};
const char16_t *const kVerbs[] = {u"находит", u"теряет", u"прячет", u"продаёт", u"узнаёт о",
                                  u"возвращает", u"ищет", u"ломает"};
const char16_t *const kObjects[] = {u"старую карту", u"письмо без подписи", u"ключ от чердака",
                                    u"фамильное кольцо", u"чужой дневник", u"сломанные часы",
                                    u"билет на поезд", u"фотографию матери"};
const char16_t *const kPlaces[] = {u"на вокзале", u"в лесу за рекой", u"в библиотеке", u"на ярмарке",
                                   u"в заброшенном доме", u"на пристани", u"в школе", u"у колодца"};

QString eventLine(std::mt19937 &rng, int n) {
    auto pick = [&rng](const char16_t *const *list) { return QString::fromUtf16(list[rng() % 8]); };
    return pick(kSubjects) + u' ' + pick(kVerbs) + u' ' + pick(kObjects) + u' ' + pick(kPlaces) +
           QStringLiteral(" (%1).").arg(n);
}

bool generateLibrary(const QString &curPath) {
    std::mt19937 rng(42);
    const QString lib = curPath + QStringLiteral("/Темы");
    for (int t = 0; t < kThemes; ++t) {
        const QString theme = lib + QStringLiteral("/Тема %1").arg(t + 1, 2, 10, QLatin1Char('0'));
        if (!QDir().mkpath(theme)) return false;
        for (int g = 0; g < kGroups; ++g) {
            QString text;
            for (int e = 0; e < kEvents; ++e) text += eventLine(rng, e) + QStringLiteral("\r\n");
            const QString path = theme + QStringLiteral("/Группа %1").arg(g + 1, 2, 10, QLatin1Char('0'));
            if (!orbelline::writeGroupFile(path, text, orbelline::GroupEncoding::Utf8)) return false;
        }
    }
    return true;
}

struct Figures {
    double best = 0;
    double median = 0;
};

Figures measure(const std::function<void(int run)> &work) {
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

void print(const char *what, const Figures &f, double targetMs = 0) {
    std::printf("  %-44s best %8.2f ms   median %8.2f ms", what, f.best, f.median);
    if (targetMs > 0) std::printf("   (target < %.0f ms: %s)", targetMs, f.median < targetMs ? "met" : "MISSED");
    std::printf("\n");
}

}  // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    QElapsedTimer generation;
    generation.start();
    if (!generateLibrary(dir.path())) {
        std::fprintf(stderr, "cannot write the library under %s\n", qPrintable(dir.path()));
        return 1;
    }
    qint64 bytes = 0;
    for (const QFileInfo &theme : QDir(dir.path() + QStringLiteral("/Темы")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo &group : QDir(theme.filePath()).entryInfoList(QDir::Files)) bytes += group.size();
    std::printf("library: %d themes x %d groups x %d events, %.1f MB, generated in %.1f s\n", kThemes, kGroups,
                kEvents, bytes / 1048576.0, generation.elapsed() / 1000.0);

    // Engine alone.
    std::printf("engine:\n");
    orbelline::EventLibrary library(dir.path());
    QStringList themes;
    print("load the theme list", measure([&](int) { themes = library.themes(); }));
    QStringList pool;
    print("switch theme (groups, events, pool)", measure([&](int run) {
              const QString folder = library.themeFolder(themes.at(run % themes.size()));
              const QStringList groups = orbelline::EventLibrary::groups(folder);
              orbelline::GroupText first;
              orbelline::readGroupFile(orbelline::EventLibrary::groupPath(folder, groups.first()), &first);
              QStringList events = orbelline::groupLines(first);
              orbelline::sortEvents(events);
              orbelline::readEventPool(folder, groups, &pool);
          }), 200);
    std::mt19937 rng(7);
    print("random plot of 100 events (text)", measure([&](int) {
              QString plotText;
              for (int i = 0; i < 100; ++i)
                  plotText = orbelline::appendLine(plotText, pool.at(int(rng() % pool.size())));
          }), 50);

    // Through the window.
    std::printf("window:\n");
    orbelline::ProgramState state(dir.path());
    orbelline::PlotWindow window(state);
    print("load the theme list", measure([&](int) { window.loadThemeList(); }));
    print("switch theme (groups, events, pool)", measure([&](int run) {
              window.themeList()->setCurrentIndex(run % window.themeList()->count());
              window.chooseTheme();
          }), 200);
    std::printf("  pool after the switch: %lld events\n", static_cast<long long>(state.pool.size()));
    print("random plot of 100 events", measure([&](int) {
              window.plot().clear();
              for (int i = 0; i < 100; ++i) window.addRandomPoolEvent();
          }), 50);

    // "Все события из группы" pressed on a long plot: the group's events
    // appended after 10,000 lines (the plot is set up outside the timing).
    QString longPlot;
    for (int i = 0; i < 10000; ++i) longPlot += state.pool.at(i % state.pool.size()) + QStringLiteral("\r\n");
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        window.plot().setText(longPlot);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window.addAllGroupEvents();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    char what[64];
    std::snprintf(what, sizeof what, "all %d events of a group at 10,000 lines", window.eventList()->count());
    print(what, {ms.front(), ms[ms.size() / 2]}, 50);
    return 0;
}
