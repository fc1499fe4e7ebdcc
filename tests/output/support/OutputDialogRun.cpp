/*
 * Drives the real output dialog through its child controls, found by object name. The constructor
 * loads the project and creates and shows frmOutput with a plain widget as its window. The static
 * helpers set environment variables and write the last properties file, so they take effect only
 * for dialogs and runs that read them afterwards. Two timers poll during a run: one acts on a log
 * line, the other records the running label.
 */
#include "support/OutputDialogRun.h"

#include "output/OutputPropertiesFile.h"
#include "output/OutputSettings.h"
#include "output/frmOutputProperties.h"
#include "platform/sys/ProgramProfile.h"
#include "support/LanguageBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

OutputDialogRun::OutputDialogRun(const QString &projectFile)
{
    m_mainWindow.resize(1000, 800);
    // The form is built even when loading failed; tests check loaded().
    m_loaded = m_project.Load(projectFile);
    m_form = std::make_unique<frmOutput>(ProgramProfile::author(), &m_mainWindow, &m_mainWindow);
    m_form->SetProject(m_project);
    m_form->show();
    // Only the interval is set here; whenLogged starts the timer.
    m_watch.setInterval(10);
}

std::unique_ptr<OutputDialogRun> OutputDialogRun::ofBook(const LanguageBook &book, const QString &folder, int kind)
{
    const QString projectFile = book.write(folder);
    if (projectFile.isEmpty())
        return nullptr;
    auto run = std::make_unique<OutputDialogRun>(projectFile);
    run->run(book.languageName, kind);
    return run;
}

void OutputDialogRun::useHome(const QString &home)
{
    qputenv("HOME", QFile::encodeName(home));
    // Test mode sends QStandardPaths locations to test folders; the program folder is reset to the
    // build's as well.
    QStandardPaths::setTestModeEnabled(true);
    useProgramFolder();
}

void OutputDialogRun::useProgramFolder(const QString &folder)
{
    // An empty folder means the build-time program folder macro.
    qputenv("VELLUMOR_PROGRAM_DIR", QFile::encodeName(folder.isEmpty() ? QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR) : folder));
}

bool OutputDialogRun::setCover(int kind, const QString &cover)
{
    // Goes through setProperties, so every value but the cover keeps its default.
    return setProperties([&](OutputSettings &properties) { properties.setText(OutputControls::Control::txtCoverImage, kind, cover); });
}

bool OutputDialogRun::setProperties(const std::function<void(OutputSettings &)> &change)
{
    OutputSettings properties;
    properties.SetAllDefaults();
    change(properties);
    const QString last = frmOutputProperties::lastPropertiesPath();
    // Creates the folder of the last-properties path first; false when either the folder or the
    // save fails.
    return QDir().mkpath(QFileInfo(last).path()) && OutputPropertiesFile::SaveProperties(properties, last, nullptr);
}

void OutputDialogRun::run(const QString &languageName, int kind, bool keepDocBook)
{
    auto *languages = control<QComboBox>("cmbLanguages");
    languages->setCurrentIndex(languages->findText(languageName));
    // Index by kind: 0 HTML Help, 1 PDF, 2 HTML, 3 chunked HTML.
    const char *options[] = {"optHTMLHelp", "optPDF", "optHTML", "optHTMLChunk"};
    control<QRadioButton>(options[kind])->setChecked(true);
    control<QCheckBox>("chkDocBook")->setChecked(keepDocBook);
    control<QPushButton>("cmdOK")->click();
    // Stopping both timers after the click keeps a watch armed for this run from firing during the
    // next.
    m_watch.stop();
    m_labelWatch.stop();
}

void OutputDialogRun::whenLogged(const QString &line, const std::function<void()> &action)
{
    // Dropping earlier connections leaves just one armed action.
    m_watch.disconnect();
    QObject::connect(&m_watch, &QTimer::timeout, [this, line, action] {
        const QStringList lines = log();
        // A prefix match on any line fires the action once, after which the timer stops.
        if (std::none_of(lines.begin(), lines.end(), [&](const QString &shown) { return shown.startsWith(line); }))
            return;
        m_watch.stop();
        action();
    });
    m_watch.start();
}

void OutputDialogRun::closeWhenLogged(const QString &line, bool escape)
{
    whenLogged(line, [this, escape] {
        if (escape)
            QTest::keyClick(m_form.get(), Qt::Key_Escape);
        else
            m_form->close();
    });
}

void OutputDialogRun::watchRunningLabel()
{
    m_runningTexts.clear();
    m_labelWatch.setInterval(20);
    m_labelWatch.disconnect();
    QObject::connect(&m_labelWatch, &QTimer::timeout, [this] {
        const QString text = control<QLabel>("lblRunning")->text();
        // Only changes are recorded, so a text that stays across several ticks appears once.
        if (m_runningTexts.isEmpty() || m_runningTexts.last() != text)
            m_runningTexts << text;
    });
    m_labelWatch.start();
}

QStringList OutputDialogRun::languages() const
{
    QStringList names;
    const auto *box = control<QComboBox>("cmbLanguages");
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

QStringList OutputDialogRun::log() const
{
    return control<QPlainTextEdit>("txtOut")->toPlainText().split(QLatin1Char('\n'));
}

bool OutputDialogRun::logIsRed() const
{
    // Red means the text palette colour is exactly (255, 0, 0).
    return control<QPlainTextEdit>("txtOut")->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

bool OutputDialogRun::logShown() const
{
    return control<QPlainTextEdit>("txtOut")->isVisible();
}

bool OutputDialogRun::closeEnabled() const
{
    return control<QPushButton>("cmdClose")->isEnabled();
}

bool OutputDialogRun::showResultEnabled() const
{
    return control<QPushButton>("cmdShowResult")->isEnabled();
}
