/*
 * Wraps a web view as the baseline page: showPage edits the HTML text before loading it, and
 * showPage, caretAtEnd and run block on the event loop until the page answers or a time limit
 * passes.
 */
#include "htmledit/PlainPage.h"

#include "common/LoopWait.h"

#include <optional>

PlainPage::PlainPage(QWidget *parent)
    : QWebEngineView(parent)
{
}

bool PlainPage::showPage(const QString &html, const QString &onInput)
{
    QString page = html;
    // Only a bare <body> tag is matched; a body tag with attributes stays uneditable.
    page.replace(QStringLiteral("<body>"), QStringLiteral("<body contenteditable=\"true\">"));
    if (!onInput.isEmpty())
        page.replace(QStringLiteral("</body>"), QStringLiteral("<script>document.body.addEventListener('input', function () {")
                                                     + onInput + QStringLiteral("});</script></body>"));
    std::optional<bool> loaded;
    // The optional stays empty until loadFinished, so a timeout reads as false.
    const QMetaObject::Connection watch = connect(this, &QWebEngineView::loadFinished, this, [&loaded](bool ok) { loaded = ok; });
    setHtml(page);
    LoopWait::until([&loaded] { return loaded.has_value(); }, 30000);
    disconnect(watch);
    return loaded.value_or(false);
}

int PlainPage::caretAtEnd(const QString &element)
{
    // collapse(false) moves the range to its end, so the caret sits after the element's last
    // content.
    return run(QStringLiteral("(function () { const element = %1; const range = document.createRange();"
                              " range.selectNodeContents(element); range.collapse(false); const selection = getSelection();"
                              " selection.removeAllRanges(); selection.addRange(range); document.body.focus();"
                              " return element.textContent.length; })()")
                   .arg(element))
        .toInt();
}

QVariant PlainPage::run(const QString &script)
{
    std::optional<QVariant> value;
    page()->runJavaScript(script, [&value](const QVariant &result) { value = result; });
    LoopWait::until([&value] { return value.has_value(); }, 30000);
    return value.value_or(QVariant());
}

bool PlainPage::takeSizeOf(QWidget *holder, QWidget *view)
{
    // Fixed first: else the layout gives the holder what the page takes.
    holder->setFixedSize(holder->size());
    setFixedSize(view->size());
    // adjustSize lets the window fit the fixed sizes; the wait gives the layout up to 5 s to
    // settle.
    window()->adjustSize();
    return LoopWait::until([&] { return size() == view->size(); }, 5000);
}
