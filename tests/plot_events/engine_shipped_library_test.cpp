// The default library shipped beside the program: a dozen themes, each with
// several groups of ten or more distinct events, every group file UTF-8 with
// a byte-order mark and CR LF after every line.
#include "plot_events/engine/event_library.h"
#include "plot_events/engine/group_file.h"

#include "tests/support/file_fixture.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ShippedLibrary, DozenThemesOfSeveralFullGroups) {
    const QString source = qEnvironmentVariable("SUITE_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty());
    EventLibrary library(source + u"/data/orbelline"_s);
    const QStringList themes = library.themes();
    EXPECT_GE(themes.size(), 12);
    for (const QString &theme : themes) {
        const QString folder = library.themeFolder(theme);
        const QStringList groups = EventLibrary::groups(folder);
        EXPECT_GE(groups.size(), 3) << theme.toStdString();
        for (const QString &group : groups) {
            const std::string label = (theme + u'/' + group).toStdString();
            const QByteArray bytes = test_support::readBytes(EventLibrary::groupPath(folder, group));
            const GroupText text = decodeGroupBytes(bytes);
            EXPECT_EQ(text.encoding, GroupEncoding::Utf8) << label;
            EXPECT_TRUE(bytes.endsWith("\r\n")) << label;
            EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << label;
            EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r')) << label;
            const QStringList events = groupLines(text);
            EXPECT_GE(events.size(), 10) << label;
            EXPECT_EQ(QSet<QString>(events.begin(), events.end()).size(), events.size()) << label;
            for (const QString &event : events) {
                EXPECT_FALSE(event.trimmed().isEmpty()) << label;
                EXPECT_EQ(event, event.trimmed()) << label;
            }
        }
    }
}

}  // namespace
