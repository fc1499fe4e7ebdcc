/*
 * A find bar that starts hidden. Its Previous and Next buttons and the Enter key emit
 * findRequested with the box's text and direction. open shows the bar and selects the text. close
 * hides it, first emitting focusLeaving if focus was inside.
 */
#include "platform/htmledit/HtmlFindBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

HtmlFindBar::HtmlFindBar(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(tr("Find:"), this));
    layout->addWidget(m_text, 1);
    const auto addButton = [&](const QString &text, auto slot) {
        auto *button = new QToolButton(this);
        button->setText(text);
        connect(button, &QToolButton::clicked, this, slot);
        layout->addWidget(button);
    };
    addButton(tr("Previous"), [this] { find(true); });
    addButton(tr("Next"), [this] { find(false); });
    addButton(tr("Close"), [this] { close(); });
    // Enter searches forward and Shift+Enter backward, read from the modifier state when the
    // signal fires.
    connect(m_text, &QLineEdit::returnPressed, this,
            [this] { find(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    hide();
}

void HtmlFindBar::open()
{
    show();
    m_text->setFocus();
    m_text->selectAll();
}

void HtmlFindBar::close()
{
    // Checked while the bar is still shown, before hiding takes the focus out of it.
    if (isAncestorOf(QApplication::focusWidget()))
        emit focusLeaving();
    hide();
}

void HtmlFindBar::find(bool backward)
{
    // An empty box emits nothing.
    if (!m_text->text().isEmpty())
        emit findRequested(m_text->text(), backward);
}

void HtmlFindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
