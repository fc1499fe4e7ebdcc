#include "platform/htmledit/ClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextDocumentFragment>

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

} // namespace ClipboardText
