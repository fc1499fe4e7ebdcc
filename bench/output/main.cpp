// Each output kind through the output dialog on generated books of 200,
// 1,000 and 2,000 topics (or the numbers on the command line), against the
// plain library doing the same work: Saxon running the installed DocBook
// stylesheets on the same DocBook document, without our layers. Both in the
// CPU time of the child processes (Saxon, FOP, the help compiler), the run's
// own CPU time beside it; and how each grows from the smallest book.
#include "common/BookGenerator.h"
#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"
#include "support/DocBookRun.h"
#include "support/OutputDialogRun.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>

namespace {

struct Cpu
{
    double children = 0; // s
    double own = 0;      // s
};

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

Cpu cpuNow()
{
    rusage children{};
    rusage own{};
    getrusage(RUSAGE_CHILDREN, &children);
    getrusage(RUSAGE_SELF, &own);
    return {seconds(children.ru_utime) + seconds(children.ru_stime), seconds(own.ru_utime) + seconds(own.ru_stime)};
}

// The CPU time step took, by the processes it waited for and by this one.
Cpu cpuOf(const std::function<void()> &step)
{
    const Cpu before = cpuNow();
    step();
    const Cpu after = cpuNow();
    return {after.children - before.children, after.own - before.own};
}

// The installed stylesheet that does a kind's work without our layer, and
// the chunking our layers ask of it.
struct Plain
{
    QString stylesheet;
    QStringList parameters;
};

Plain plainLibrary(int kind)
{
    const QStringList chunking{QStringLiteral("chunk.section.depth=10"), QStringLiteral("chunk.first.sections=1")};
    switch (kind) {
    case OutputKind::HTMLHelp: return {QStringLiteral("htmlhelp/htmlhelp.xsl"), chunking};
    case OutputKind::PDF: return {QStringLiteral("fo/docbook.xsl"), {}};
    case OutputKind::HTML: return {QStringLiteral("html/docbook.xsl"), {}};
    default: return {QStringLiteral("html/chunk.xsl"), chunking};
    }
}

QString outputOf(int kind)
{
    return kind == OutputKind::PDF ? QStringLiteral("print") : QStringLiteral("online");
}

// The plain library on the book's DocBook document, in a folder of its own; "" or why it failed.
QString runPlain(const QString &docBook, int kind, const QString &folder)
{
    const Plain plain = plainLibrary(kind);
    QDir().mkpath(folder);
    const QString stylesheet = ProgramFolder::file(QStringLiteral("xsl/docbook/") + plain.stylesheet);
    const ExternalProcess::Result run = ExternalProcess::run(
        QStringLiteral("java"),
        QStringList{QStringLiteral("-jar"), ProgramFolder::file(QStringLiteral("saxon/saxon.jar")), QStringLiteral("-o"),
                    folder + QStringLiteral("/result"), docBook, stylesheet}
            + plain.parameters,
        folder);
    return run.started && run.exitCode == 0 ? QString() : run.errorString + run.output.right(400);
}

struct Figure
{
    Cpu run;
    double plain = 0; // s
    bool made = false;
};

// One run of the kind through the output dialog on the book; "" when it made its result.
Figure measure(const BookGenerator::Book &book, int kind, const QString &scratch)
{
    Figure figure;
    {
        // Yes to the uncompleted topics and to FOP's first font set-up.
        ScopedScriptedDialogs dialogs;
        dialogs.answer(Dialogs::Yes).answer(Dialogs::Yes);
        OutputDialogRun run(book.projectFile);
        figure.run = cpuOf([&] { run.run(QStringLiteral("English"), kind); });
        figure.made = !run.form().resultPath().isEmpty();
        if (!figure.made)
            QTextStream(stderr) << OutputKind::runKind(kind) << ": the run made nothing (project "
                                << (run.loaded() ? "loaded" : "not loaded") << ", languages "
                                << run.languages().join(QLatin1Char(',')) << "):\n"
                                << run.log().mid(run.log().size() - 6).join(QLatin1Char('\n')) << '\n';
    }
    const QString docBook = DocBookRun::transform(book.bookFile, QStringLiteral("en"), outputOf(kind), QString());
    QString failure;
    figure.plain = cpuOf([&] { failure = runPlain(docBook, kind, scratch + QStringLiteral("/plain")); }).children;
    if (!failure.isEmpty())
        QTextStream(stderr) << OutputKind::runKind(kind) << ": the plain library failed: " << failure << '\n';
    QDir(scratch + QStringLiteral("/plain")).removeRecursively();
    return figure;
}

// The pictures the generated book names, for the language made, so every kind finds them.
void drawPictures(const BookGenerator::Book &book)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    for (const QString &topic : book.topicIds)
        picture.save(book.projectFolder + QStringLiteral("img/en/picture") + topic.mid(5) + QStringLiteral(".png"));
}

QList<int> topicCounts(const QStringList &arguments)
{
    QList<int> counts;
    for (const QString &argument : arguments.mid(1))
        counts << argument.toInt();
    return counts.isEmpty() ? QList<int>{200, 1000, 2000} : counts;
}

QString number(double value, int precision = 1)
{
    return QString::number(value, 'f', precision);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QApplication application(argc, argv);
    // The user's files in a home of the run's own; the build's program folder.
    OutputDialogRun::useHome(home.path());

    const QList<int> counts = topicCounts(application.arguments());
    QTemporaryDir scratch;
    QList<QList<Figure>> figures(OutputKind::Count); // [kind][size]
    QTextStream out(stdout);
    out << "Output runs on generated books (5 languages, English made), CPU seconds; the plain library is Saxon\n"
           "running the installed DocBook stylesheets on the same DocBook document without our layers\n";
    for (const int topics : counts) {
        const BookGenerator::Book book = BookGenerator::withTopics(scratch.path(), topics);
        drawPictures(book);
        for (int kind = 0; kind < OutputKind::Count; ++kind) {
            const Figure figure = measure(book, kind, scratch.path());
            figures[kind] << figure;
            out << qSetFieldWidth(10) << Qt::left << OutputKind::runKind(kind) << qSetFieldWidth(0) << topics
                << " topics: run " << number(figure.run.children) << " s in the tools + " << number(figure.run.own)
                << " s ours" << (figure.made ? "" : " (made nothing)") << "; plain library " << number(figure.plain)
                << " s; run/plain " << number(figure.run.children / std::max(figure.plain, 0.001), 2) << Qt::endl;
        }
        QDir(QFileInfo(book.projectFile).path()).removeRecursively();
    }
    out << "Growth from " << counts.first() << " topics (the book grows " << counts.last() / double(counts.first())
        << "x at most)\n";
    for (int kind = 0; kind < OutputKind::Count; ++kind) {
        const Figure &first = figures[kind].first();
        for (qsizetype size = 1; size < counts.size(); ++size) {
            const Figure &figure = figures[kind][size];
            out << qSetFieldWidth(10) << Qt::left << OutputKind::runKind(kind) << qSetFieldWidth(0) << counts[size]
                << " topics: run " << number((figure.run.children + figure.run.own) / (first.run.children + first.run.own), 2)
                << "x, plain library " << number(figure.plain / std::max(first.plain, 0.001), 2) << "x" << Qt::endl;
        }
    }
    return 0;
}
