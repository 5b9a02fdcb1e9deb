/*
 * Tests the About dialog: the texts and page ids for each program, where the labels are placed,
 * and the site link built from the SITE_HOST environment variable and opened through a replaceable
 * URL opener. It also covers nine portrait pictures, of which exactly one is visible, chosen by
 * where the pointer lies relative to a reference rectangle. A 100 ms timer drives that choice and
 * runs only while the box is shown. The fixture saves and restores SITE_HOST and records every URL
 * the box tries to open.
 */
#include "common/ui/about_box.h"

#include "platform/ui/shell.h"

#include "tests/support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using common::AboutBoxTexts;
using common::AboutBox;

namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    // One application object serves the whole suite.
    static void SetUpTestSuite() { test_support::testApp(); }
    void SetUp() override {
        oldHost_ = qgetenv("SITE_HOST");
        // Both the value and whether the variable existed are kept, so TearDown can tell an empty
        // value from an unset variable.
        hadHost_ = qEnvironmentVariableIsSet("SITE_HOST");
        // The opener records each URL and reports openerResult as its success, so a test can make
        // opening fail.
        platform::setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return openerResult;
        });
    }
    void TearDown() override {
        // The opener is cleared before the fixture is destroyed, because its lambda captures this.
        platform::setUrlOpener({});
        if (hadHost_) qputenv("SITE_HOST", oldHost_);
        else qunsetenv("SITE_HOST");
    }
    // Sends a left press and then a release at the same point of the link label, the pair of
    // events a mouse click produces.
    static void clickLink(AboutBox &box) {
        const QPointF at(3, 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, box.siteLink->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box.siteLink->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box.siteLink, &press);
        QApplication::sendEvent(box.siteLink, &release);
    }

    QList<QUrl> opened;
    bool openerResult = true;

private:
    QByteArray oldHost_;
    bool hadHost_ = false;
};

}  // namespace

TEST(AboutBoxGeometry, PictureForPointer) {
    const QRect reference(100, 100, 100, 100);  // L, T, R, B = 100, 100, 200, 200
    struct Case {
        QPoint pointer;
        int picture;
    };
    // Columns split at x = 100 and x = 200: below 100 is the left column, 100 to 199 the middle
    // and 200 or more the right; rows split the same way by y. The picture number is 3 × row +
    // column + 1, counting rows and columns from 0.
    const Case cases[] = {
        {{50, 50}, 1},   {{150, 50}, 2},  {{250, 50}, 3},  {{50, 150}, 4}, {{150, 150}, 5},
        {{250, 150}, 6}, {{50, 250}, 7},  {{150, 250}, 8}, {{250, 250}, 9},
        {{100, 150}, 5},  // the left edge is the middle column
        {{99, 150}, 4},   {{199, 150}, 5},
        {{200, 150}, 6},  // the right edge is the right column
        {{150, 100}, 5},  {{150, 99}, 2},  {{150, 200}, 8}, {{200, 200}, 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AboutBox::pictureFor(c.pointer, reference), c.picture)
            << c.pointer.x() << "," << c.pointer.y();
}

TEST(AboutBoxTexts, PerProgram) {
    struct Case {
        const char *program;
        const char *product;
        const char *version;
        const char *secondLine;
        QPoint secondLinePos;
        const char *thirdLine;
        int page;
    };
    // Programs differ in product name, version, optional second and third lines, and the page id
    // that later becomes the id= of the product URL. The second line sits at y 56, or at y 69 when
    // a third line follows it.
    const Case cases[] = {
        {"Marlowick", "Hethercombe", "Версия 1.0", "Marlowick", {111, 56}, "", 67},
        {"Brindleton", "Brindleton", "Версия 1.0", "", {}, "", 67},
        {"Tovarle", "Tovarle", "Версия 1.1", "", {}, "", 67},
        {"Dalvenne", "Hethercombe", "Версия 1.0", "Dalvenne", {111, 56}, "", 67},
        {"Orbelline", "Orbelline", "Версия 1.0", "Входит в группу программ", {111, 69},
         "\"Hethercombe\"", 56},
        {"Hethercombe", "Hethercombe", "Версия 1.0", "", {}, "", 67},
        {"Quenmoor", "Quenmoor", "Версия 1.0", "", {}, "", 64},
    };
    for (const Case &c : cases) {
        const AboutBoxTexts t = AboutBoxTexts::forProgram(c.program);
        EXPECT_EQ(t.product, c.product) << c.program;
        EXPECT_EQ(t.version, QString::fromUtf8(c.version)) << c.program;
        EXPECT_EQ(t.secondLine, QString::fromUtf8(c.secondLine)) << c.program;
        // The position is compared only where a second line exists; rows without one leave it at
        // its default.
        if (!t.secondLine.isEmpty()) {
            EXPECT_EQ(t.secondLinePos, c.secondLinePos) << c.program;
        }
        EXPECT_EQ(t.thirdLine, c.thirdLine) << c.program;
        EXPECT_EQ(t.pageId, c.page) << c.program;
    }
}

TEST_F(AboutBoxTest, OrbellineBoxAndItsLink) {
    // An https host becomes the link text and is joined with product.php?id= and the page id.
    qputenv("SITE_HOST", "https://example.test");
    AboutBox box(AboutBoxTexts::forProgram("Orbelline"));
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("О программе"));
    // The box has a fixed size of 301 × 242.
    EXPECT_EQ(box.size(), QSize(301, 242));
    EXPECT_EQ(box.productName->text(), "Orbelline");
    EXPECT_EQ(box.version->text(), QString::fromUtf8("Версия 1.0"));
    ASSERT_NE(box.secondLine, nullptr);
    ASSERT_NE(box.thirdLine, nullptr);
    EXPECT_EQ(box.secondLine->text(), QString::fromUtf8("Входит в группу программ"));
    EXPECT_EQ(box.thirdLine->text(), "\"Hethercombe\"");
    EXPECT_EQ(box.secondLine->pos(), QPoint(111, 69));
    EXPECT_TRUE(box.productName->font().bold());
    EXPECT_FALSE(box.thirdLine->geometry().intersects(box.version->geometry()));
    EXPECT_EQ(box.siteLink->text(), "https://example.test");
    EXPECT_EQ(box.siteLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(box.okButton->isDefault());
    EXPECT_EQ(box.okButton->text(), "OK");

    clickLink(box);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.test/product.php?id=56"));
}

TEST_F(AboutBoxTest, MarlowickAndTovarle) {
    // The trailing slash on the host does not give a double slash in the URL.
    qputenv("SITE_HOST", "http://127.0.0.1:8080/");
    AboutBox marlowick(AboutBoxTexts::forProgram("Marlowick"));
    EXPECT_EQ(marlowick.productName->text(), "Hethercombe");
    ASSERT_NE(marlowick.secondLine, nullptr);
    EXPECT_EQ(marlowick.secondLine->text(), "Marlowick");
    EXPECT_EQ(marlowick.thirdLine, nullptr);
    EXPECT_EQ(marlowick.productUrl(), QUrl("http://127.0.0.1:8080/product.php?id=67"));

    AboutBox tovarle(AboutBoxTexts::forProgram("Tovarle"));
    EXPECT_EQ(tovarle.productName->text(), "Tovarle");
    EXPECT_EQ(tovarle.version->text(), QString::fromUtf8("Версия 1.1"));
    // In this box, which has no second line, the version label sits at (111, 91).
    EXPECT_EQ(tovarle.version->pos(), QPoint(111, 91));
    EXPECT_EQ(tovarle.secondLine, nullptr);
    clickLink(tovarle);
    // productUrl on the first box only builds the URL, so the single entry comes from the click.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("http://127.0.0.1:8080/product.php?id=67"));
}

TEST_F(AboutBoxTest, LinkDoesNothingWithoutAUsableHost) {
    // An empty host and the file, javascript and ftp schemes give no URL and an empty link text;
    // neither a click nor openProductPage then reaches the opener.
    for (const char *host : {"", "file:///etc", "javascript:alert(1)", "ftp://example.test"}) {
        qputenv("SITE_HOST", host);
        AboutBox box(AboutBoxTexts::forProgram("Hethercombe"));
        EXPECT_TRUE(box.productUrl().isEmpty()) << host;
        EXPECT_EQ(box.siteLink->text(), "") << host;
        clickLink(box);
        box.openProductPage();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AboutBoxTest, AHostWithoutASchemeIsPlainHttp) {
    qputenv("SITE_HOST", "example.test");
    AboutBox box(AboutBoxTexts::forProgram("Tovarle"));
    EXPECT_EQ(box.siteLink->text(), "http://example.test");
    clickLink(box);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("http://example.test/product.php?id=67"));
}

TEST_F(AboutBoxTest, FailingOpenerLeavesTheBoxOpenAndSilent) {
    qputenv("SITE_HOST", "https://example.test");
    // The opener reports failure; the box must stay shown, and no other top-level window, such as
    // a message box, may become visible.
    openerResult = false;
    AboutBox box(AboutBoxTexts::forProgram("Brindleton"));
    box.show();
    clickLink(box);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(box.isVisible());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &box) {
            EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
        }
    box.hide();
}

TEST_F(AboutBoxTest, EyesFollowThePointer) {
    AboutBox box(AboutBoxTexts::forProgram("Hethercombe"));
    QPoint pointer;
    // The pointer source stands in for the real cursor position, so followPointer reads the test's
    // point.
    box.setPointerSource([&] { return pointer; });
    box.move(300, 200);
    box.show();
    // Offsets are measured from the frame's outer corner plus the first picture label's position.
    const QPoint corner = box.frameGeometry().topLeft();
    const QPoint l_t = corner + box.lookingUpLeft->pos();  // the reference rectangle's top-left
    struct Case {
        QPoint offset;  // from the reference rectangle's top-left
        int picture;
    };
    const Case cases[] = {
        {{50, -40}, 2}, {{50, 50}, 5}, {{0, 50}, 5}, {{100, 50}, 6}, {{-40, 140}, 7}, {{-1, -1}, 1},
        {{140, 140}, 9},
    };
    for (const Case &c : cases) {
        pointer = l_t + c.offset;
        box.followPointer();
        EXPECT_EQ(box.visibleImage(), c.picture) << c.offset.x() << "," << c.offset.y();
        int visible = 0;
        for (QLabel *image : {box.lookingUpLeft, box.lookingUp, box.lookingUpRight, box.lookingLeft, box.lookingAhead, box.lookingRight,
                              box.lookingDownLeft, box.lookingDown, box.lookingDownRight})
            visible += image->isVisible() ? 1 : 0;
        // After each move, exactly one of the nine labels is visible.
        EXPECT_EQ(visible, 1);
    }
    box.hide();
}

TEST_F(AboutBoxTest, TimerRunsOnlyWhileShownAndTicksAtOnceOnShow) {
    AboutBox box(AboutBoxTexts::forProgram("Dalvenne"));
    QPoint pointer(-10000, -10000);
    box.setPointerSource([&] { return pointer; });
    // Before the first show the timer is stopped and no picture is chosen, which visibleImage
    // reports as 0.
    EXPECT_EQ(box.eyeTimer->interval(), 100);
    EXPECT_FALSE(box.eyeTimer->isActive());
    EXPECT_EQ(box.visibleImage(), 0);
    box.show();
    EXPECT_TRUE(box.eyeTimer->isActive());
    // Showing the box ticks once at once, so the pointer far up and to the left picks picture 1
    // without waiting 100 ms.
    EXPECT_EQ(box.visibleImage(), 1);
    box.hide();
    EXPECT_FALSE(box.eyeTimer->isActive());

    // Re-opened with the pointer far below and right: the right picture at once.
    pointer = QPoint(100000, 100000);
    box.show();
    EXPECT_EQ(box.visibleImage(), 9);
    box.hide();
}

TEST_F(AboutBoxTest, EnterAndOkEndTheDialog) {
    AboutBox box(AboutBoxTexts::forProgram("Hethercombe"));
    // singleShot(0) runs only after exec has started its event loop, so each action reaches the
    // running modal dialog.
    QTimer::singleShot(0, &box, [&] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
    });
    // Return accepts the dialog because the OK button is the default button.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    QTimer::singleShot(0, &box, [&] { box.okButton->click(); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    QTimer::singleShot(0, &box, [&] { box.close(); });
    // Closing the window rejects the dialog, and the timer is stopped once it is hidden.
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    EXPECT_FALSE(box.eyeTimer->isActive());
}

TEST_F(AboutBoxTest, PortraitsAreNineDifferentPictures) {
    AboutBox box(AboutBoxTexts::forProgram("Hethercombe"));
    QList<QImage> images;
    for (QLabel *image : {box.lookingUpLeft, box.lookingUp, box.lookingUpRight, box.lookingLeft, box.lookingAhead, box.lookingRight,
                          box.lookingDownLeft, box.lookingDown, box.lookingDownRight}) {
        // All nine labels share one 100 × 100 place at (5, 16), so visibility alone decides which
        // portrait shows.
        EXPECT_EQ(image->geometry(), QRect(5, 16, 100, 100));
        const QImage picture = image->pixmap().toImage();
        EXPECT_EQ(picture.size(), QSize(100, 100));
        // The top-left pixel is fully transparent.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);  // transparent around the figure
        // Each picture is compared with all earlier ones, so any two identical pictures fail the
        // test.
        for (const QImage &other : images) EXPECT_NE(picture, other);
        images.append(picture);
    }
}
