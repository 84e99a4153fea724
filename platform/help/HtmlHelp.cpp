/*
 * Keeps one text browser for the process and points it at the page asked for, creating it on first
 * use and again after it was closed. The functions reach it through Viewer, whose pointer turns
 * null when the window is destroyed, so each checks it before use. Texts cross between
 * Windows-1250 and Qt's strings in ToQ and FromQ.
 */
#include "HtmlHelp.h"

#include "Cp1250.h"

#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser>& Viewer() {
    static QPointer<QTextBrowser> viewer;
    return viewer;
}

QString ToQ(const std::string& text) { return QString::fromStdU16String(text::Cp1250ToUtf16Lossy(text)); }

std::string FromQ(const QString& text) { return text::Utf16ToCp1250Lossy(text.toStdU16String()); }

}  // namespace

THelpWindow HtmlHelpContext(const std::string& Folder, int Context) {
    const QString page = ToQ(Folder) + QStringLiteral("/") + QString::number(Context) + QStringLiteral(".htm");
    // Checked before the window is created or changed, so an unknown topic leaves the present page
    // standing.
    if (Context < 0 || !QFileInfo(page).isFile())
        return nullptr;
    QPointer<QTextBrowser>& viewer = Viewer();
    if (!viewer) {
        viewer = new QTextBrowser;
        // Closing destroys the window, which clears the guarded pointer; the next topic then gets
        // a new one.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setOpenLinks(true);
        viewer->resize(640, 480);
    }
    viewer->setSearchPaths({ToQ(Folder)});
    viewer->setSource(QUrl::fromLocalFile(page));
    viewer->show();
    viewer->raise();
    return viewer.data();
}

void SetHelpWindowTitle(THelpWindow Window, const std::string& Title) {
    // Only the handle of the present window is accepted; null or another handle changes nothing.
    if (Window && Window == Viewer().data())
        Viewer()->setWindowTitle(ToQ(Title));
}

std::string HelpWindowTitle() { return Viewer() ? FromQ(Viewer()->windowTitle()) : std::string(); }

std::string HelpWindowPage() { return Viewer() ? FromQ(Viewer()->source().toLocalFile()) : std::string(); }

std::string HelpWindowText() { return Viewer() ? FromQ(Viewer()->toPlainText()) : std::string(); }

bool HelpWindowShown() { return Viewer() && Viewer()->isVisible(); }

void CloseHelpWindow() {
    // Deleted directly rather than closed, because a close would put the deletion off to the event
    // loop and the window would still be found right after this call.
    if (Viewer())
        delete Viewer().data();
}

bool SaveHelpWindowImage(const std::string& Path) {
    return Viewer() && Viewer()->grab().save(ToQ(Path), "PNG");
}
