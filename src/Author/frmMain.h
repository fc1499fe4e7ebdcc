#pragma once

#include <QMainWindow>

namespace author {

// The main window of Author.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
};

} // namespace author
