/*
 * Passes text between the program's byte strings and Qt's clipboard, converting on the way with
 * FromQ and ToQ. No text is kept here; without a Qt clipboard, reads give an empty result and
 * writes do nothing.
 */
#include "Clipbrd.h"

#include "VclQt.h"

#include <QClipboard>
#include <QGuiApplication>

std::string TClipboard::AsText() const {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? FromQ(c->text()) : std::string();
}

std::string TClipboard::SelectionText() const {
    QClipboard* c = QGuiApplication::clipboard();
    return c && c->supportsSelection() ? FromQ(c->text(QClipboard::Selection)) : std::string();
}

void TClipboard::SetAsText(const std::string& text) {
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(ToQ(text));
}

// Formats other than CF_TEXT are refused, and empty text counts as none.
bool TClipboard::HasFormat(unsigned format) const {
    QClipboard* c = QGuiApplication::clipboard();
    return format == CF_TEXT && c && !c->text().isEmpty();
}

void TClipboard::Clear() {
    if (QClipboard* c = QGuiApplication::clipboard())
        c->clear();
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
