/*
 * Builds a project's help without a user and installs it into the program folder. The project is
 * copied into a work folder, loaded and verified in every language, then output twice. The first
 * output is compiled help placed under the help name of both programs; the second is framed HTML
 * pages copied under the installed help, together with a table from context number to page. Each
 * step reports a failure through fail, which writes the language and reason to standard error, and
 * run stops at the first step that fails, turning any thrown exception into such a message too.
 */
#include "HelpBuild/HelpBuild.h"

#include "output/OutputRun.h"
#include "output/frmOutputProperties.h"
#include "platform/error/VellumorError.h"
#include "platform/help/InstalledHelp.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramProfile.h"
#include "services/ContextTopics.h"
#include "services/ProjectVerification.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Every file below from, at the same place below to.
bool copyTree(const QString &from, const QString &to)
{
    // Only files are listed, hidden ones included, from every subfolder, and folders are made as
    // their files need them, so an empty folder is not copied.
    QDirIterator entries(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        // Example: with from /a, the source /a/x/y.png lands at to/x/y.png.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// The owner may write and everyone may read; Passable adds the search bits a folder needs before
// it can be entered.
constexpr QFile::Permissions Readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions Passable = Readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// What goes into the program folder is read by every user, whatever the
// umask of the build and the modes of the copy it was built from.
bool readableByAll(const QString &path)
{
    const QFileInfo entry(path);
    // A link's mode is its target's, which is no file of the help.
    return entry.isSymLink() || QFile::setPermissions(path, entry.isDir() ? Passable : Readable);
}

// The folder and everything below it.
bool treeReadableByAll(const QString &folder)
{
    bool all = readableByAll(folder);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The call comes before &&, so every entry is still tried after one fails, while all stays
    // false.
    while (entries.hasNext())
        all = readableByAll(entries.next()) && all;
    return all;
}

bool replaceFile(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite an existing file, so the old one is removed first; a removal
    // that fails shows up as a failed copy.
    QFile::remove(to);
    return QFile::copy(from, to) && readableByAll(to);
}

// The page of the framed copy that holds the element of that identifier.
QString pageOf(const QString &folder, const QString &id)
{
    // Matches id="X" or name="X", with the identifier escaped so that its characters count
    // literally.
    const QRegularExpression target(QStringLiteral("(id|name)=\"%1\"").arg(QRegularExpression::escape(id)));
    QDirIterator pages(folder, {QStringLiteral("*.html")}, QDir::Files);
    QStringList names;
    while (pages.hasNext())
        names.append(QFileInfo(pages.next()).fileName());
    // Sorting makes the choice repeatable: when several pages hold the identifier, the first by
    // name wins, giving for example page.html#T1.
    names.sort();
    for (const QString &name : names) {
        QFile page(QDir(folder).filePath(name));
        if (page.open(QIODevice::ReadOnly) && QString::fromUtf8(page.readAll()).contains(target))
            return name + QLatin1Char('#') + id;
    }
    return {};
}

} // namespace

// The paths are made absolute once, so the later steps do not depend on the current folder.
HelpBuild::HelpBuild(const QString &projectFile, const QString &language, const QString &workFolder)
    : m_projectFile(QFileInfo(projectFile).absoluteFilePath())
    , m_language(language)
    , m_programFolder(ProgramFolder::path())
    , m_workFolder(QDir(workFolder).absolutePath())
{
}

bool HelpBuild::run()
{
    if (!copyProject())
        return fail(QStringLiteral("the help project could not be copied to ") + m_workFolder);
    cProject project(ProgramProfile::author());
    if (!project.Load(m_copy))
        return fail(QStringLiteral("the help project does not load"));
    // The shared current language is the project's main one for all later steps, whatever language
    // this build outputs.
    mCommon::CurrentLanguage = project.GetMainLangAbbrev();
    try {
        // The compiled help is placed before the framed run starts, and && skips every step after
        // a failure.
        return verify(project) && build(project, QStringLiteral("htmlhelp")) && placeCompiled(project)
            && build(project, QStringLiteral("htmlchunk")) && placeFrames(project);
    } catch (const std::exception &error) {
        return fail(VellumorError::describe(error));
    }
}

bool HelpBuild::copyProject()
{
    const QString project = QFileInfo(m_projectFile).completeBaseName();
    const QString source = QFileInfo(m_projectFile).absolutePath();
    // The work folder is cleared first so that files of an earlier run are not carried into the
    // copy.
    QDir(m_workFolder).removeRecursively();
    m_copy = QDir(m_workFolder).filePath(QFileInfo(m_projectFile).fileName());
    // The copy is the project file plus the folder named after its base name beside it: for
    // /p/guide.x that folder is /p/guide.
    return QDir().mkpath(m_workFolder) && QFile::copy(m_projectFile, m_copy)
        && QFile::setPermissions(m_copy, Readable)
        && copyTree(QDir(source).filePath(project), QDir(m_workFolder).filePath(project));
}

// Every language of the help, so no build goes out with an unfinished topic
// or a missing image in any of them.
bool HelpBuild::verify(const cProject &project)
{
    const QStringList languages = project.languageList();
    // There is one result per language, in the order of languages, which the index loop relies on.
    const std::optional<QList<ProjectVerification>> verified = ProjectVerification::verify(project, languages);
    if (!verified)
        return fail(QStringLiteral("the help's book could not be read"));
    bool clean = true;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const QString &language = languages.at(i);
        const ProjectVerification &found = verified->at(i);
        if (!found.hasFindings())
            continue;
        clean = false;
        QTextStream err(stderr);
        err << "help project, language " << language << ": " << found.unfinishedTopics << " unfinished topics, "
            << found.topicsWithoutBlock << " topics without a block"
            << Qt::endl;
        // The missing images come as one CRLF-separated string, and empty pieces are skipped.
        for (const QString &image : found.missingImages.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            err << "  missing image " << image << Qt::endl;
        for (const QString &image : found.redundantImages)
            err << "  redundant image " << image << Qt::endl;
        if (!found.imageFolderRead)
            err << "  the image folder could not be read" << Qt::endl;
    }
    // Every language with findings is reported before the single failure is returned.
    return clean || fail(QStringLiteral("the help project does not verify cleanly"));
}

bool HelpBuild::build(cProject &project, const QString &kind)
{
    frmOutputProperties properties(ProgramProfile::author(), nullptr);
    OutputRun run(ProgramProfile::author(), project, properties,
                  [this](const QString &message, bool red, bool) {
                      // Red messages are marked with "! "; the log is printed only when the run
                      // makes nothing.
                      m_log.append(red ? QStringLiteral("! ") + message : message);
                  });
    run.Create(kind, m_language, false);
    // An empty result path is the only sign of failure read here.
    if (!run.resultPath().isEmpty())
        return true;
    QTextStream err(stderr);
    for (const QString &line : m_log)
        err << line << Qt::endl;
    return fail(QStringLiteral("the output run \"%1\" made nothing").arg(kind));
}


bool HelpBuild::placeCompiled(const cProject &project)
{
    const QString book = QFileInfo(project.getBookFile()).completeBaseName();
    // Example: book file guide.xml in language de gives output/guide_de.chm under the project
    // folder.
    const QString built = project.GetProjectFolder() + QStringLiteral("output/") + book + QLatin1Char('_') + m_language
        + QStringLiteral(".chm");
    // The main language keeps the plain help name, and any other adds _language before .chm; the
    // same built file is then placed under each program's name.
    const QString suffix = m_language == InstalledHelp::MainLanguage ? QString() : QLatin1Char('_') + m_language;
    for (const ProgramProfile *program : {&ProgramProfile::author(), &ProgramProfile::translator()}) {
        const QString name = QFileInfo(program->helpFile).completeBaseName() + suffix + QStringLiteral(".chm");
        if (!replaceFile(built, QDir(m_programFolder).filePath(name)))
            return fail(QStringLiteral("the compiled help could not be placed as ") + name);
    }
    return true;
}

bool HelpBuild::placeFrames(const cProject &project)
{
    const QString built = project.GetProjectFolder() + QStringLiteral("output/html_frames_") + m_language;
    const QString target = InstalledHelp(ProgramProfile::author().helpPath()).framesFolder(m_language);
    // The old framed copy is removed so that no page of an earlier install remains.
    QDir(target).removeRecursively();
    if (!copyTree(built, target))
        return fail(QStringLiteral("the framed help could not be copied to ") + target);
    const std::optional<ContextTopics::Topics> topics = ContextTopics::read(project.getBookFile());
    if (!topics)
        return fail(QStringLiteral("the help's context records could not be read"));
    InstalledHelp::ContextPages pages;
    // Each context number maps to the page and anchor of its identifier, and an identifier found
    // on no page fails the whole placement.
    for (auto topic = topics->cbegin(); topic != topics->cend(); ++topic) {
        const QString page = pageOf(target, topic.value());
        if (page.isEmpty())
            return fail(QStringLiteral("no page of the framed help shows %1 (context number %2)")
                            .arg(topic.value())
                            .arg(topic.key()));
        pages.insert(topic.key(), page);
    }
    if (!InstalledHelp::writeContextPages(target, pages))
        return fail(QStringLiteral("the context pages could not be written in ") + target);
    // The folder above the target is made passable too, since the pages are unreachable without
    // it.
    return (treeReadableByAll(target) && readableByAll(QFileInfo(target).absolutePath()))
        || fail(QStringLiteral("the framed help could not be made readable by every user in ") + target);
}

bool HelpBuild::fail(const QString &reason)
{
    // Example line: help de: the framed help could not be copied to /path.
    QTextStream(stderr) << "help " << m_language << ": " << reason << Qt::endl;
    return false;
}
