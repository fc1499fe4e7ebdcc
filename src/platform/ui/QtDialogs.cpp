/*
 * Implements Dialogs with Qt's standard dialogs, each parented to the application's active window
 * and titled with the program's title when no caption is given. msgBox splits the style into an
 * icon and a button set, sets the escape button and, with DefaultButton2, the default button, then
 * maps the button pressed back to a Dialogs answer. Both file dialogs go through runFileDialog,
 * which turns the '|'-separated filter into Qt's form with qtFilter. A cancelled dialog gives an
 * empty string or no colour.
 */
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

QWidget *owner()
{
    return QApplication::activeWindow();
}

QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? Dialogs::programTitle() : caption;
}

QMessageBox::Icon qtIcon(int style)
{
    // The bits under 0x70 pick the icon; a value matching none of the four shows no icon.
    switch (style & 0x70) {
    case Dialogs::Critical: return QMessageBox::Critical;
    case Dialogs::Question: return QMessageBox::Question;
    case Dialogs::Exclamation: return QMessageBox::Warning;
    case Dialogs::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
    QMessageBox::StandardButton second; // the default with DefaultButton2
};

ButtonSet qtButtons(int style)
{
    // The bits under 0x7 pick the buttons; escape is what Escape presses, and any unlisted value
    // gives a lone OK.
    switch (style & 0x7) {
    case Dialogs::OKCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel};
    case Dialogs::AbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort, QMessageBox::Retry};
    case Dialogs::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::No};
    case Dialogs::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No};
    case Dialogs::RetryCancel: return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel};
    default: return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    }
}

int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return Dialogs::OK;
    case QMessageBox::Abort: return Dialogs::Abort;
    case QMessageBox::Retry: return Dialogs::Retry;
    case QMessageBox::Ignore: return Dialogs::Ignore;
    case QMessageBox::Yes: return Dialogs::Yes;
    case QMessageBox::No: return Dialogs::No;
    // Cancel and any button not listed above answer Cancel.
    default: return Dialogs::Cancel;
    }
}

} // namespace

int QtDialogs::msgBox(const QString &text, int style, const QString &caption)
{
    const ButtonSet set = qtButtons(style);
    QMessageBox box(qtIcon(style), captionOr(caption), text, set.buttons, owner());
    box.setEscapeButton(set.escape);
    // Without the flag, QMessageBox picks the default button itself.
    if (style & Dialogs::DefaultButton2)
        box.setDefaultButton(set.second);
    return answerOf(box.exec());
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), captionOr(title), prompt, QLineEdit::Normal, value, &ok);
    // A cancelled input gives a null string, not the text that was typed.
    return ok ? text : QString();
}

// Qt reads a filter's patterns from the parentheses that end its text. A
// text that already shows its patterns ("Projects (*.vlp)") gets them once,
// in the form Qt reads.
QString QtDialogs::qtFilter(const QString &filter)
{
    // Matches trailing whitespace, '(' and text without parentheses up to the end, the closing ')'
    // optional, so 'Projects (*.vlp)' loses ' (*.vlp)' before the patterns are appended again.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)?$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in text and patterns pairs, and a last text without patterns is dropped:
    // 'Text|*.a;*.b|Other' splits into 3 parts, only i = 0 runs, and the result is 'Text (*.a
    // *.b)'.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QString(parts[i]).remove(shownPatterns) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString runFileDialog(const Dialogs::FileRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner(), captionOr(request.title), request.folder, QtDialogs::qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    // Opening needs an existing file, while saving accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Qt asks before replacing a file unless this option is set, so it asks only when the request
    // wants it to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askToReplace);
    // A cancelled dialog, or one that returns no file, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::openFile(const FileRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(const FileRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<QColor> QtDialogs::pickColor(const QColor &initial)
{
    const QColor color = QColorDialog::getColor(initial, owner());
    // QColorDialog returns an invalid colour when the user cancels.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

QString QtDialogs::browseFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(owner(), captionOr(title), folder);
}

int QtDialogs::showModal(QDialog &form)
{
    return form.exec();
}

QAction *QtDialogs::popupMenu(QMenu &menu, const QPoint &position)
{
    // QMenu::exec gives null when the menu closes without a choice.
    return menu.exec(position);
}
