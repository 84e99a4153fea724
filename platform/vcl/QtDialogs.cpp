// Message boxes of the dialog service as Qt windows, with the system's Czech
// button captions.

#include "Conversions.h"
#include "Dialogs.h"
#include "Forms.h"
#include "VclQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

// The box's text labels; its icon is a label too, but a picture.
QLabel* TextLabel(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    return label && label->pixmap().isNull() ? label : nullptr;
}

// A box whose sizes are meant for a finer screen than this one: once laid
// out, its text labels get 9 pixels more and the whole box, fonts included,
// grows by the ratio of the two resolutions and is centred on the screen.
class TScaledMessageBox final : public QMessageBox {
public:
    explicit TScaledMessageBox(int designPixelsPerInch) : FDesignPixelsPerInch(designPixelsPerInch) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        int screenPixelsPerInch = Screen->PixelsPerInch();
        if (FScaled || FDesignPixelsPerInch <= screenPixelsPerInch)
            return;
        FScaled = true;
        // From here the children keep the places given them: the layout would undo them.
        if (layout())
            layout()->setEnabled(false);
        for (QWidget* child : Children())
            if (QLabel* label = TextLabel(child))
                label->resize(label->width() + 9, label->height());
        ScaleBy(FDesignPixelsPerInch, screenPixelsPerInch);
        move(Screen->Width() / 2 - width() / 2, Screen->Height() / 2 - height() / 2);
    }

    // The box sizes itself anew on every layout request, which would undo the scaling.
    bool event(QEvent* event) override {
        if (FScaled && event->type() == QEvent::LayoutRequest)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    QList<QWidget*> Children() const { return findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }

    void ScaleBy(int m, int d) {
        QSize size(MulDiv(width(), m, d), MulDiv(height(), m, d));
        std::vector<std::pair<QWidget*, QRect>> places;
        for (QWidget* child : Children()) {
            QRect r = child->geometry();
            int l = MulDiv(r.x(), m, d), t = MulDiv(r.y(), m, d);
            places.emplace_back(child, QRect(l, t, MulDiv(r.x() + r.width(), m, d) - l,
                                             MulDiv(r.y() + r.height(), m, d) - t));
        }
        QFont f = font();
        f.setPixelSize(std::max(1, MulDiv(QFontInfo(f).pixelSize(), m, d)));
        setFont(f);
        for (auto& [child, r] : places) {
            // Line spacing does not scale exactly: a text keeps its last line whole.
            if (QLabel* label = TextLabel(child)) {
                int need = label->hasHeightForWidth() ? label->heightForWidth(r.width()) : label->sizeHint().height();
                r.setHeight(std::max(r.height(), need));
            }
            child->setGeometry(r);
        }
        setFixedSize(size);
    }

    int FDesignPixelsPerInch;
    bool FScaled = false;
};

class TQtDialogService final : public IDialogService {
public:
    int ShowMessageBox(const TMessageBoxRequest& request) override {
        if (!QApplication::instance())
            return ModalResultOf(request.DefaultButton);
        TScaledMessageBox box(request.DesignPixelsPerInch);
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
