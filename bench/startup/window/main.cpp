// The baseline of bench_startup: a main window holding a web view with an
// empty page, shown, as the least a Qt Widgets + WebEngine program does.
#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *view = new QWebEngineView(&window);
    view->setHtml(QStringLiteral("<html><head></head><body></body></html>"));
    window.setCentralWidget(view);
    window.resize(800, 600);
    window.show();
    return application.exec();
}
