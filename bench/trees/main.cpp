// The readers of the whole book on the generated book (20 chapters, 5
// languages) of 500, 2,000 and 8,000 topics, chapters expanded, against the
// plain Xerces SAX2 reader reading the same book in the same run: Author's
// and Translator's book trees (each with its program's own builder), the
// link tree and the verifier. Main-thread CPU time, the steps taking turns;
// each tree is filled into a tree emptied outside the time, as the windows
// fill theirs.
#include "Author/ShownTreeBuilder.h"
#include "common/Turns.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/XercesBaseline.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/TreeView.h"
#include "store/BookElements.h"
#include "store/cSAXOutputVerifier.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXLinkTreeBuild.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

namespace {

constexpr int Rounds = 11;
constexpr double Target = 1.3;

int nodes(const TreeNode *node)
{
    int count = 1;
    for (int i = 0; i < node->Children(); ++i)
        count += nodes(node->Child(i));
    return count;
}

// One tree filled by builder as its window fills it.
void build(const QString &bookFile, const ProgramProfile &program, TreeView &tree, cSAXTreeBuilder &builder,
           const QList<QIcon> &pictures)
{
    cTreeView filler(program);
    filler.SetTree(&tree, pictures);
    filler.ClearTree();
    builder.SetTreeView(&filler);
    if (!BookElements::readWholeBook(bookFile, builder))
        qFatal("tree build failed");
}

int nodesOf(const TreeView &tree)
{
    return tree.topLevelItemCount() ? nodes(tree.topLevelNodes().first()) : 0;
}

void authorTree(const QString &bookFile, TreeView &tree)
{
    ShownTreeBuilder builder(*tree.viewport());
    build(bookFile, ProgramProfile::author(), tree, builder, BookTreePictures::mainTree());
}

void translatorTree(const QString &bookFile, const QString &language, TreeView &tree)
{
    cSAXTreeBuilder builder;
    builder.Language(language);
    builder.FallbackLanguage(mCommon::CurrentLanguage);
    build(bookFile, ProgramProfile::translator(), tree, builder, BookTreePictures::translatorTree());
}

void linkTree(const QString &bookFile, TreeView &tree)
{
    cSAXLinkTreeBuild builder;
    build(bookFile, ProgramProfile::author(), tree, builder, BookTreePictures::linkTree());
}

void verify(const BookGenerator::Book &book)
{
    cSAXOutputVerifier verifier;
    verifier.Language(book.languages.first());
    verifier.ProjectFolder(book.projectFolder);
    if (!BookElements::readWholeBook(book.bookFile, verifier))
        qFatal("verification failed");
}

void measureBook(const BookGenerator::Book &book, QTextStream &out)
{
    mCommon::CurrentLanguage = book.languages.first();
    const QString target = book.languages.last();
    Caches::warm(book.files());
    out << QStringLiteral("%1 topics: %2 chapters, %3 languages, %4 MB of chapter files\n")
               .arg(book.topicIds.size())
               .arg(book.chapterFiles.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);
    // The windows fill trees they have: each round empties its tree outside the time.
    TreeView authorView;
    TreeView translatorView;
    TreeView linkView;
    authorTree(book.bookFile, authorView);
    translatorTree(book.bookFile, target, translatorView);
    linkTree(book.bookFile, linkView);
    out << QStringLiteral("  nodes: book tree %1, Translator's tree %2, link tree %3\n")
               .arg(nodesOf(authorView))
               .arg(nodesOf(translatorView))
               .arg(nodesOf(linkView));

    const QList<Figures> figures = measureCounted(Rounds, {
        [&] { return cpu([&] { XercesBaseline::parse(book.bookFile); }); },
        cpuAfter([&] { authorView.Clear(); }, [&] { authorTree(book.bookFile, authorView); }),
        cpuAfter([&] { translatorView.Clear(); }, [&] { translatorTree(book.bookFile, target, translatorView); }),
        cpuAfter([&] { linkView.Clear(); }, [&] { linkTree(book.bookFile, linkView); }),
        [&] { return cpu([&] { verify(book); }); },
    });

    out << "  " << line(QStringLiteral("plain Xerces SAX2, whole book:"), figures[0]) << '\n';
    out << "  " << line(QStringLiteral("book tree (Author):"), figures[1], figures[0], Target) << '\n';
    out << "  " << line(QStringLiteral("book tree (Translator):"), figures[2], figures[0], Target) << '\n';
    out << "  " << line(QStringLiteral("link tree:"), figures[3], figures[0], Target) << '\n';
    out << "  " << line(QStringLiteral("verifier:"), figures[4], figures[0], Target) << '\n';
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    out << QStringLiteral("%1 rounds, the steps taking turns; target <= %2x\n").arg(Rounds).arg(Target);
    out << Caches::warmLine() << '\n';
    for (const int topics : BookGenerator::topicCounts(app.arguments()))
        measureBook(BookGenerator::withTopics(dir.path(), topics), out);
    return 0;
}
