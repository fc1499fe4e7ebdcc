#pragma once

#include <QMainWindow>

namespace translator {

// The main window of Translator.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
};

} // namespace translator
