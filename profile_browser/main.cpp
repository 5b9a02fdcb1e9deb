#include <QApplication>

#include "platform/paths.h"
#include "platform/ui/app_setup.h"
#include "profile_browser/heading_browser_window.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Wyndlass sets no title and no look of its own.
    platform::prepareApplication(app, QString(), QString());
    // Headings are short: SQLite's memory and temporary files get far less
    // room here than the suite's defaults, which are sized for passages.
    platform::SqliteDatabase::setProcessLimits(wyndlass::HeadingStore::kProcessHeapLimit,
                                               wyndlass::HeadingStore::kProcessTemporaryLimit);
    wyndlass::HeadingStore store;
    wyndlass::HeadingBrowserWindow window(store, platform::curPath());
    window.show();
    return app.exec();
}
