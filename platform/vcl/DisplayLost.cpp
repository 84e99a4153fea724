/*
 * Watches Qt's messages for the warning of a broken X11 connection and then registers the caller's
 * procedure to run at exit.
 */
#include "DisplayLost.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<TDisplayLostProc> lostProc{nullptr};
std::atomic<bool> registered{false};
QtMessageHandler previousHandler = nullptr;

// Qt's xcb platform prints this just before it calls exit(); there is no
// other notice of it.
constexpr const char kConnectionBroke[] = "The X11 connection broke";

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String(kConnectionBroke))) {
        const TDisplayLostProc proc = lostProc.load();
        // The exchange lets only the first warning register, since atexit would run a repeated
        // entry again.
        if (proc && !registered.exchange(true))
            std::atexit(proc);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

}  // namespace

void SetDisplayLostProc(TDisplayLostProc proc) {
    // Installed once; a second time, previousHandler would become WatchMessages itself and recurse
    // endlessly.
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(WatchMessages);
        return true;
    }();
    (void)installed;
    lostProc = proc;
}
