#pragma once

#include <QString>
#include <QWebEngineView>

// The baseline of the editing benchmarks: a plain QWebEngineView showing the
// same content in a contenteditable page, as a Qt program without the
// editing control's layer would, with the page's own script for any work
// done on each input.
class PlainPage : public QWebEngineView
{
    Q_OBJECT

public:
    explicit PlainPage(QWidget *parent = nullptr);

    // Shows the page (html, head and body) with its body editable; onInput,
    // when given, is the body of a script function run on each input event.
    // False when it did not load.
    bool showPage(const QString &html, const QString &onInput = {});
    // Puts the caret at the end of the element the expression gives, and
    // answers the length of the element's text.
    int caretAtEnd(const QString &element);
    // Runs the script in the page and answers its value; null when the page
    // did not answer.
    QVariant run(const QString &script);
    // Takes the size of the other page's view, the widget that holds that
    // view kept at its own size, so that the lines of both wrap alike; false
    // when the window's layout would not give them one size.
    bool takeSizeOf(QWidget *holder, QWidget *view);
};
