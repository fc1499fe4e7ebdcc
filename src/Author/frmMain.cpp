#include "Author/frmMain.h"

#include "platform/htmledit/HtmlEditControl.h"

namespace author {

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
    , dEdit(new HtmlEditControl(this))
{
    setWindowTitle(QStringLiteral("Author"));
    setCentralWidget(dEdit);
}

} // namespace author
