/*
 * Tests opening web addresses, local files and folders through a replaceable URL opener. Opened
 * installs an opener that only records URLs and clears it again when destroyed, so nothing reaches
 * the real desktop and each test sees only its own URLs.
 */
#include "platform/ui/shell.h"

#include "tests/support/qt_app.h"

#include <QList>

#include <gtest/gtest.h>

using test_support::testApp;

namespace {

struct Opened {
    QList<QUrl> urls;
    Opened() {
        platform::setUrlOpener([this](const QUrl &u) {
            urls.append(u);
            return true;
        });
    }
    ~Opened() { platform::setUrlOpener({}); }
};

}  // namespace

// Only http and https addresses with a host open, and the scheme matches in any case. Exactly
// three cases succeed, and refused addresses never reach the opener, so three URLs are recorded.
TEST(Shell, WebAddressesOnlyHttpAndHttps) {
    testApp();
    Opened opened;
    struct Case {
        const char *address;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/products/hethercombe/help/marlowick/", true},
        {"http://127.0.0.1:8080/product.php?id=67", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"", false},                              // empty host setting
        {"/products/hethercombe/help/", false},   // host missing
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"https://", false},
    };
    for (const Case &c : cases) EXPECT_EQ(platform::openWebAddress(c.address), c.opens) << c.address;
    EXPECT_EQ(opened.urls.size(), 3);
}

// Absolute paths become file URLs, with spaces and "#" kept literally. showInFolder opens the
// containing folder, so "/d/books/Роман.docx" records "/d/books". Relative and empty paths are
// refused and not recorded, which leaves three URLs.
TEST(Shell, LocalPathsBecomeFileUrls) {
    testApp();
    Opened opened;
    EXPECT_TRUE(platform::openLocalPath("/opt/suite/Marlowick.chm"));
    EXPECT_TRUE(platform::openLocalPath("/d/Папка с пробелом/#1.txt"));
    EXPECT_TRUE(platform::showInFolder("/d/books/Роман.docx"));
    EXPECT_FALSE(platform::openLocalPath("relative.txt"));
    EXPECT_FALSE(platform::openLocalPath(""));
    EXPECT_FALSE(platform::showInFolder("Роман.docx"));
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0].toLocalFile(), QString("/opt/suite/Marlowick.chm"));
    EXPECT_EQ(opened.urls[1].toLocalFile(), QString("/d/Папка с пробелом/#1.txt"));
    EXPECT_EQ(opened.urls[2].toLocalFile(), QString("/d/books"));
}
