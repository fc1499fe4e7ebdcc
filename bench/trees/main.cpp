// The readers of the whole book on the generated book (20 chapters, 2,000
// topics, 5 languages), chapters expanded, against the plain Xerces SAX2
// reader reading the same book in the same run: Author's and Translator's
// book trees, the link dialog's tree and the verifier.
#include "common/Turns.h"
#include "common/BookGenerator.h"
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

constexpr int Rounds = 7;

int nodes(const TreeNode *node)
{
    int count = 1;
    for (int i = 0; i < node->Children(); ++i)
        count += nodes(node->Child(i));
    return count;
}

// One tree as the main window builds it, in language (empty: the current
// language); answers the node count.
int build(const QString &bookFile, const ProgramProfile &program, bool link, const QString &language = {})
{
    TreeView tree;
    cTreeView filler(program);
    filler.SetTree(&tree, link ? BookTreePictures::linkTree() : BookTreePictures::mainTree());
    filler.ClearTree();
    cSAXTreeBuilder book;
    cSAXLinkTreeBuild links;
    cSAXTreeBuilder &builder = link ? links : book;
    builder.SetTreeView(&filler);
    if (!language.isEmpty())
        builder.Language(language);
    if (!BookElements::readWholeBook(bookFile, builder))
        qFatal("tree build failed");
    return tree.topLevelItemCount() ? nodes(tree.topLevelNodes().first()) : 0;
}

void verify(const BookGenerator::Book &book)
{
    cSAXOutputVerifier verifier;
    verifier.Language(book.languages.first());
    verifier.ProjectFolder(book.projectFolder);
    if (!BookElements::readWholeBook(book.bookFile, verifier))
        qFatal("verification failed");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const BookGenerator::Book book = BookGenerator::generate(dir.path());
    mCommon::CurrentLanguage = book.languages.first();
    const QString target = book.languages.last();
    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);
    out << QStringLiteral("nodes: book tree %1, Translator's tree %2, link tree %3\n")
               .arg(build(book.bookFile, ProgramProfile::author(), false))
               .arg(build(book.bookFile, ProgramProfile::translator(), false, target))
               .arg(build(book.bookFile, ProgramProfile::author(), true));

    const QList<Figures> figures = measure(Rounds, {
        [&] { XercesBaseline::parse(book.bookFile); },
        [&] { build(book.bookFile, ProgramProfile::author(), false); },
        [&] { build(book.bookFile, ProgramProfile::translator(), false, target); },
        [&] { build(book.bookFile, ProgramProfile::author(), true); },
        [&] { verify(book); },
    });

    out << QStringLiteral("%1 rounds, the steps taking turns\n").arg(Rounds);
    out << line(QStringLiteral("plain Xerces SAX2, whole book:"), figures[0]) << '\n';
    out << line(QStringLiteral("book tree (Author):"), figures[1], figures[0], 1.5) << '\n';
    out << line(QStringLiteral("book tree (Translator):"), figures[2], figures[0], 1.5) << '\n';
    out << line(QStringLiteral("link tree:"), figures[3], figures[0], 1.3) << '\n';
    out << line(QStringLiteral("verifier:"), figures[4], figures[0], 1.5) << '\n';
    return 0;
}
