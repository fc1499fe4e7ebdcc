#include "Translator/frmMain.h"

namespace translator {

frmMain::frmMain(const QStringList &, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Translator"));
}

} // namespace translator
