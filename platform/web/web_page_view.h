#pragma once
#include <QUrl>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QWebEngineView;

namespace platform {

// Call in main() before the QApplication is made, in every program that may
// show a web page (Qt WebEngine needs the shared OpenGL contexts from the
// start).
void prepareWebEngine();

// An embedded web page. The Chromium engine behind it is heavy, so the view
// stays an empty placeholder until the first page is shown:
//
//   auto *view = new platform::WebPageView(tab);
//   view->showFile("/home/me/story.txt.html", "CurrentPosition");  // engine made here
//   view->showUrl(QUrl("https://example.org/collection/"));
//
// Only local files and http/https addresses are shown; anything else (an
// empty host setting, javascript:) shows a blank page. A link to an http or
// https address clicked inside a local page opens in the desktop's browser
// through platform::openUrl instead of inside the view. Scripts run unless
// setJavaScriptEnabled(false) comes first, which a page built from outside
// text should use (a fragment still scrolls without them). A local file shown
// with a fragment is scrolled to it after every load, also when the same file
// is shown again after it was rewritten. Its context menu offers only what
// works inside the view (back, forward, reload, copying); saving, opening in
// another window and the page source are left out.
//
// When the engine cannot start in this process (see webEngineStartProblem:
// run as root with the sandbox on, its helper program missing, no user
// namespaces for the sandbox) it is never created, since Chromium would end
// the whole program; the view shows instead, where the page would be, why the
// page cannot be shown. The same happens when the process that draws the page
// crashes or is killed; the next page asked for starts it again.
class WebPageView : public QWidget {
    Q_OBJECT
public:
    explicit WebPageView(QWidget *parent = nullptr);

    void setJavaScriptEnabled(bool enabled);
    void showFile(const QString &absolutePath, const QString &fragment = QString());
    void showUrl(const QUrl &url);
    void showBlank();

    // The address last asked for (empty before the first), and whether the
    // engine has been created.
    QUrl requestedUrl() const { return requested_; }
    bool engineCreated() const { return view_ != nullptr; }
    // Why no page is shown, as the view shows it; empty while a page is
    // shown or before the first is asked for.
    QString unavailableMessage() const;

private:
    bool ensureEngine();
    // Puts the engine's view in place of a message shown before; false,
    // with the message shown, when the engine cannot start.
    bool pageShown();
    void scrollToFragment();
    void showUnavailable(const QString &message);

    QVBoxLayout *layout_;
    QLabel *message_ = nullptr;
    QWebEngineView *view_ = nullptr;
    bool javaScript_ = true;
    QUrl requested_;
};

}  // namespace platform
