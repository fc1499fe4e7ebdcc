#pragma once

#include <QMainWindow>
#include <QStringList>

namespace translator {

// The main window of Translator.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    // The command line is not read yet.
    explicit frmMain(const QStringList &commandLine = {}, QWidget *parent = nullptr);
};

} // namespace translator
