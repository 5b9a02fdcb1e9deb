#include "platform/web/web_page_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/ui/shell.h"

namespace platform {

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https");
}

// Keeps a local page's links to the web out of the embedded view.
class LocalFirstPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked && isMainFrame && isWebAddress(url)
            && this->url().isLocalFile()) {
            platform::openUrl(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

// The engine's own context menu without the entries that need what this
// embedding does not offer: a second window or tab ("Open link in new
// window", "View page source"), a download handler ("Save page", "Save
// link", "Save image") or the developer tools ("Inspect"). Chosen there,
// they would do nothing.
class EmbeddedWebView : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        static const QWebEnginePage::WebAction kUnavailable[] = {
            QWebEnginePage::SavePage,
            QWebEnginePage::ViewSource,
            QWebEnginePage::OpenLinkInNewTab,
            QWebEnginePage::OpenLinkInNewWindow,
            QWebEnginePage::OpenLinkInNewBackgroundTab,
            QWebEnginePage::DownloadLinkToDisk,
            QWebEnginePage::DownloadImageToDisk,
            QWebEnginePage::DownloadMediaToDisk,
            QWebEnginePage::InspectElement,
        };
        QMenu *menu = createStandardContextMenu();
        if (!menu)
            return;
        for (QWebEnginePage::WebAction action : kUnavailable)
            menu->removeAction(pageAction(action));
        // Separators left side by side, first or last are not shown.
        menu->setSeparatorsCollapsible(true);
        menu->setAttribute(Qt::WA_DeleteOnClose, true);
        if (menu->actions().isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(event->globalPos());
    }
};

}  // namespace

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

WebPageView::WebPageView(QWidget *parent)
    : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
}

void WebPageView::setJavaScriptEnabled(bool enabled)
{
    javaScript_ = enabled;
    if (view_)
        view_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void WebPageView::ensureEngine()
{
    if (view_)
        return;
    view_ = new EmbeddedWebView(this);
    view_->setPage(new LocalFirstPage(view_));
    view_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, javaScript_);
    view_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok) scrollToFragment();
    });
    layout_->addWidget(view_);
}

void WebPageView::scrollToFragment()
{
    // Loading the address already shown counts as a reload, which keeps the
    // old scroll position instead of going to the fragment; so the fragment
    // is put in view once the page has loaded. The script runs in the
    // program's own isolated world, which works with the page's scripts off.
    const QString fragment = requested_.fragment(QUrl::FullyDecoded);
    if (!view_ || fragment.isEmpty() || !requested_.isLocalFile())
        return;
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{fragment}).toJson(QJsonDocument::Compact));
    view_->page()->runJavaScript(
        QStringLiteral("(function(f){var e=document.getElementById(f)||document.getElementsByName(f)[0];"
                       "if(e)e.scrollIntoView();})(%1[0]);").arg(quoted),
        QWebEngineScript::ApplicationWorld);
}

void WebPageView::showFile(const QString &absolutePath, const QString &fragment)
{
    QUrl url = QUrl::fromLocalFile(absolutePath);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    requested_ = url;
    ensureEngine();
    view_->load(url);
}

void WebPageView::showUrl(const QUrl &url)
{
    if (url.isLocalFile()) {
        showFile(url.toLocalFile(), url.fragment());
        return;
    }
    if (!isWebAddress(url)) {
        showBlank();
        return;
    }
    requested_ = url;
    ensureEngine();
    view_->load(url);
}

void WebPageView::showBlank()
{
    requested_ = QUrl("about:blank");
    ensureEngine();
    view_->setHtml(QString());
}

}  // namespace platform
