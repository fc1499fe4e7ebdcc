// Importing one language over every topic of the generated 2,000-topic
// book from a copy of it, as Import Language does it with every unit
// checked (a few passes per chapter file: the translated book read once,
// the open chapter files cut and rewritten once each), against the plain
// Xerces SAX2 reader reading the same files (the translated book with its
// chapters, and every chapter file of the open book) in the same run; one
// rewrite pass of every chapter file through the topic filter is shown
// beside them. Main-thread CPU time: the disk's waits for the syncs are
// left out.
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/TopicFilterPass.h"
#include "common/Turns.h"
#include "common/XercesBaseline.h"
#include "platform/ui/TreeView.h"
#include "services/cSAXLanguageImporter.h"
#include "store/StagedRewrite.h"
#include "store/BookElements.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int Rounds = 5;
// A few rewrite passes' worth: four, each held to 1.5x a plain parse
// (bench_filters).
constexpr double Target = 6;

void fail(const QString &what)
{
    qFatal("%s", qPrintable(what));
}

void buildTree(TreeView &tree, const QString &bookFile, bool checked)
{
    tree.setCheckBoxes(checked);
    cTreeView filler;
    filler.SetTree(&tree, {});
    cSAXTreeBuilder builder;
    builder.SetTreeView(&filler);
    if (!BookElements::readWholeBook(bookFile, builder))
        fail(QStringLiteral("tree of ") + bookFile);
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        static_cast<TreeNode *>(*it)->setChecked(checked);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir openFolder;
    QTemporaryDir copyFolder;
    const BookGenerator::Book book = BookGenerator::generate(openFolder.path());
    const BookGenerator::Book translated = BookGenerator::generate(copyFolder.path());
    mCommon::CurrentLanguage = book.languages.first();
    const QString language = book.languages.at(1);

    cProject project;
    if (!project.Load(book.projectFile))
        fail(QStringLiteral("project"));
    TreeView oldTree;
    TreeView newTree;
    buildTree(oldTree, book.bookFile, false);
    buildTree(newTree, translated.bookFile, true);

    const TopicFilterPass onePass(book);

    int units = 0;
    const auto import = [&] {
        StagedRewrite change(book.projectFile, QStringLiteral("Import"));
        project.JoinChange(change);
        cSAXLanguageImporter importer;
        importer.Change(change);
        importer.Language(language);
        importer.OldTree(oldTree);
        importer.NewTree(newTree);
        importer.OldProject(project);
        units = 0;
        importer.Progress([&] { ++units; });
        if (!importer.Prepare(translated.bookFile))
            fail(QStringLiteral("import"));
        importer.Commit();
    };
    Caches::warm(book.files() + translated.files());
    const auto plain = [&] {
        XercesBaseline::parse(translated.bookFile);
        XercesBaseline::parseEach(book.chapterFiles);
    };
    const QList<Turns::Figures> figures = Turns::measureCpu(Rounds, {plain, import, [&] { onePass.run(); }});

    out << QStringLiteral("book: %1 chapter files, %2 topics, %3 languages, %4 MB; %5 units imported\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(book.chapterBytes / 1e6, 0, 'f', 1)
               .arg(units);
    out << Turns::line(QStringLiteral("plain Xerces SAX2, the same files:"), figures[0]) << '\n';
    out << Turns::line(QStringLiteral("import of one language (every unit):"), figures[1], figures[0], Target) << '\n';
    out << Turns::line(QStringLiteral("one topic-filter pass per chapter file:"), figures[2], figures[0]) << '\n';
    out << QStringLiteral("%1 rounds, the steps taking turns, main-thread CPU time\n").arg(Rounds);
    out << Caches::warmLine() << '\n';
    return 0;
}
