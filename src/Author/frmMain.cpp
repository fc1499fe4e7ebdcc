#include "Author/frmMain.h"

namespace author {

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Author"));
}

} // namespace author
