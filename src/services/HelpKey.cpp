/*
 * Installs an application-wide event filter that turns F1 pressed without Ctrl into a help call.
 * It reads the installed help's forms map, walks outward from the widget through its parents, and
 * opens the help at the first mapped widget's context number.
 */
#include "services/HelpKey.h"

#include "platform/help/InstalledHelp.h"
#include "services/ContextHelpForms.h"
#include "services/ContextHelpMap.h"
#include "store/mCommon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isHelpKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_F1 && !(key.modifiers() & Qt::ControlModifier);
}

} // namespace

HelpKey::HelpKey(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    qApp->installEventFilter(this);
}

qint32 HelpKey::contextOf(const QWidget *widget, const QString &program, const QString &formsMap)
{
    ContextHelpForms forms;
    ContextHelpMap::read(formsMap, forms);
    // Unnamed widgets are skipped. The first mapped widget ends the walk, even when its ID does
    // not parse, which yields 0.
    for (; widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        const cContextHelp *form = forms.find(program + QLatin1Char('_') + name);
        if (!form)
            form = forms.find(name);
        if (form)
            return form->ID().toInt();
    }
    return 0;
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || !isHelpKey(*static_cast<QKeyEvent *>(event)))
        return false;
    const auto *widget = static_cast<QWidget *>(watched);
    const InstalledHelp help(mCommon::HelpFile());
    mCommon::ShowHelp(widget->window()->winId(), contextOf(widget, m_program, help.formsMap()));
    // Returning true consumes the key, so no later handler sees this F1.
    return true;
}
