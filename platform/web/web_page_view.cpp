#include "platform/web/web_page_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstring>
#include <type_traits>

#include "platform/ui/shell.h"
#include "platform/web/web_engine_start.h"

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

// Why a page that was shown is gone, for a render process that did not end
// normally. The status is read as a number: when the process could not be
// launched at all (its helper program failed to start), Qt WebEngine 6.4
// reports a value outside its enum.
QString renderProcessEnded(std::underlying_type_t<QWebEnginePage::RenderProcessTerminationStatus> status, int exitCode)
{
    QString how;
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return QString();
    case QWebEnginePage::AbnormalTerminationStatus:
        how = QStringLiteral("завершился с ошибкой");
        break;
    case QWebEnginePage::CrashedTerminationStatus:
        how = QStringLiteral("завершился аварийно");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        how = QStringLiteral("был остановлен");
        break;
    default:
        return QStringLiteral("Страницу нельзя показать: не удалось запустить процесс встроенного просмотра "
                              "страниц (код %1).")
            .arg(exitCode);
    }
    return QStringLiteral("Страницу нельзя показать: процесс встроенного просмотра страниц %1 (код %2). "
                          "Откройте страницу ещё раз.")
        .arg(how)
        .arg(exitCode);
}

// Checked once: the answer does not change while the program runs, and the
// check starts a short-lived child process.
const QString &startProblemOfThisProcess()
{
    static const QString problem = webEngineStartProblem(WebEngineSurroundings::ofThisProcess());
    return problem;
}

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

QString WebPageView::unavailableMessage() const
{
    return message_ && !message_->isHidden() ? message_->text() : QString();
}

void WebPageView::showUnavailable(const QString &text)
{
    if (!message_) {
        message_ = new QLabel(this);
        message_->setObjectName(QStringLiteral("unavailableMessage"));
        message_->setWordWrap(true);
        message_->setAlignment(Qt::AlignCenter);
        message_->setTextFormat(Qt::PlainText);
        message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        message_->setContentsMargins(12, 12, 12, 12);
        layout_->addWidget(message_);
    }
    message_->setText(text);
    if (view_)
        view_->hide();
    message_->show();
}

bool WebPageView::ensureEngine()
{
    if (view_)
        return true;
    const QString problem = startProblemOfThisProcess();
    if (!problem.isEmpty()) {
        showUnavailable(problem);
        return false;
    }
    view_ = new EmbeddedWebView(this);
    view_->setPage(new LocalFirstPage(view_));
    // The status is taken by reference and copied as a number, so that a value
    // outside the enum is never loaded as the enum.
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](const QWebEnginePage::RenderProcessTerminationStatus &status, int exitCode) {
                std::underlying_type_t<QWebEnginePage::RenderProcessTerminationStatus> number;
                std::memcpy(&number, &status, sizeof number);
                const QString message = renderProcessEnded(number, exitCode);
                if (!message.isEmpty())
                    showUnavailable(message);
            });
    view_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, javaScript_);
    view_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok) scrollToFragment();
    });
    layout_->addWidget(view_);
    return true;
}

bool WebPageView::pageShown()
{
    if (!ensureEngine())
        return false;
    if (message_)
        message_->hide();
    view_->show();
    return true;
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
    if (pageShown())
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
    if (pageShown())
        view_->load(url);
}

void WebPageView::showBlank()
{
    requested_ = QUrl("about:blank");
    if (pageShown())
        view_->setHtml(QString());
}

}  // namespace platform
