#include "platform/htmledit/ClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace ClipboardText {

bool available()
{
    // An empty clipboard may have no data at all.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml());
}

// Blocks of the HTML become lines, as the plain text of a paste has them.
QString text()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return {};
    if (data->hasText() || !data->hasHtml())
        return data->text();
    return QTextDocumentFragment::fromHtml(data->html()).toPlainText();
}

QString html()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasHtml() ? data->html() : QString();
}

QStringList listItems(const QString &html)
{
    if (html.isEmpty())
        return {};
    QTextDocument document;
    document.setHtml(html);
    QStringList items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().remove(QChar::ObjectReplacementCharacter).simplified();
        if (text.isEmpty())
            continue;
        if (!block.textList())
            return {};
        items.append(text);
    }
    return items;
}

} // namespace ClipboardText
