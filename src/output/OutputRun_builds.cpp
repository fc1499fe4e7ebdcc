// The builders of the output run: the DocBook step, then HTML Help, PDF,
// one HTML page or framed HTML pages. Each step is judged by its tool's exit
// status and error lines and by the file the tool must produce; a cancelled
// tool counts as failed whatever it left.
#include "output/OutputRun.h"

#include "output/DocBookPictures.h"
#include "output/FontCoverage.h"
#include "output/FontMetrics.h"
#include "output/FopHeap.h"
#include "output/FopOverflows.h"
#include "output/HelpLocale.h"
#include "output/HtmlHelpSources.h"
#include "output/ImageCopier.h"
#include "output/JavaOptions.h"
#include "output/MissingGlyphs.h"
#include "output/OutputFolder.h"
#include "output/PdfTextLayer.h"
#include "output/ParameterStylesheet.h"
#include "output/frmOutputProperties.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"
#include "store/cConfigFile.h"
#include "store/ProjectLock.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace {

const QString Temp = QStringLiteral("temp");
const QString DocBookFile = QStringLiteral("temp/vellumor.xml");
const QString LayerFile = QStringLiteral("temp/vellumor_temp.xsl");
const QString Output = QStringLiteral("output");
// The PDF build's formatting-objects file, in the project folder.
const QString FoFile = QStringLiteral("vellumor.fo");

[[noreturn]] void fail(const QString &what)
{
    throw VellumorError(VellumorError::FileError, what);
}

// The files a run made are made as the project's files are.
void shareMade(const cProject &project, const QString &path)
{
    const QString projectFile = project.GetProjectFile();
    OutputFolder::shareFiles(path, projectFile, ProjectLock::writeBits(projectFile));
}

bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A link in the file's place is removed itself.
void deleteFile(const QString &path)
{
    if (present(path) && std::remove(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot delete ") + path + QStringLiteral(": ") + FileMessage::systemReason());
}

// Every jar of FOP's folder, for its class path.
QString classPath(const QString &folder)
{
    const QDir fop(folder);
    QStringList jars;
    for (const QString &jar : fop.entryList({QStringLiteral("*.jar")}, QDir::Files, QDir::Name))
        jars << fop.filePath(jar);
    return jars.join(QLatin1Char(':'));
}

// The DOCTYPE goes after the XML declaration that Saxon writes.
QByteArray withDocType(const QByteArray &docBook)
{
    static const QByteArray docType = "<!DOCTYPE book PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
                                      "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">";
    const qsizetype declarationEnd = docBook.startsWith("<?xml") ? docBook.indexOf("?>") : -1;
    if (declarationEnd < 0)
        return docType + '\n' + docBook;
    const qsizetype at = declarationEnd + 2;
    return docBook.left(at) + '\n' + docType + '\n' + docBook.mid(at);
}

} // namespace

// ---- what the builders share

QString OutputRun::projectPath(const QString &relative) const
{
    return m_project.GetProjectFolder() + relative;
}

QString OutputRun::resultName(const QString &language) const
{
    return QFileInfo(m_project.getBookFile()).completeBaseName() + QLatin1Char('_') + language;
}

// Creates a folder below the project folder, never through a link leading
// out, made as the project folder is.
void OutputRun::makeOutputFolder(const QString &relative) const
{
    const QString projectFolder = m_project.GetProjectFolder();
    QString error;
    if (!OutputFolder::makePath(projectPath(relative), projectFolder, projectFolder, &error))
        fail(error);
}

void OutputRun::removeFile(const QString &relative) const
{
    deleteFile(projectPath(relative));
}

// Only below the project's "temp" or "output", following no links.
void OutputRun::removeTree(const QString &relative) const
{
    const QString root = relative == Temp ? m_project.GetProjectFolder() : projectPath(Output);
    QString error;
    if (!OutputFolder::removeTree(projectPath(relative), root, &error))
        fail(error);
}

// In one step: an older result stays until the new one takes its place.
void OutputRun::placeResult(const QString &from, const QString &to) const
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("Cannot move ") + from + QStringLiteral(" to ") + to + QStringLiteral(": ")
             + FileMessage::systemReason());
}

// The kept copy names the DocBook 4.5 DTD, so DocBook tools open and
// validate it as it is. The run's own document has none: the tools would
// fetch the DTD from the network.
void OutputRun::keepDocBookCopy(const QString &language) const
{
    makeOutputFolder(Output);
    const QString copy = Output + QLatin1Char('/') + resultName(language) + QStringLiteral(".xml");
    removeFile(copy);
    QFile source(projectPath(DocBookFile));
    if (!source.open(QIODevice::ReadOnly))
        fail(FileMessage::cannotRead(source));
    QString error;
    if (!FileReplace::replace(projectPath(copy), withDocType(source.readAll()), &error))
        fail(error);
    shareMade(m_project, projectPath(copy));
}

// The DocBook step, the kept copy when asked for, and the build's layer in
// the scratch folder; false when the DocBook step has ended the run.
bool OutputRun::buildDocBook(const QString &language, const QString &out, const QString &cover, bool keepDocBook,
                             QString (frmOutputProperties::*layer)() const)
{
    if (!CreateDocBook(language, out, cover))
        return false;
    if (keepDocBook)
        keepDocBookCopy(language);
    QString error;
    if (!Utf16Writer::replace(projectPath(LayerFile), (m_properties.*layer)() + QStringLiteral("\r\n"), &error))
        fail(error);
    return true;
}

// Moves a tool's result into the output folder, in place of an older one.
void OutputRun::publish(const QString &from, const QString &result)
{
    makeOutputFolder(Output);
    placeResult(from, result);
    shareMade(m_project, result);
    logResult(result);
}

void OutputRun::logResult(const QString &path)
{
    AddMessage(QStringLiteral("OUTPUT: ") + path);
    m_resultPath = path;
}

// A run whose result is not whole, or whose log has a red line, says so in its last line.
void OutputRun::finishRun(Clock::time_point start)
{
    AddMessage(QString());
    AddMessage(QStringLiteral("Time: ") + ElapsedTime(start, Clock::now()));
    AddMessage(QString());
    if (m_warnings.isEmpty() && m_redLines == 0)
        AddMessage(QStringLiteral("Done."));
    else
        AddMessage(QStringLiteral("Done with warnings: ")
                   + (m_warnings.isEmpty() ? QStringLiteral("see the lines in red above") : m_warnings.join(QStringLiteral("; "))));
}

// Before the kind is built: each picture is shown, named as the kind's
// reader resolves it, or named in the log and taken out.
void OutputRun::checkPictures(const QString &language, const QString &cover, const DocBookPictures::Naming &naming)
{
    const DocBookPictures::Outcome outcome =
        DocBookPictures::check(projectPath(DocBookFile), m_project.GetProjectFolder(), language, cover, naming);
    m_largestPicture = outcome.largestDecoded;
    for (const QString &line : outcome.lines)
        AddMessage(line, true);
    if (outcome.notShown > 0)
        m_warnings << (outcome.notShown == 1 ? QStringLiteral("1 picture is not shown")
                                             : QStringLiteral("%1 pictures are not shown").arg(outcome.notShown));
}

// The pages are made: the images of the language and the cover go beside them.
void OutputRun::CopyImages(const QString &outSubfolder, const QString &language, const QString &cover)
{
    AddMessage(QString());
    AddMessage(QStringLiteral("Copying all neccessary images..."));
    AddMessage(QString());
    const QString notCopied =
        ImageCopier::CopyImages(m_project.GetProjectFolder(), projectPath(DocBookFile), outSubfolder, language, cover, m_log);
    if (!notCopied.isEmpty())
        m_warnings << notCopied;
}

// Where the image copying puts the cover, relative to the pages.
QString OutputRun::htmlCoverReference(const QString &language, const QString &cover) const
{
    return cover.isEmpty() ? QString() : QStringLiteral("img/") + language + QLatin1Char('/') + QFileInfo(cover).fileName();
}

// ---- the DocBook step

bool OutputRun::CreateDocBook(const QString &language, const QString &out, const QString &cover)
{
    const QString body = ProgramFolder::file(QStringLiteral("xsl/vellumor.xsl"));
    const QString cannot = QStringLiteral("Output can not be created!");
    if (!installed(body, cannot) || !installed(ProgramFolder::file(QStringLiteral("saxon/saxon.jar")), cannot))
        return false;
    removeTree(Temp);
    makeOutputFolder(Temp);
    QString error;
    if (!ParameterStylesheet::write(body, projectPath(LayerFile), &error))
        fail(error);
    AddMessage(QStringLiteral("SAXON: Transforming Vellumor XML to DocBook XML..."));
    // The values go in as parameters, never as stylesheet text.
    const bool ran = runSaxon(QStringList{QStringLiteral("-o"), projectPath(DocBookFile), m_project.getBookFile(),
                                          projectPath(LayerFile)}
                                  + ParameterStylesheet::arguments(language, out, cover),
                              {}, JavaOptions::ownBook());
    if (madeWhole(ran, projectPath(DocBookFile))) {
        AddMessage(QStringLiteral("SAXON: DocBook XML document was created."));
        removeFile(LayerFile);
        return true;
    }
    logFailure(QStringLiteral("SAXON: DocBook XML document was not created !!!"));
    removeTree(Temp);
    return false;
}

// ---- HTML Help

void OutputRun::DeleteHHSources(const QString &folder)
{
    for (const QString &name : HtmlHelpSources::fixedNames()) {
        const QString path = folder + name;
        // A read-only source is not forced.
        if (present(path) && FileAttributes::isReadOnly(path))
            fail(QStringLiteral("Cannot delete ") + path + QStringLiteral(": the file is read-only"));
        deleteFile(path);
    }
    const QDir sources(folder);
    for (const QString &name : sources.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (HtmlHelpSources::isChapterPage(name))
            deleteFile(sources.filePath(name));
    }
}

void OutputRun::CreateHTMLHelp(const QString &language, bool keepDocBook)
{
    cConfigFile settings;
    settings.Load(m_profile.settingsPath());
    QString compiler = settings.getHHWFile();
    // Without one in the settings (none kept where the home cannot be written) the one on the search path serves.
    if (compiler.isEmpty())
        compiler = mCommon::FindHelpCompiler();
    const QFileInfo compilerFile(compiler);
    if (!compilerFile.isAbsolute() || !compilerFile.isFile() || !compilerFile.isExecutable()) {
        AddMessage(QStringLiteral("File \"") + compiler
                       + QStringLiteral("\" doesn't exist! Specify HTML Help Workshop placement correctly! Output may not be created!"), true);
        return;
    }
    const QString folder = m_project.GetProjectFolder();
    const QString result = projectPath(Output + QLatin1Char('/') + resultName(language) + QStringLiteral(".chm"));
    const Clock::time_point start = Clock::now();
    // Sources or a help file left by a run that ended unexpectedly would pass for this run's.
    const QString chm = QStringLiteral("htmlhelp.chm");
    DeleteHHSources(folder);
    removeFile(chm);
    const QString out = m_properties.GetHHOutput();
    const QString cover = m_properties.GetCoverImage(QStringLiteral("HH"));
    if (!buildDocBook(language, out, cover, keepDocBook, &frmOutputProperties::GetHHStylesheet))
        return;
    checkPictures(language, cover, {DocBookPictures::Reader::CompiledHelp, QStringLiteral("temp/pictures"), 0});
    AddMessage(QStringLiteral("SAXON: Transforming DocBook XML to HTML Help source files..."));
    const bool sources =
        madeWhole(runLayer(QStringList{projectPath(DocBookFile), projectPath(LayerFile)} + HtmlHelpSources::saxonParameters(),
                           folder),
                  projectPath(QStringLiteral("htmlhelp.hhp")));
    QStringList changed;
    const QString unwritable = sources ? HtmlHelpSources::writeInCodePage(folder, HelpLocale::of(language), &changed) : QString();
    // What the code page holds only in another form is said, not changed silently.
    for (const QString &line : std::as_const(changed))
        AddMessage(line);
    if (sources && unwritable.isEmpty()) {
        AddMessage(QStringLiteral("SAXON: HTML Help source files were created."));
        AddMessage(QString());
        AddMessage(QStringLiteral("HH WORKSHOP: Compiling HTML Help from source files..."));
        if (madeWhole(runTool(QStringLiteral("HH WORKSHOP"), compiler, {QStringLiteral("htmlhelp.hhp")}, folder),
                      projectPath(chm))) {
            AddMessage(QStringLiteral("HH WORKSHOP: HTML Help was created."));
            AddMessage(QString());
            publish(projectPath(chm), result);
            DeleteHHSources(folder);
            removeTree(Temp);
            finishRun(start);
            return;
        }
        logFailure(QStringLiteral("HH WORKSHOP: HTML Help was not created!!!"));
    } else if (!unwritable.isEmpty()) {
        // Saxon did its part: its lines would say nothing of the character.
        AddMessage(unwritable, true);
    } else {
        logFailure(QStringLiteral("SAXON: HTML Help source files were not created!!!"));
    }
    DeleteHHSources(folder);
    removeFile(chm);
    removeTree(Temp);
}

// ---- PDF

void OutputRun::CreatePDF(const QString &language, bool keepDocBook)
{
    const QString fop = ProgramFolder::file(QStringLiteral("fop"));
    if (!installed(fop + QStringLiteral("/fop.jar"), QStringLiteral("Output may not be created!")))
        return;
    const QString configuration = FontMetrics::ConfigurationFile();
    const bool firstRun = !QFileInfo::exists(configuration);
    // One an earlier set-up made lacks fallbacks: it is made again, without the first run's notice.
    if (firstRun || !FontMetrics::isCurrent(configuration)) {
        if (firstRun)
            dialogs().msgBox(QStringLiteral("When you are creating a PDF output for the first time, font metrics files have "
                                            "to be created in order to use correct character encoding."),
                             Dialogs::OKOnly | Dialogs::Exclamation);
        AddMessage(QStringLiteral("Creating font metrics files. It may take a while, please be patient."));
        FontMetrics::CreateFontMetrics(m_log, configuration);
        AddMessage(QString());
    }
    const QString result = projectPath(Output + QLatin1Char('/') + resultName(language) + QStringLiteral(".pdf"));
    const Clock::time_point start = Clock::now();
    const QString out = m_properties.GetPDFOutput();
    const QString cover = m_properties.GetCoverImage(QStringLiteral("PDF"));
    if (!buildDocBook(language, out, cover, keepDocBook, &frmOutputProperties::GetPDFStylesheet))
        return;
    checkPictures(language, cover, {DocBookPictures::Reader::Formatter, {}, m_properties.GetPDFPictureHeight()});
    // Files left by a run that ended unexpectedly would pass for this run's.
    const QString &fo = FoFile;
    const QString pdf = QStringLiteral("vellumor.pdf");
    removeFile(fo);
    removeFile(pdf);
    AddMessage(QStringLiteral("SAXON: Transforming DocBook XML to Formatting Objects..."));
    const bool formatted = runLayer({QStringLiteral("-o"), projectPath(fo), projectPath(DocBookFile), projectPath(LayerFile)});
    // The DocBook document stays until FOP has said which characters it could not show and what it cut off.
    if (!toolMade(formatted, fo, QStringLiteral("SAXON: Formatting Objects file was not created!!!"))) {
        removeTree(Temp);
        return;
    }
    AddMessage(QStringLiteral("SAXON: Formatting Objects file was created."));
    AddMessage(QString());
    AddMessage(QStringLiteral("FOP: Rendering Formatting Objects to PDF..."));
    const qint64 heap = fopHeap();
    const bool rendered = runJava(QStringLiteral("FOP"),
                                  {QStringLiteral("-Xmx%1m").arg(heap), QStringLiteral("-Djava.awt.headless=true"),
                                   QStringLiteral("-cp"), classPath(fop), QStringLiteral("org.apache.fop.cli.Main"),
                                   QStringLiteral("-c"), configuration, QStringLiteral("-fo"), projectPath(fo),
                                   QStringLiteral("-pdf"), projectPath(pdf)});
    if (!rendered && FopHeap::ranOut(m_toolOutput))
        m_toolErrors << heapAdvice(heap);
    const QStringList unshown = rendered ? unshownCharacters(configuration) : QStringList();
    const QStringList cut = rendered ? FopOverflows::describe(projectPath(DocBookFile), projectPath(fo),
                                                              FopOverflows::read(m_toolOutput))
                                     : QStringList();
    removeFile(fo);
    if (!toolMade(rendered, pdf, QStringLiteral("FOP: PDF document was not created!!!"))) {
        removeTree(Temp);
        return;
    }
    QString error;
    if (!PdfTextLayer::mend(projectPath(pdf), &error))
        fail(error);
    logRendered(unshown, cut);
    AddMessage(QString());
    publish(projectPath(pdf), result);
    removeTree(Temp);
    finishRun(start);
}

// The heap FOP renders with: what the settings name, else what the
// formatting-objects file and the largest picture need, as far as the
// memory there is lets it.
qint64 OutputRun::fopHeap() const
{
    const QString path = m_profile.settingsPath();
    cConfigFile settings;
    if (QFileInfo::exists(path) && settings.Load(path) && settings.fopHeap() > 0)
        return settings.fopHeap();
    return FopHeap::megabytes(QFileInfo(projectPath(FoFile)).size(), m_largestPicture, FopHeap::availableBytes());
}

// What FOP had, and what to set for more.
QString OutputRun::heapAdvice(qint64 heap) const
{
    const qint64 megabyte = 1024 * 1024;
    const qint64 available = FopHeap::availableBytes();
    return QStringLiteral("FOP ran out of memory: %1 MB were not enough for a formatting-objects file of %2 MB%3%4. Close "
                          "other programs, or set the memory FOP may take in \"%5\", in megabytes, for example "
                          "<fopheap>%6</fopheap>.")
        .arg(heap)
        .arg(QFileInfo(projectPath(FoFile)).size() / megabyte)
        .arg(m_largestPicture < megabyte ? QString()
                                         : QStringLiteral(" and a picture of %1 MB decoded").arg(m_largestPicture / megabyte))
        .arg(available < 0 ? QString() : QStringLiteral(" (%1 MB of memory are available)").arg(available / megabyte))
        .arg(m_profile.settingsPath())
        .arg(heap * 2);
}

// FOP prints "#" for a character no configured font has: each the text or
// FOP names, once.
QStringList OutputRun::unshownCharacters(const QString &configuration) const
{
    return MissingGlyphs::describe(projectPath(DocBookFile), projectPath(FoFile),
                                   FontCoverage::ofConfiguration(configuration), MissingGlyphs::reported(m_toolOutput));
}

// The run names each character FOP could not show, and each topic whose
// content it cut off, and ends with warnings.
void OutputRun::logRendered(const QStringList &unshown, const QStringList &cut)
{
    if (unshown.isEmpty() && cut.isEmpty()) {
        AddMessage(QStringLiteral("FOP: PDF document was created."));
        return;
    }
    AddMessage(QStringLiteral("FOP: PDF document was created with warnings!"), true);
    for (const QString &line : unshown + cut)
        AddMessage(QStringLiteral("    ") + line, true);
    if (!unshown.isEmpty())
        m_warnings << (unshown.size() == 1 ? QStringLiteral("1 character is in no configured font and shows as \"#\"")
                                           : QStringLiteral("%1 characters are in no configured font and show as \"#\"")
                                                 .arg(unshown.size()));
    if (!cut.isEmpty())
        m_warnings << (cut.size() == 1 ? QStringLiteral("content does not fit the page in 1 place")
                                       : QStringLiteral("content does not fit the page in %1 places").arg(cut.size()));
}

// ---- one HTML page

void OutputRun::CreateHTML(const QString &language, bool keepDocBook)
{
    const QString html = QStringLiteral("output/html");
    const QString result = projectPath(html + QLatin1Char('/') + resultName(language) + QStringLiteral(".html"));
    makeOutputFolder(html);
    removeFile(html + QLatin1Char('/') + resultName(language) + QStringLiteral(".html"));
    const Clock::time_point start = Clock::now();
    const QString cover = m_properties.GetCoverImage(QStringLiteral("HTML"));
    if (!buildDocBook(language, m_properties.GetHTMLOutput(), htmlCoverReference(language, cover), keepDocBook,
                      &frmOutputProperties::GetHTMLStylesheet))
        return;
    checkPictures(language, cover, {DocBookPictures::Reader::Pages, {}, 0});
    AddMessage(QStringLiteral("SAXON: Transforming DocBook XML to HTML file..."));
    const QString page = QStringLiteral("temp/vellumor.fo");
    if (!madeWhole(runLayer({QStringLiteral("-o"), projectPath(page), projectPath(DocBookFile), projectPath(LayerFile)}),
                   projectPath(page))) {
        logFailure(QStringLiteral("SAXON: HTML file was not created!!!"));
        removeTree(Temp);
        return;
    }
    placeResult(projectPath(page), result);
    AddMessage(QStringLiteral("SAXON: HTML file was created."));
    CopyImages(html, language, cover);
    shareMade(m_project, result);
    shareMade(m_project, projectPath(html + QStringLiteral("/img/") + language));
    logResult(result);
    removeTree(Temp);
    finishRun(start);
}

// ---- framed HTML pages

void OutputRun::CreateHTMLFrames(const QString &language, bool keepDocBook)
{
    const Clock::time_point start = Clock::now();
    const QString cover = m_properties.GetCoverImage(QStringLiteral("HTMLFrames"));
    if (!buildDocBook(language, m_properties.GetHTMLFramesOutput(), htmlCoverReference(language, cover), keepDocBook,
                      &frmOutputProperties::GetHTMLFramesStylesheet))
        return;
    checkPictures(language, cover, {DocBookPictures::Reader::Pages, {}, 0});
    const QString frames = QStringLiteral("output/html_frames_") + language;
    makeOutputFolder(Output);
    removeTree(frames);
    makeOutputFolder(frames);
    AddMessage(QStringLiteral("SAXON: Transforming DocBook XML to HTML files..."));
    const QString index = projectPath(frames + QStringLiteral("/index.html"));
    if (madeWhole(runLayer({projectPath(DocBookFile), projectPath(LayerFile)}, projectPath(frames)), index)) {
        AddMessage(QStringLiteral("SAXON: HTML files were created."));
        CopyImages(frames, language, cover);
        makeOutputFolder(frames + QStringLiteral("/img"));
        for (const char *icon : {"chapter_c.gif", "chapter_e.gif", "topic.gif"}) {
            const QString name = QStringLiteral("/xsl/docbook/webhelp/") + QLatin1String(icon);
            const QString source = ProgramFolder::path() + name;
            if (!QFileInfo(source).isFile()) {
                AddMessage(QStringLiteral("Image \"") + source + QStringLiteral("\" is missing! Incorrect installation."), true);
                continue;
            }
            QString error;
            if (!OutputFolder::copyFile(source, projectPath(frames + QStringLiteral("/img/") + QLatin1String(icon)), &error))
                fail(error);
        }
        shareMade(m_project, projectPath(frames));
        logResult(index);
        removeTree(Temp);
        finishRun(start);
        return;
    }
    logFailure(QStringLiteral("SAXON: HTML files were not created!!!"));
    removeTree(frames);
    removeTree(Temp);
}
