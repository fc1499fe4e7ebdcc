#pragma once

#include "output/OutputSettings.h"
#include "output/frmOutput.h"
#include "store/cProject.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// The output dialog over a project copy, driven through its controls as a
// user drives it. Questions go to the dialog seam the test installed.
struct LanguageBook;

class OutputDialogRun
{
public:
    explicit OutputDialogRun(const QString &projectFile);
    // Writes book into folder and runs the kind in its language; null
    // when the book could not be written.
    static std::unique_ptr<OutputDialogRun> ofBook(const LanguageBook &book, const QString &folder, int kind);

    // The user's files (settings, last.vop, FOP's fonts) in a home of the
    // test's own, and the build's program folder.
    static void useHome(const QString &home);
    // The program folder the runs read; "" the build's.
    static void useProgramFolder(const QString &folder = {});
    // The next dialog's properties: the defaults, changed by change.
    static bool setProperties(const std::function<void(OutputSettings &)> &change);
    // The defaults, with this cover on the kind's tab.
    static bool setCover(int kind, const QString &cover);

    bool loaded() const { return m_loaded; }
    frmOutput &form() { return *m_form; }
    cProject &project() { return m_project; }
    // The project folder, ending in "/".
    QString folder() const { return m_project.GetProjectFolder(); }

    // Picks the language by its name and the kind by its option button,
    // sets "Keep DocBook XML file" and presses OK; returns when the run has ended.
    void run(const QString &languageName, int kind, bool keepDocBook = false);
    // While the next run goes on, does action once the log holds a line
    // beginning with line (the step's tool is then running).
    void whenLogged(const QString &line, const std::function<void()> &action);
    // Presses the close box (or Escape) so.
    void closeWhenLogged(const QString &line, bool escape = false);
    // Every text the running step's label showed during the next run, in order.
    void watchRunningLabel();
    QStringList runningLabelTexts() const { return m_runningTexts; }

    QStringList languages() const;
    QStringList log() const;
    bool logIsRed() const;
    bool logShown() const;
    bool closeEnabled() const;
    bool showResultEnabled() const;

    template <class Widget>
    Widget *control(const char *name) const
    {
        return m_form->findChild<Widget *>(QString::fromLatin1(name));
    }

private:
    QWidget m_mainWindow;
    cProject m_project;
    std::unique_ptr<frmOutput> m_form;
    QTimer m_watch;
    QTimer m_labelWatch;
    QStringList m_runningTexts;
    bool m_loaded = false;
};
