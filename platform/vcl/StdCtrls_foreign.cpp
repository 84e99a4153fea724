// The characters of a memo that Windows-1250 cannot hold. The widget keeps
// what was typed or pasted; the system's texts are Windows-1250 only.
#include "StdCtrls.h"

#include "Cp1250.h"
#include "VclWidgets.h"

#include <QPlainTextEdit>
#include <QTextBlock>

std::vector<TCustomMemo::TForeignChar> TCustomMemo::ForeignChars() const {
    std::vector<TForeignChar> found;
    // Without a widget the text came from the system and is Windows-1250.
    auto* edit = dynamic_cast<QPlainTextEdit*>(Widget(VclKey));
    if (!edit)
        return found;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        int column = 0;  // a character of the line, as Lines counts them
        for (qsizetype i = 0; i < line.size(); ++i, ++column) {
            char32_t code = line[i].unicode();
            if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(line[i], line[i + 1]);
                ++i;
            }
            if (text::Cp1250ByteOf(code) < 0)
                found.push_back({block.blockNumber(), column, code});
        }
    }
    return found;
}
