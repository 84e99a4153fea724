// Message boxes of the dialog service as Qt windows, with the system's Czech
// button captions.

#include "Dialogs.h"
#include "Forms.h"
#include "VclQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

struct ButtonText {
    TMsgDlgBtn Button;
    const char16_t* Caption;
};

const ButtonText Buttons[] = {
    {TMsgDlgBtn::mbYes, u"&Ano"},
    {TMsgDlgBtn::mbNo, u"&Ne"},
    {TMsgDlgBtn::mbOK, u"OK"},
    {TMsgDlgBtn::mbCancel, u"Storno"},
    {TMsgDlgBtn::mbAbort, u"&Přerušit"},
    {TMsgDlgBtn::mbRetry, u"&Opakovat"},
    {TMsgDlgBtn::mbIgnore, u"&Ignorovat"},
    {TMsgDlgBtn::mbAll, u"&Vše"},
    {TMsgDlgBtn::mbNoToAll, u"N&e všem"},
    {TMsgDlgBtn::mbYesToAll, u"A&no všem"},
    {TMsgDlgBtn::mbHelp, u"&Nápověda"},
};

QString KindCaption(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::mtWarning: return u"Varování"_qs;
    case TMsgDlgType::mtError: return u"Chyba"_qs;
    case TMsgDlgType::mtConfirmation: return u"Potvrzení"_qs;
    case TMsgDlgType::mtInformation: return u"Informace"_qs;
    default: return QString();
    }
}

QMessageBox::Icon KindIcon(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The system's messages break lines with LF CR; a box shows one break.
QString BoxText(const std::string& text) {
    std::string t;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c == '\n' && i + 1 < text.size() && text[i + 1] == '\r') ||
            (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            t += '\n';
            ++i;
        } else if (c == '\r') {
            t += '\n';
        } else {
            t += c;
        }
    }
    return ToQ(t);
}

class TQtDialogService final : public IDialogService {
public:
    int ShowMessageBox(const TMessageBoxRequest& request) override {
        if (!QApplication::instance())
            return ModalResultOf(request.DefaultButton);
        QMessageBox box;
        box.setIcon(KindIcon(request.Kind));
        box.setText(BoxText(request.Text));
        box.setTextFormat(Qt::PlainText);
        QString caption = ToQ(request.Caption);
        if (caption.isEmpty()) {
            bool titled = request.Kind == TMsgDlgType::mtInformation || request.Kind == TMsgDlgType::mtCustom;
            caption = titled && !Application->Title().empty() ? ToQ(Application->Title()) : KindCaption(request.Kind);
        }
        box.setWindowTitle(caption);
        if (request.StayOnTop)
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> made;
        for (TMsgDlgBtn b : request.Buttons) {
            for (const ButtonText& bt : Buttons) {
                if (bt.Button != b)
                    continue;
                // One role for all keeps the buttons in the order asked.
                QPushButton* button = box.addButton(QString::fromUtf16(bt.Caption), QMessageBox::ActionRole);
                made.emplace_back(button, b);
                if (b == request.DefaultButton)
                    box.setDefaultButton(button);
                if (b == TMsgDlgBtn::mbCancel)
                    box.setEscapeButton(button);
            }
        }
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (auto& [button, b] : made)
            if (button == clicked)
                return ModalResultOf(b);
        return mrCancel;
    }
};

}  // namespace

std::unique_ptr<IDialogService> CreateQtDialogService() { return std::make_unique<TQtDialogService>(); }
