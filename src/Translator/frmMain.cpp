#include "Translator/frmMain.h"

namespace translator {

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Translator"));
}

} // namespace translator
