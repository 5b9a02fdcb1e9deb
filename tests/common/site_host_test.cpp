#include "common/site_host.h"

#include <gtest/gtest.h>

namespace {

// Sets SITE_HOST for one test and puts the old value back.
class SiteHostEnvironment {
public:
    SiteHostEnvironment() : had_(qEnvironmentVariableIsSet("SITE_HOST")), old_(qgetenv("SITE_HOST")) {}
    ~SiteHostEnvironment() {
        if (had_) qputenv("SITE_HOST", old_);
        else qunsetenv("SITE_HOST");
    }

private:
    bool had_;
    QByteArray old_;
};

}  // namespace

TEST(SiteHost, EnvironmentOverridesTheBuildSetting) {
    SiteHostEnvironment keep;
    struct Case {
        const char *env;
        const char *host;
    };
    const Case cases[] = {
        {"https://example.org", "https://example.org"},
        {"  http://127.0.0.1:8080//  ", "http://127.0.0.1:8080"},
        {"127.0.0.1:8765", "http://127.0.0.1:8765"},  // no scheme: plain http
        {" example.org/ ", "http://example.org"},
        {"", ""},  // set but empty: switched off, whatever the build says
    };
    for (const Case &c : cases) {
        qputenv("SITE_HOST", c.env);
        EXPECT_EQ(common::siteHost(), c.host) << c.env;
    }
    qunsetenv("SITE_HOST");
    QString built = QStringLiteral(SUITE_SITE_HOST).trimmed();
    while (built.endsWith(u'/')) built.chop(1);
    if (!built.isEmpty() && !built.contains(QLatin1String("://"))) built.prepend(QLatin1String("http://"));
    EXPECT_EQ(common::siteHost(), built);
}
