// Builds the book tree of the generated 2,000-topic book and compares the
// time with a bare SAX parse of the same files (chapters expanded).
#include "common/BookGenerator.h"
#include "platform/ui/TreeView.h"
#include "platform/xml/SaxContentHandler.h"
#include "store/BookElements.h"
#include "store/cSAXOutputVerifier.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXLinkTreeBuild.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 7;

// The median of Runs timings, in milliseconds.
double median(const std::function<void()> &run)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

int nodes(const TreeNode *node)
{
    int count = 1;
    for (int i = 0; i < node->Children(); ++i)
        count += nodes(node->Child(i));
    return count;
}

// One tree build as the main window makes it; answers the node count.
int build(const QString &bookFile, const ProgramProfile &program, bool link)
{
    TreeView tree;
    cTreeView filler(program);
    filler.SetTree(&tree, link ? BookTreePictures::linkTree() : BookTreePictures::mainTree());
    filler.ClearTree();
    cSAXTreeBuilder book;
    cSAXLinkTreeBuild links;
    cSAXTreeBuilder &builder = link ? links : book;
    builder.SetTreeView(&filler);
    if (!BookElements::readWholeBook(bookFile, builder))
        std::fprintf(stderr, "parse failed\n");
    return tree.topLevelItemCount() ? nodes(tree.topLevelNodes().first()) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const BookGenerator::Book book = BookGenerator::generate(dir.path());
    mCommon::CurrentLanguage = book.languages.first();
    std::printf("book: %lld topics, %lld chapter files, %.1f MB of chapters, %lld languages\n",
                qlonglong(book.topicIds.size()), qlonglong(book.chapterFiles.size()), book.chapterBytes / 1e6,
                qlonglong(book.languages.size()));

    SaxContentHandler bare;
    const double sax = median([&] { BookElements::readWholeBook(book.bookFile, bare); });
    const double tree = median([&] { build(book.bookFile, ProgramProfile::author(), false); });
    const double translator = median([&] { build(book.bookFile, ProgramProfile::translator(), false); });
    const double link = median([&] { build(book.bookFile, ProgramProfile::author(), true); });
    const double verify = median([&] {
        cSAXOutputVerifier verifier;
        verifier.Language(book.languages.first());
        verifier.ProjectFolder(book.projectFolder);
        BookElements::readWholeBook(book.bookFile, verifier);
    });

    std::printf("nodes: book tree %d, link tree %d\n", build(book.bookFile, ProgramProfile::author(), false),
                build(book.bookFile, ProgramProfile::author(), true));
    std::printf("median of %d runs:\n", Runs);
    std::printf("  bare SAX parse       %8.1f ms\n", sax);
    std::printf("  book tree (Author)   %8.1f ms  %.2fx (target <= 1.5x)\n", tree, tree / sax);
    std::printf("  book tree (Translator) %6.1f ms  %.2fx\n", translator, translator / sax);
    std::printf("  link tree            %8.1f ms  %.2fx\n", link, link / sax);
    std::printf("  verifier             %8.1f ms  %.2fx\n", verify, verify / sax);
    return 0;
}
