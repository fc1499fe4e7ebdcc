/*
 * Checks how book trees are built from a book file and its chapter files: a SAX builder reads the
 * XML and feeds a cTreeView filler, which puts nodes into a TreeView. The results are compared as
 * TreeDump text, expanded paths, node keys and the dialog messages shown. Build sets up one tree
 * the way the Author, Translator or link dialog does, choosing the builder type and where the
 * language goes. project() and bookWithChapters() supply fixture copies or generated books inside
 * one temporary folder. Other tests drive the filler directly, follow a part read into a shown
 * tree, and check element-name matching and icon lists; mCommon::CurrentLanguage is global state
 * that Build sets and cleanup() clears.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "common/TreeDump.h"
#include "platform/ui/TreeFollow.h"
#include "platform/ui/TreeView.h"
#include "store/BookChapters.h"
#include "store/BookElements.h"
#include "store/StoreError.h"
#include "store/mCommon.h"
#include "store/tree/BookPartRead.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXLinkTreeBuild.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

// The nodes that are expanded, by full path.
QStringList expanded(const TreeNode *node)
{
    // Walks the tree in pre-order, a node before its children, so the list comes out in tree
    // order; the expected lists in expansion() and chapterBuiltApart() depend on that order.
    QStringList paths;
    if (node->isExpanded())
        paths << node->FullPath();
    // Recurses through Children()/Child(i), so expanded nodes at any depth are found, including
    // those under a collapsed parent.
    for (int i = 0; i < node->Children(); ++i)
        paths << expanded(node->Child(i));
    return paths;
}

// One build as the programs make it: Author's book tree in CurrentLanguage,
// Translator's in a language of its own, or the link dialog's tree.
struct Build
{
    // Author and Link put their language in the global mCommon::CurrentLanguage, while Translator
    // hands it to its own builder; only Link gets the cSAXLinkTreeBuild builder.
    enum Kind { Author, Translator, Link };

    // Declared first, so it is constructed before, and destroyed after, the filler and builder
    // that hold pointers to it.
    TreeView tree;
    // The filler gets the Translator's profile only for Translator; Author and Link both use the
    // Author's profile.
    cTreeView filler;
    // Held through the base type so either builder fits; as the last member it is destroyed first,
    // while the filler it points at still exists.
    std::unique_ptr<cSAXTreeBuilder> builder;
    // Stays false when readWholeBook throws, because the assignment in parse() never runs;
    // missingAttribute and duplicateIdentifier rely on this.
    bool parsed = false;

    // The steps run in order: attach the filler to the tree, empty it, create the builder, point
    // the builder at the filler, then set the language. The parse only comes later, in parse().
    Build(Kind kind, const QString &language)
        : filler(kind == Translator ? ProgramProfile::translator() : ProgramProfile::author())
    {
        // Without SetTree the filler adds nothing (see fillerGuards), so this must come before any
        // parse.
        filler.SetTree(&tree, {});
        // Starts from an empty tree with no current node, as the programs do before a read.
        filler.ClearTree();
        if (kind == Link)
            builder = std::make_unique<cSAXLinkTreeBuild>();
        else
            builder = std::make_unique<cSAXTreeBuilder>();
        builder->SetTreeView(&filler);
        // Only the Translator builder keeps a language of its own; for the other kinds this
        // overwrites the global, which cleanup() resets after each run.
        if (kind == Translator)
            builder->Language(language);
        else
            mCommon::CurrentLanguage = language;
    }

    // Stores readWholeBook's result. An empty path yields true with an empty tree, and a
    // StoreError thrown from the read passes through to the caller.
    void parse(const QString &bookFile) { parsed = BookElements::readWholeBook(bookFile, *builder); }
};

// Relative fixture path; it is resolved either through project() or directly through
// TestSupport::fixture.
const QString Fixture = QStringLiteral("trees/book");

} // namespace

// The private helpers below write into m_dir; the slots are run by QTest, with cleanup() after
// each run.
class tst_booktree : public QObject
{
    Q_OBJECT

    enum EarlyEnd { ParseError, FillerGoes, NewBook, Cleared };

    // One temporary folder for every test of the class. Each test or data row writes under a name
    // of its own so that files do not collide.
    QTemporaryDir m_dir;

    // Copies a fixture once into m_dir under its path with slashes turned to underscores, for
    // example "trees/book" becomes "trees_book". Later calls reuse that copy, so a test that edits
    // files must copy its own, as partReadTakesTheBookFilesContent does.
    QString project(const QString &fixture)
    {
        const QString folder = m_dir.filePath(QString(fixture).replace(QLatin1Char('/'), QLatin1Char('_')));
        // Paths under "examples/" come from the source tree via VELLUMOR_SOURCE_DIR; all others
        // come from the test fixtures.
        if (!QFileInfo::exists(folder))
            TestSupport::copyTree(fixture.startsWith(QLatin1String("examples/"))
                                      ? QStringLiteral(VELLUMOR_SOURCE_DIR "/") + fixture
                                      : TestSupport::fixture(fixture),
                                  folder);
        return folder;
    }

    // A book file whose chapter entity holds the given chapter text.
    QString bookWithChapter(const QString &name, const QString &chapter)
    {
        // A single chapter therefore always lives in "chapter1.xml" behind the entity chapter1,
        // which is the name the expected error messages refer to.
        return bookWithChapters(name, {chapter});
    }

    // A book file with one chapter entity per text: "chapter1.xml" ...
    QString bookWithChapters(const QString &name, const QStringList &chapters)
    {
        // mkpath creates the folder if it is missing; files already there are overwritten, so
        // callers pass a name unique to the test or data row.
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        QByteArray entities;
        QByteArray references;
        // Counting starts at 1, so text i-1 goes to entity "chapter"+i. For example, two texts
        // give the entities chapter1 and chapter2, the references "&chapter1;&chapter2;" in that
        // order, and the files chapter1.xml and chapter2.xml.
        for (qsizetype i = 1; i <= chapters.size(); ++i) {
            const QByteArray entity = "chapter" + QByteArray::number(i);
            entities += "<!ENTITY " + entity + " SYSTEM \"" + entity + ".xml\">";
            references += '&' + entity + ';';
            TestSupport::writeAll(folder + QLatin1Char('/') + QString::fromLatin1(entity) + QStringLiteral(".xml"),
                                  chapters.at(i - 1).toUtf8());
        }
        // The internal DOCTYPE subset declares every entity, and the book gets only an English
        // title "Book". That is why every generated book dumps as "book - 1 Book", with no title
        // in other languages.
        TestSupport::writeAll(folder + QStringLiteral("/book.xml"),
                              "<?xml version=\"1.0\"?><!DOCTYPE book [" + entities + "]><book><title lang=\"en\">Book</title>"
                                  + references + "</book>");
        return folder + QStringLiteral("/book.xml");
    }

private slots:
    void initTestCase()
    {
        // Every test writes under m_dir, so nothing can run without it.
        QVERIFY(m_dir.isValid());
        // Sets the program title that the dialogs use, matching the Author program.
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // Runs after each test function and data row, so the language one Build writes into the global
    // never leaks into the next run.
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    void dumps_data()
    {
        // Each row names a fixture, a Build::Kind stored as int, the tree language and the name of
        // the expected dump file under "trees/".
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        const QString sample = QStringLiteral("examples/Sample/Sample");
        QTest::newRow("book en") << Fixture << int(Build::Author) << "en" << "book.en.dump";
        QTest::newRow("book de") << Fixture << int(Build::Author) << "de" << "book.de.dump";
        // An empty expected name stands for an empty dump: read in fr, the fixture yields no node
        // at all.
        QTest::newRow("book without title in fr") << Fixture << int(Build::Author) << "fr" << "";
        QTest::newRow("translator en") << Fixture << int(Build::Translator) << "en" << "book.en.translator.dump";
        QTest::newRow("translator de") << Fixture << int(Build::Translator) << "de" << "book.de.translator.dump";
        QTest::newRow("link en") << Fixture << int(Build::Link) << "en" << "book.en.link.dump";
        // The sample project is copied from the source tree's examples folder rather than from the
        // test fixtures.
        QTest::newRow("sample en") << sample << int(Build::Author) << "en" << "sample.en.dump";
        QTest::newRow("sample translator de") << sample << int(Build::Translator) << "de" << "sample.de.translator.dump";
        QTest::newRow("sample link de") << sample << int(Build::Link) << "de" << "sample.de.link.dump";
    }

    void dumps()
    {
        QFETCH(QString, fixture);
        QFETCH(int, kind);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // Collects the dialogs shown while it lives, so that any message from the read can be
        // checked below.
        ScopedScriptedDialogs dialogs;
        Build build(Build::Kind(kind), language);
        build.parse(project(fixture) + QStringLiteral("/book.xml"));
        QVERIFY(build.parsed);
        // The expected text is read as UTF-8 from the fixture file, or left empty when the row
        // names none.
        const QString wanted = expected.isEmpty()
                                   ? QString()
                                   : QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(QStringLiteral("trees/") + expected)));
        QCOMPARE(TreeDump::dump(build.tree), wanted);
        // A successful read must also show no message.
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The book is always open; the main trees leave chapters closed, the
    // link tree opens every chapter and every topic that holds anchors.
    void expansion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("book tree") << int(Build::Author) << QStringList{QStringLiteral("Guide")};
        QTest::newRow("Translator's tree") << int(Build::Translator) << QStringList{QStringLiteral("Guide")};
        // Full paths join titles with backslashes. "Guide\\Guide" is a chapter titled like the
        // book, and the order follows the pre-order walk of expanded().
        QTest::newRow("link tree") << int(Build::Link)
                                   << QStringList{QStringLiteral("Guide"),
                                                  QStringLiteral("Guide\\Basics"),
                                                  QStringLiteral("Guide\\Basics\\Welcome"),
                                                  QStringLiteral("Guide\\Basics\\Install"),
                                                  QStringLiteral("Guide\\Basics\\Level 1"),
                                                  QStringLiteral("Guide\\Basics\\Level 1\\Level 2"),
                                                  QStringLiteral("Guide\\Basics\\Level 1\\Level 2\\Level 3"),
                                                  QStringLiteral("Guide\\Basics\\Level 1\\Level 2\\Level 3\\Deepest"),
                                                  QStringLiteral("Guide\\Guide"),
                                                  QStringLiteral("Guide\\Last\\Part")};
    }

    void expansion()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, paths);
        Build build(Build::Kind(kind), QStringLiteral("en"));
        build.parse(project(Fixture) + QStringLiteral("/book.xml"));
        // Starts at the first top-level node, the book, so the book itself is the first path.
        QCOMPARE(expanded(build.tree.topLevelNodes().first()), paths);
    }

    // The tree, not the text of the full path, names a node's top-level
    // chapter, by the identifier its entity in the book file gives it.
    void chapterID_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chapter");
        QTest::newRow("topic") << int(Build::Author) << "topic1" << "chapter1";
        QTest::newRow("three levels down") << int(Build::Author) << "topic4" << "chapter1";
        QTest::newRow("subchapter") << int(Build::Author) << "sub2" << "chapter1";
        // The title contains a backslash, so splitting the full path would give the wrong chapter;
        // the result must come from the tree.
        QTest::newRow("title with backslash") << int(Build::Author) << "topic10" << "chapter4";
        QTest::newRow("chapter titled like the book") << int(Build::Author) << "topic8" << "chapter3";
        // The Translator's tree keys its chapters by entity identifier in the same way.
        QTest::newRow("Translator") << int(Build::Translator) << "topic10" << "chapter4";
    }

    void chapterID()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, chapter);
        Build build(Build::Kind(kind), QStringLiteral("en"));
        build.parse(project(Fixture) + QStringLiteral("/book.xml"));
        // Nodes are looked up by key, here the topic or subchapter identifier from the chapter
        // file.
        TreeNode *node = build.tree.node(key);
        QVERIFY(node);
        QCOMPARE(cTreeView::ChapterID(node), chapter);
        // The top-level chapter is a direct child of the book, whatever depth the node lies at.
        QCOMPARE(cTreeView::TopLevelChapter(node)->Parent(), build.tree.topLevelNodes().first());
        // The chapter node is itself keyed by its entity identifier, so a lookup by ChapterID
        // returns the same node.
        QCOMPARE(build.tree.node(chapter), cTreeView::TopLevelChapter(node));
    }

    void chapterIDOfBookAndChapter()
    {
        Build build(Build::Author, QStringLiteral("en"));
        build.parse(project(Fixture) + QStringLiteral("/book.xml"));
        TreeNode *book = build.tree.topLevelNodes().first();
        // The book lies above any chapter, so it has no top-level chapter and an empty ChapterID.
        QVERIFY(!cTreeView::TopLevelChapter(book));
        QCOMPARE(cTreeView::ChapterID(book), QString());
        // A top-level chapter, here the book's third child, is its own top-level chapter.
        QCOMPARE(cTreeView::TopLevelChapter(book->Child(2)), book->Child(2));
        // A null node is accepted and gives null.
        QVERIFY(!cTreeView::TopLevelChapter(nullptr));
    }

    // An attribute that a node needs and that is missing ends the parse with
    // StoreError naming the file, the place and the element; the nodes added
    // before stay.
    void missingAttribute_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("tree");
        // Left open so that each row can append the element that fails and close the chapter.
        const QString before = QStringLiteral("<chapter><title lang=\"en\">C</title>");
        // Only the book and chapter nodes exist when the error is raised inside the first topic's
        // markup.
        const QString built = QStringLiteral("book - 1 Book\nchapter chapter1 1/2 Book\\C\n");
        QTest::newRow("topic without id") << int(Build::Author) << before + QStringLiteral("<topic><title lang=\"en\" state=\"\">T</title></topic></chapter>") << built;
        QTest::newRow("subchapter without id") << int(Build::Author) << before + QStringLiteral("<subchapter><title lang=\"en\">S</title></subchapter></chapter>") << built;
        QTest::newRow("title without lang") << int(Build::Author) << before + QStringLiteral("<topic id=\"topic1\"><title state=\"\">T</title></topic></chapter>") << built;
        // The title has lang="de" but no state; the state is missing whatever the title's
        // language.
        QTest::newRow("topic title without state") << int(Build::Author) << before + QStringLiteral("<topic id=\"topic1\"><title lang=\"de\">T</title></topic></chapter>") << built;
        // The link tree keys no chapter.
        const QString linked = QStringLiteral("book - 1 Book\nchapter - 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\T\n");
        // Both rows fail after the topic node is added, so the expected tree includes topic1.
        QTest::newRow("link: onelang without lang") << int(Build::Link) << before + QStringLiteral("<topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title><onelang></onelang></topic></chapter>")
                                                   << linked;
        QTest::newRow("link: anchor without name") << int(Build::Link) << before + QStringLiteral("<topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title><onelang lang=\"en\"><p><anchor id=\"anchor1\"></anchor></p></onelang></topic></chapter>")
                                                  << linked;
    }

    void missingAttribute()
    {
        QFETCH(int, kind);
        QFETCH(QString, chapter);
        QFETCH(QString, tree);
        Build build(Build::Kind(kind), QStringLiteral("en"));
        // The folder name is the data tag with spaces turned to underscores and colons removed,
        // for example "link: anchor without name" becomes "link_anchor_without_name".
        const QString book = bookWithChapter(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(':')), chapter);
        QString message;
        // The StoreError escapes readWholeBook, so parsed stays false and the description is read
        // here instead.
        try {
            build.parse(book);
        } catch (const StoreError &error) {
            message = error.description();
        }
        // The chapter text is one line, so the line must be 1; the column may be any number. If
        // nothing was thrown, message is empty, the match fails and the empty text is printed.
        QVERIFY2(QRegularExpression(QStringLiteral("^\"chapter1\\.xml\", line 1, column \\d+: Attribute \"\\w+\" not found in element \"\\w+\"$"))
                     .match(message)
                     .hasMatch(),
                 qPrintable(message));
        // The nodes added before the error stay in the view.
        QCOMPARE(TreeDump::dump(build.tree), tree);
    }

    // A topic or subchapter whose identifier an element read before has,
    // in its chapter or another, ends the parse: the tree could show only
    // one of them. The error names the file, the place, the identifier and
    // the element; the nodes added before stay. An anchor is no such element.
    void duplicateIdentifier_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("chapters");
        QTest::addColumn<QString>("message"); // "" none; "\\d+" stands for the column
        QTest::addColumn<QString>("tree");
        // The first topic, topic1, holds an anchor whose id is topic9. The chapter is left open so
        // a second element can follow it, or a closing tag can end it.
        const QString first = QStringLiteral("<chapter><title lang=\"en\">C</title><topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title>"
                                             "<onelang lang=\"en\"><p><anchor id=\"topic9\" name=\"A\"></anchor></p></onelang></topic>");
        // Reuses topic1 under the title U; the rows place it in the same chapter or in another
        // one.
        const QString second = QStringLiteral("<topic id=\"topic1\"><title lang=\"en\" state=\"\">U</title></topic>");
        // The programs' trees key a chapter by its identifier; the link tree does not.
        const QString built = QStringLiteral("book - 1 Book\nchapter chapter1 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\T\n");
        // The Translator's dump prints other numbers for the same nodes, so its expected text is
        // kept apart.
        const QString builtForTranslator = QStringLiteral("book - 1 Book\nchapter chapter1 2/3 Book\\C\ntopic topic1 6/7 Book\\C\\T\n");
        const QString linked = QStringLiteral("book - 1 Book\nchapter - 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\T\n");
        // A regular expression, not plain text: the dot is escaped and \\d+ matches whatever
        // column the parser reports.
        const QString inChapter1 = QStringLiteral("\"chapter1\\.xml\", line 1, column \\d+: Duplicate identifier \"topic1\" in element \"topic\"");
        QTest::newRow("two topics of a chapter") << int(Build::Author) << QStringList{first + second + QStringLiteral("</chapter>")}
                                                 << inChapter1 << built;
        QTest::newRow("Translator's tree") << int(Build::Translator) << QStringList{first + second + QStringLiteral("</chapter>")}
                                           << inChapter1 << builtForTranslator;
        // The anchor inside topic1 was added before the duplicate topic appears, so the link tree
        // keeps it.
        QTest::newRow("link tree") << int(Build::Link) << QStringList{first + second + QStringLiteral("</chapter>")} << inChapter1
                                   << linked + QStringLiteral("anchor topic9 7/8 Book\\C\\T\\A\n");
        // The duplicate sits in chapter2.xml, so the message names that file, and chapter2's node,
        // added before its topic, stays.
        QTest::newRow("topic of another chapter")
            << int(Build::Author)
            << QStringList{first + QStringLiteral("</chapter>"), QStringLiteral("<chapter><title lang=\"en\">D</title>") + second + QStringLiteral("</chapter>")}
            << QString(inChapter1).replace(QStringLiteral("chapter1"), QStringLiteral("chapter2"))
            << built + QStringLiteral("chapter chapter2 1/2 Book\\D\n");
        // Subchapters and topics share one set of identifiers, so the message names the subchapter
        // element.
        QTest::newRow("subchapter with a topic's identifier")
            << int(Build::Author)
            << QStringList{first + QStringLiteral("<subchapter id=\"topic1\"><title lang=\"en\">S</title></subchapter></chapter>")}
            << QString(inChapter1).replace(QStringLiteral("\"topic\""), QStringLiteral("\"subchapter\"")) << built;
        // The second topic has only a German title, yet its identifier still clashes in an English
        // tree; the identifier is checked whatever the title's language.
        QTest::newRow("topic in another language") << int(Build::Translator)
                                                   << QStringList{first + QStringLiteral("<topic id=\"topic1\"><title lang=\"de\" state=\"\">U</title></topic></chapter>")}
                                                   << inChapter1 << builtForTranslator;
        // An anchor's id does not take part in the topic identifiers, so no message is expected
        // and topic9 gets its node.
        QTest::newRow("anchor with a topic's identifier") << int(Build::Author) << QStringList{first + QStringLiteral("<topic id=\"topic9\"><title lang=\"en\" state=\"\">U</title></topic></chapter>")}
                                                          << QString() << built + QStringLiteral("topic topic9 5/6 Book\\C\\U\n");
    }

    void duplicateIdentifier()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, chapters);
        QFETCH(QString, message);
        QFETCH(QString, tree);
        Build build(Build::Kind(kind), QStringLiteral("en"));
        // Compiled once and shared by all rows. Every non-word character becomes an underscore,
        // for example "Translator's tree" becomes "duplicate_Translator_s_tree".
        static const QRegularExpression notWord(QStringLiteral("\\W"));
        const QString book = bookWithChapters(QStringLiteral("duplicate_") + QString::fromLatin1(QTest::currentDataTag()).replace(notWord, QStringLiteral("_")), chapters);
        QString raised;
        try {
            build.parse(book);
        } catch (const StoreError &error) {
            raised = error.description();
        }
        // An empty message means the read must succeed and throw nothing; otherwise the raised
        // text must match the whole pattern, anchored at both ends.
        if (message.isEmpty())
            QVERIFY2(build.parsed && raised.isEmpty(), qPrintable(raised));
        else
            QVERIFY2(QRegularExpression(QLatin1Char('^') + message + QLatin1Char('$')).match(raised).hasMatch(), qPrintable(raised));
        QCOMPARE(TreeDump::dump(build.tree), tree);
    }

    // What the link tree reads without needing it: a subchapter's id, and
    // anchors of other languages.
    void linkTreeNeedsLessAttributes()
    {
        Build build(Build::Link, QStringLiteral("en"));
        build.parse(bookWithChapter(QStringLiteral("link_lenient"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title><subchapter><title lang=\"en\">S</title>"
                                                   "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\">T</title>"
                                                   "<onelang lang=\"de\"><p><anchor></anchor></p></onelang></topic></subchapter></chapter>")));
        QVERIFY(build.parsed);
        // The subchapter has no id, so it dumps with "-" as its key, and the German block's bare
        // anchor adds no node.
        QCOMPARE(TreeDump::dump(build.tree), QStringLiteral("book - 1 Book\nchapter - 1/2 Book\\C\nchapter - 1/2 Book\\C\\S\ntopic topic1 3/4 Book\\C\\S\\T\n"));
    }

    // The link tree takes the anchors of its language's block however deep
    // they lie, none of another language's, and reads on after the block.
    void linkTreeAnchorsAtAnyDepth()
    {
        Build build(Build::Link, QStringLiteral("en"));
        build.parse(bookWithChapter(QStringLiteral("link_deep"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title><topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title>"
                                                   "<onelang lang=\"en\"><anchor id=\"anchor1\" name=\"A\"></anchor><list><item><p><title>H</title>"
                                                   "<anchor id=\"anchor2\" name=\"B\"></anchor></p></item></list></onelang>"
                                                   "<onelang lang=\"de\"><p><anchor id=\"anchor3\" name=\"X\"></anchor></p></onelang></topic>"
                                                   "<topic id=\"topic2\"><title lang=\"en\" state=\"\">U</title></topic></chapter>")));
        QVERIFY(build.parsed);
        // anchor1 lies directly in the English block, and anchor2 lies inside list, item and p
        // after a nested title H, which adds no node. anchor3 belongs to the German block, and
        // topic2 shows that reading goes on afterwards.
        QCOMPARE(TreeDump::dump(build.tree), QStringLiteral("book - 1 Book\nchapter - 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\T\n"
                                                           "anchor anchor1 7/8 Book\\C\\T\\A\nanchor anchor2 7/8 Book\\C\\T\\B\n"
                                                           "topic topic2 5/6 Book\\C\\U\n"));
    }

    // With a fallback language an element without a title in the language
    // gets its node under the fallback title, marked untranslated (a topic
    // so added is not complete), and what is inside it gets its nodes.
    void fallbackTitles()
    {
        Build build(Build::Translator, QStringLiteral("de"));
        // The fallback language is set on the builder after Build has given it "de", and before
        // the read.
        build.builder->FallbackLanguage(QStringLiteral("en"));
        build.parse(bookWithChapter(QStringLiteral("fallback"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title>"
                                                   "<subchapter id=\"sub1\"><title lang=\"de\">S</title><title lang=\"en\">E</title>"
                                                   "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\">T</title></topic>"
                                                   "<topic id=\"topic2\"><title lang=\"de\" state=\"complete\">U</title>"
                                                   "<title lang=\"en\" state=\"complete\">V</title></topic>"
                                                   "</subchapter></chapter>")));
        QVERIFY(build.parsed);
        // The book and the chapter have only English titles, so they get untranslated marks. The
        // subchapter uses its German S, topic1 falls back to T, and topic2 has its own German
        // title U.
        QCOMPARE(TreeDump::dump(build.tree), QStringLiteral("book - 1 Book untranslated\n"
                                                               "chapter chapter1 2/3 Book\\C untranslated\n"
                                                               "subchapter sub1 2/3 Book\\C\\S\n"
                                                               "topic topic1 6/7 Book\\C\\S\\T untranslated\n"
                                                               "topic topic2 4/5 Book\\C\\S\\U\n"));
    }

    // A topic whose title is empty or blanks gets its node all the same, so
    // that it can be opened and given a title: under its fallback title
    // where that has text, else under "(no title: " and its id ")". A topic
    // with no title in either language still gets none.
    // A follow builds the tree from the book file's content as its outline
    // read it, and from the chapters read; the tree that follows is the one
    // a whole read of the files builds.
    void partReadTakesTheBookFilesContent_data()
    {
        QTest::addColumn<bool>("bookChanged");
        QTest::addColumn<QString>("language");
        QTest::newRow("a chapter changed, the book file as it was") << false << QStringLiteral("en");
        QTest::newRow("the book file retitled too") << true << QStringLiteral("en");
        QTest::newRow("in another language") << true << QStringLiteral("de");
    }
    void partReadTakesTheBookFilesContent()
    {
        QFETCH(bool, bookChanged);
        QFETCH(QString, language);
        // Each row gets a fresh copy named after its data tag, because the row edits the files and
        // the shared project() copy must stay unchanged.
        const QString folder = m_dir.filePath(QStringLiteral("part-") + QString::fromLatin1(QTest::currentDataTag()));
        TestSupport::copyTree(TestSupport::fixture(Fixture), folder);
        const QString bookFile = folder + QStringLiteral("/book.xml");
        // The tree as first read and shown, before any file changes; the part read is followed
        // into this tree.
        Build shown(Build::Author, language);
        shown.parse(bookFile);
        QVERIFY(shown.parsed);
        const QString chapter = folder + QStringLiteral("/chapter1.xml");
        // Rewrites chapter1 with new titles in both languages and a single new topic.
        QVERIFY(TestSupport::writeAll(chapter, "<chapter><title lang=\"en\">Changed</title><title lang=\"de\">Anders</title>"
                                               "<topic id=\"topicNew\"><title lang=\"en\" state=\"uncomplete\" stamp=\"\">New</title>"
                                               "<title lang=\"de\" state=\"uncomplete\" stamp=\"\">Neu</title></topic></chapter>"));
        // Retitles the book in both languages by replacing the text between tags in the book file.
        if (bookChanged) {
            const QByteArray book = TestSupport::readAll(bookFile);
            QVERIFY(TestSupport::writeAll(bookFile, QByteArray(book).replace(">Guide<", ">Guide again<").replace(">Handbuch<", ">Buch<")));
        }
        // Describes what changed: the book files, the book file path, its outline, and the chapter
        // contents re-read, keyed by entity identifier.
        ProjectWatch::Read read;
        read.changes = ProjectWatch::BookFiles;
        read.bookFile = bookFile;
        BookChapters outline;
        // The outline is parsed from the book file's current bytes, so a retitled book reaches the
        // part read.
        QVERIFY(outline.read(TestSupport::readAll(bookFile), bookFile));
        read.bookContent = outline;
        // Only chapter1 is supplied; the other chapters are expected to be kept from the shown
        // tree.
        read.chapters.insert(QStringLiteral("chapter1"), {chapter, TestSupport::readAll(chapter)});
        Build built(Build::Author, language);
        // The part read builds into a fresh tree of its own and is given the shown tree next to
        // it.
        BookPartRead reader({{built.builder.get(), &built.tree, &shown.tree}}, read);
        QVERIFY(reader.read());
        // follow is handed this vector of owned nodes; kept in this scope, whatever it holds
        // outlives the comparison below.
        std::vector<std::unique_ptr<TreeNode>> gone;
        TreeFollow::follow(shown.tree, built.tree, gone, reader.kept());
        // A full read of the edited files is the reference that the followed tree must equal.
        Build whole(Build::Author, language);
        whole.parse(bookFile);
        QVERIFY(whole.parsed);
        QCOMPARE(TreeDump::dump(shown.tree), TreeDump::dump(whole.tree));
        // The kept set is exactly the chapters not supplied in read.chapters.
        QCOMPARE(reader.kept(), (QSet<QString>{QStringLiteral("chapter2"), QStringLiteral("chapter3"), QStringLiteral("chapter4")}));
    }

    void emptyTitledTopics_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tree");
        // topic1 has an empty English title and topic2 only blanks, so both show "(no title: id)".
        // topic4 has no English title and no fallback, so it gets no node.
        QTest::newRow("book tree") << int(Build::Author) << "en"
                                   << "book - 1 Book\nchapter chapter1 1/2 Book\\C\n"
                                      "topic topic1 5/6 Book\\C\\(no title: topic1)\n"
                                      "topic topic2 5/6 Book\\C\\(no title: topic2)\n"
                                      "topic topic3 5/6 Book\\C\\Three\n";
        QTest::newRow("Translator's source tree") << int(Build::Translator) << "en"
                                                  << "book - 1 Book\nchapter chapter1 2/3 Book\\C\n"
                                                     "topic topic1 6/7 Book\\C\\(no title: topic1)\n"
                                                     "topic topic2 6/7 Book\\C\\(no title: topic2)\n"
                                                     "topic topic3 6/7 Book\\C\\Three\n";
        // In German, topic1 is blank in both languages and gets "(no title: topic1)", and topic3's
        // empty German title falls back to "Three untranslated". topic4 appears because it has a
        // German title.
        QTest::newRow("Translator's target tree") << int(Build::Translator) << "de"
                                                  << "book - 1 Book untranslated\nchapter chapter1 2/3 Book\\K\n"
                                                     "topic topic1 6/7 Book\\K\\(no title: topic1)\n"
                                                     "topic topic2 6/7 Book\\K\\Zwei\n"
                                                     "topic topic3 6/7 Book\\K\\Three untranslated\n"
                                                     "topic topic4 6/7 Book\\K\\Vier\n";
        QTest::newRow("link tree") << int(Build::Link) << "en"
                                   << "book - 1 Book\nchapter - 1/2 Book\\C\n"
                                      "topic topic1 5/6 Book\\C\\(no title: topic1)\n"
                                      "topic topic2 5/6 Book\\C\\(no title: topic2)\n"
                                      "topic topic3 5/6 Book\\C\\Three\n";
    }
    void emptyTitledTopics()
    {
        QFETCH(int, kind);
        QFETCH(QString, language);
        QFETCH(QString, tree);
        Build build(Build::Kind(kind), language);
        // Only the Translator's builder gets a fallback language; the other trees show untitled
        // topics without one.
        if (kind == Build::Translator)
            build.builder->FallbackLanguage(QStringLiteral("en"));
        build.parse(bookWithChapter(QStringLiteral("empty_titles"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title><title lang=\"de\">K</title>"
                                                   "<topic id=\"topic1\"><title lang=\"en\" state=\"\"></title><title lang=\"de\" state=\"\"> </title></topic>"
                                                   "<topic id=\"topic2\"><title lang=\"en\" state=\"\">  </title><title lang=\"de\" state=\"\">Zwei</title></topic>"
                                                   "<topic id=\"topic3\"><title lang=\"en\" state=\"\">Three</title><title lang=\"de\" state=\"\"></title></topic>"
                                                   "<topic id=\"topic4\"><title lang=\"de\" state=\"\">Vier</title></topic></chapter>")));
        QVERIFY(build.parsed);
        QCOMPARE(TreeDump::dump(build.tree), tree);
    }

    // One node per element: a title split by a comment is taken whole, and
    // a second title in the same language adds nothing.
    void oneNodePerElement()
    {
        Build build(Build::Author, QStringLiteral("en"));
        build.parse(bookWithChapter(QStringLiteral("one_node"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title><title lang=\"en\">again</title>"
                                                   "<topic id=\"topic1\"><title lang=\"en\" state=\"\">Split<!-- c -->Title</title></topic></chapter>")));
        QVERIFY(build.parsed);
        // The second English chapter title "again" is dropped, and the title split by a comment is
        // read as "SplitTitle".
        QCOMPARE(TreeDump::dump(build.tree), QStringLiteral("book - 1 Book\nchapter chapter1 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\SplitTitle\n"));
    }

    // A chapter entity that points outside the project folder is refused as
    // a parse error; the file there is never read.
    void entityOutsideProjectFolder_data()
    {
        QTest::addColumn<QString>("systemId");
        // The three rows reach the same outside file in three ways: by parent path, by absolute
        // path, or through a symbolic link placed inside the folder.
        QTest::newRow("parent folder") << "../secret.xml";
        QTest::newRow("absolute path") << m_dir.filePath(QStringLiteral("secret.xml"));
        QTest::newRow("link to outside") << "link.xml";
    }

    void entityOutsideProjectFolder()
    {
        QFETCH(QString, systemId);
        // The outside file is a valid chapter, so only the refusal, and not a parse failure of its
        // own, can keep "Secret" out of the tree.
        TestSupport::writeAll(m_dir.filePath(QStringLiteral("secret.xml")),
                              "<chapter><title lang=\"en\">Secret</title></chapter>");
        const QString folder = m_dir.filePath(QStringLiteral("outside"));
        QDir().mkpath(folder);
        // The link's result is not checked; the row expects a refusal either way.
        QFile::link(m_dir.filePath(QStringLiteral("secret.xml")), folder + QStringLiteral("/link.xml"));
        // The book declares one entity with the row's system identifier and references it once.
        TestSupport::writeAll(folder + QStringLiteral("/book.xml"),
                              "<?xml version=\"1.0\"?><!DOCTYPE book [<!ENTITY chapter1 SYSTEM \"" + systemId.toUtf8()
                                  + "\">]><book><title lang=\"en\">Book</title>&chapter1;</book>");
        ScopedScriptedDialogs dialogs;
        Build build(Build::Author, QStringLiteral("en"));
        build.parse(folder + QStringLiteral("/book.xml"));
        QVERIFY(!build.parsed);
        // The refusal reaches the user as a single dialog with the SAX parser error caption.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("SAX parser error"));
        QVERIFY(!TreeDump::dump(build.tree).contains(QLatin1String("Secret")));
    }

    // Without a loaded project the book file path is empty: no parse, no
    // message, an empty tree.
    void emptyBookPathReadsNothing()
    {
        ScopedScriptedDialogs dialogs;
        Build build(Build::Author, QStringLiteral("en"));
        build.parse(QString());
        // An empty path counts as a successful read.
        QVERIFY(build.parsed);
        QCOMPARE(TreeDump::dump(build.tree), QString());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A chapter file that does not parse: the error is shown, the parse
    // fails, and the nodes read before the error stay.
    void parseErrorKeepsNodesBefore()
    {
        ScopedScriptedDialogs dialogs;
        Build build(Build::Author, QStringLiteral("en"));
        // topic2 is never closed before "</chapter>", so the parse fails after topic1 is complete.
        build.parse(bookWithChapter(QStringLiteral("broken"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title><topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title></topic><topic id=\"topic2\"></chapter>")));
        QVERIFY(!build.parsed);
        QCOMPARE(dialogs.messages().size(), 1);
        // The text shown begins with the parser error heading checked again in
        // parseErrorNamesItsFile.
        QVERIFY(dialogs.messages().first().startsWith(QLatin1String("The SAX parser error!")));
        // The book, the chapter and topic1 were read before the error and stay.
        QCOMPARE(TreeDump::dump(build.tree), QStringLiteral("book - 1 Book\nchapter chapter1 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\T\n"));
    }

    // A parse error names the file it is in and the line and column in
    // that file: a chapter cut short is only noticed back in the book file,
    // yet the message points into the chapter.
    void parseErrorNamesItsFile_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("chapter1");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        const QString book = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE book [<!ENTITY chapter1 SYSTEM \"chapter1.xml\">"
                                            "<!ENTITY chapter2 SYSTEM \"chapter2.xml\">]>\n"
                                            "<book><title lang=\"en\">Book</title>&chapter1;&chapter2;</book>");
        const QString whole = QStringLiteral("<chapter><title lang=\"en\">C</title>\n<topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title>"
                                             "<onelang lang=\"en\"><p>Text</p></onelang></topic>\n</chapter>");
        const QString cut = whole.left(whole.indexOf(QStringLiteral("Text")) + 2);
        QTest::newRow("chapter cut in half") << book << cut << "chapter1.xml" << 2;
        // Cut inside markup, the parser goes on in the book file before it fails.
        QTest::newRow("chapter cut inside a tag name") << book << whole.left(whole.indexOf(QStringLiteral("<onelang")) + 4)
                                                       << "chapter1.xml" << 2;
        QTest::newRow("chapter cut inside an end tag") << book << whole.left(whole.indexOf(QStringLiteral("</p>")) + 3)
                                                       << "chapter1.xml" << 2;
        QTest::newRow("chapter cut inside an attribute value") << book << whole.left(whole.indexOf(QStringLiteral("topic1")) + 3)
                                                               << "chapter1.xml" << 2;
        QTest::newRow("chapter cut inside a comment")
            << book << whole.left(whole.indexOf(QStringLiteral("<p>"))) + QStringLiteral("<!-- a note") << "chapter1.xml" << 2;
        QTest::newRow("chapter with a wrong end tag") << book << QString(whole).replace(QStringLiteral("</p>"), QStringLiteral("</b>"))
                                                      << "chapter1.xml" << 2;
        QTest::newRow("chapter cut inside its first start tag") << book << whole.left(4) << "chapter1.xml" << 1;
        QTest::newRow("chapter cut inside its XML declaration")
            << book << QStringLiteral("<?xml version=\"1.0\" encod") << "chapter1.xml" << 1;
        QTest::newRow("book with a wrong end tag") << QString(book).replace(QStringLiteral("</book>"), QStringLiteral("</boo>"))
                                                   << whole << "book.xml" << 2;
    }
    void parseErrorNamesItsFile()
    {
        QFETCH(QString, book);
        QFETCH(QString, chapter1);
        QFETCH(QString, file);
        QFETCH(int, line);
        // Named by the numeric value of the data tag's first character, for example 'c' gives 99,
        // so rows starting with the same letter share a folder. All three files are rewritten in
        // every row.
        const QString folder = m_dir.filePath(QStringLiteral("named_") + QString::number(QTest::currentDataTag()[0]));
        QDir().mkpath(folder);
        const QString chapter2 = QStringLiteral("<chapter><title lang=\"en\">D</title></chapter>");
        QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/book.xml"), book.toUtf8()));
        QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/chapter1.xml"), chapter1.toUtf8()));
        QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/chapter2.xml"), chapter2.toUtf8()));
        ScopedScriptedDialogs dialogs;
        Build build(Build::Author, QStringLiteral("en"));
        build.parse(folder + QStringLiteral("/book.xml"));
        QVERIFY(!build.parsed);
        QCOMPARE(dialogs.messages().size(), 1);
        const QString text = dialogs.messages().first();
        // Captures the line, the column and the file name from the message, whose parts are
        // separated by blank CRLF lines.
        const QRegularExpressionMatch where =
            QRegularExpression(QStringLiteral("^The SAX parser error!\r\n\r\nError -\\d+ on line (\\d+) column (\\d+) in \"([^\"]+)\"\r\n\r\n.+$"))
                .match(text);
        QVERIFY2(where.hasMatch(), qPrintable(text));
        // The file named is the one holding the fault, even when the parser only notices it back
        // in the book file.
        QCOMPARE(where.captured(3), file);
        QCOMPARE(where.captured(1).toInt(), line);
        // The column is checked only to lie past the first.
        QVERIFY(where.captured(2).toInt() > 1);
    }

    // A chapter file that holds no element, or is no file: the open fails
    // with a message naming it, never dropping the chapter silently.
    void chapterWithoutContent_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the chapter file's bytes; "/" makes it a folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("0 bytes") << QByteArray() << "The file is empty: it holds no element.";
        QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << "The file is empty: it holds no element.";
        QTest::newRow("UTF-16 byte-order mark alone") << QByteArray("\xFF\xFE") << "The file is empty: it holds no element.";
        QTest::newRow("white space alone") << QByteArray("\r\n  ") << "The file is empty: it holds no element.";
        QTest::newRow("a folder") << QByteArray("/")
                                  << "The external entity \"chapter1.xml\" is refused: it is a folder, not a file.";
    }
    void chapterWithoutContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Appends the first character's numeric value and the byte count, for example "0 bytes"
        // gives "empty_480" and "a folder" gives "empty_971", so each row gets its own folder.
        const QString folder = m_dir.filePath(QStringLiteral("empty_") + QString::number(QTest::currentDataTag()[0]) + QString::number(bytes.size()));
        // bookWithChapter takes a name relative to m_dir, so the m_dir path and its slash are cut
        // off; the empty chapter it writes is then replaced.
        const QString book = bookWithChapter(folder.mid(m_dir.path().size() + 1), QString());
        // The generated chapter file is removed so that it can be replaced by the row's bytes or
        // by a folder.
        QVERIFY(QFile::remove(folder + QStringLiteral("/chapter1.xml")));
        if (bytes == "/")
            QVERIFY(QDir().mkdir(folder + QStringLiteral("/chapter1.xml")));
        else
            QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/chapter1.xml"), bytes));
        ScopedScriptedDialogs dialogs;
        Build build(Build::Author, QStringLiteral("en"));
        build.parse(book);
        QVERIFY(!build.parsed);
        QCOMPARE(dialogs.messages().size(), 1);
        const QString text = dialogs.messages().first();
        // A folder is refused while the book file is being read, so that message names book.xml;
        // the empty files are reported in chapter1.xml.
        QVERIFY2(text.contains(QStringLiteral(" in \"%1\"\r\n\r\n%2").arg(bytes == "/" ? QStringLiteral("book.xml") : QStringLiteral("chapter1.xml"), reason)),
                 qPrintable(text));
    }

    // The filler on its own: nothing before SetTree, nothing without a root,
    // the current node never above the root, anchors only under a topic.
    void fillerGuards()
    {
        TreeView tree;
        // Built with no profile argument, unlike in Build.
        cTreeView filler;
        // Before SetTree even the book is refused.
        QVERIFY(!filler.AddBook(QStringLiteral("early")));
        filler.SetTree(&tree, {});
        // With a tree but no book root, chapters, topics and anchors are all refused.
        QVERIFY(!filler.AddChapter(QStringLiteral("C")));
        QVERIFY(!filler.AddTopic(QStringLiteral("T"), true, QStringLiteral("topic1")));
        QVERIFY(!filler.AddAnchor(QStringLiteral("A"), QStringLiteral("anchor1")));
        QCOMPARE(tree.topLevelItemCount(), 0);

        TreeNode *book = filler.AddBook(QStringLiteral("Book"));
        QCOMPARE(filler.CurrentNode(), book);
        // The current node is the book, not a topic, so the anchor has nowhere to go.
        QVERIFY(!filler.AddAnchor(QStringLiteral("A"), QStringLiteral("anchor1")));
        // Going up from the root leaves the current node on the root.
        filler.OneLevelUp();
        QCOMPARE(filler.CurrentNode(), book);
        // A chapter may share the book's title. With true it starts expanded, and it is keyed
        // sub1.
        TreeNode *chapter = filler.AddChapter(QStringLiteral("Book"), true, QStringLiteral("sub1"));
        QCOMPARE(filler.CurrentNode(), chapter);
        QVERIFY(chapter->isExpanded());
        QCOMPARE(chapter->Key(), QStringLiteral("sub1"));
        // A topic does not become the current node; later anchors still find it under the current
        // chapter.
        TreeNode *topic = filler.AddTopic(QStringLiteral("T"), false, QStringLiteral("topic1"));
        QCOMPARE(filler.CurrentNode(), chapter);
        // The anchor goes under the topic just added and expands that topic.
        TreeNode *anchor = filler.AddAnchor(QStringLiteral("A"), QStringLiteral("anchor1"));
        QCOMPARE(anchor->Parent(), topic);
        QVERIFY(topic->isExpanded());
        filler.OneLevelUp();
        QCOMPARE(filler.CurrentNode(), book);

        // Clearing empties the view and the current node, so the next add is refused just as
        // before the book was added.
        filler.ClearTree();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!filler.CurrentNode());
        QVERIFY(!filler.AddChapter(QStringLiteral("after clearing")));
    }

    // A top-level chapter built apart stays out of the view, its keys taken,
    // until it closes; it then enters whole, in its place, with the nodes
    // opened while it was apart expanded. A chapter inside it is built with it.
    void chapterBuiltApart()
    {
        TreeView tree;
        cTreeView filler;
        filler.SetTree(&tree, {});
        TreeNode *book = filler.AddBook(QStringLiteral("Book"));
        // A normal chapter keyed sub1, closed at once, so the chapter built apart becomes the
        // book's second child.
        filler.AddChapter(QStringLiteral("First"), false, QStringLiteral("sub1"));
        filler.OneLevelUp();
        TreeNode *chapter = filler.AddChapterApart(QStringLiteral("C"));
        TreeNode *topic = filler.AddTopic(QStringLiteral("T"), true, QStringLiteral("topic1"));
        filler.AddAnchor(QStringLiteral("A"), QStringLiteral("anchor1"));
        // A chapter opened apart inside another one is built under it, not as a second chapter
        // apart.
        TreeNode *sub = filler.AddChapterApart(QStringLiteral("S"));
        QCOMPARE(sub->Parent(), chapter);
        filler.AddTopic(QStringLiteral("U"), false, QStringLiteral("topic2"));
        filler.AddTopic(QStringLiteral("V"), false, QStringLiteral("topic3"));
        // B goes under V, the last topic added in S.
        filler.AddAnchor(QStringLiteral("B"), QStringLiteral("anchor2"));
        filler.OneLevelUp();
        QCOMPARE(filler.CurrentNode(), chapter);
        // While C is still open it has no view, the book shows only First, and yet its keys
        // already resolve.
        QVERIFY(!chapter->treeWidget());
        QCOMPARE(book->Children(), 1);
        QCOMPARE(tree.node(QStringLiteral("topic1")), topic);
        // A key taken by the chapter built apart is refused for a second node.
        QVERIFY(!filler.AddTopic(QStringLiteral("again"), true, QStringLiteral("topic1")));

        // Closing C puts it into the view, whole, at index 1, after First.
        filler.OneLevelUp();
        QCOMPARE(filler.CurrentNode(), book);
        QCOMPARE(chapter->treeWidget(), &tree);
        QCOMPARE(book->Child(1), chapter);
        filler.AddChapter(QStringLiteral("Last"));
        QCOMPARE(TreeDump::dump(tree), QStringLiteral("book - 1 Book\n"
                                                      "chapter sub1 1/2 Book\\First\n"
                                                      "chapter - 1/2 Book\\C\n"
                                                      "topic topic1 3/4 Book\\C\\T\n"
                                                      "anchor anchor1 7/8 Book\\C\\T\\A\n"
                                                      "chapter - 1/2 Book\\C\\S\n"
                                                      "topic topic2 5/6 Book\\C\\S\\U\n"
                                                      "topic topic3 5/6 Book\\C\\S\\V\n"
                                                      "anchor anchor2 7/8 Book\\C\\S\\V\\B\n"
                                                      "chapter - 1/2 Book\\Last\n"));
        // T and V are expanded by their anchors, and C and S by being opened apart; First and Last
        // are not.
        QCOMPARE(expanded(book), (QStringList{QStringLiteral("Book"), QStringLiteral("Book\\C"), QStringLiteral("Book\\C\\T"),
                                              QStringLiteral("Book\\C\\S"), QStringLiteral("Book\\C\\S\\V")}));
    }

    // A read that ends inside a chapter built apart still leaves that
    // chapter's nodes in the view: on a damaged element at once, on a parse
    // error or any other end once the filler goes; a new book places it
    // under the book before. Cleared, it leaves nothing, its keys free.
    void chapterApartAtAnEarlyEnd_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("tree");
        const QString read = QStringLiteral("book - 1 Book\nchapter - 1/2 Book\\C\ntopic topic1 5/6 Book\\C\\T\n");
        QTest::newRow("parse error") << int(ParseError) << read;
        QTest::newRow("filler goes") << int(FillerGoes) << read;
        QTest::newRow("new book") << int(NewBook) << read + QStringLiteral("book - 1 Other\n");
        QTest::newRow("cleared") << int(Cleared) << QString();
    }

    void chapterApartAtAnEarlyEnd()
    {
        QFETCH(int, end);
        QFETCH(QString, tree);
        ScopedScriptedDialogs dialogs;
        TreeView view;
        {
            cTreeView filler;
            filler.SetTree(&view, {});
            if (end == ParseError) {
                // The parse-error row reads a broken chapter through the link builder; topic2 is
                // never closed.
                cSAXLinkTreeBuild builder;
                builder.SetTreeView(&filler);
                mCommon::CurrentLanguage = QStringLiteral("en");
                QVERIFY(!BookElements::readWholeBook(
                    bookWithChapter(QStringLiteral("apart_broken"),
                                    QStringLiteral("<chapter><title lang=\"en\">C</title><topic id=\"topic1\"><title lang=\"en\" state=\"\">T</title></topic><topic id=\"topic2\"></chapter>")),
                    builder));
            } else {
                // The other rows build by hand: a book, a chapter apart, and a topic still open
                // when the read ends.
                filler.AddBook(QStringLiteral("Book"));
                filler.AddChapterApart(QStringLiteral("C"));
                filler.AddTopic(QStringLiteral("T"), false, QStringLiteral("topic1"));
                // A second book while the chapter is still apart; the chapter lands under the
                // first book.
                if (end == NewBook)
                    filler.AddBook(QStringLiteral("Other"));
                if (end == Cleared)
                    filler.ClearTree();
            }
        }
        QCOMPARE(TreeDump::dump(view), tree);
        // After clearing, the key topic1 must be free again, so adding a node with it succeeds.
        if (end == Cleared)
            QVERIFY(view.Add(nullptr, TreeView::Last, QStringLiteral("topic1"), QStringLiteral("T")));
    }

    // The names the readers tell apart, against names of the same length
    // or nearly the same text.
    void elementNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("container");
        QTest::addColumn<bool>("title");
        QTest::newRow("book") << "book" << true << false;
        QTest::newRow("chapter") << "chapter" << true << false;
        QTest::newRow("subchapter") << "subchapter" << true << false;
        QTest::newRow("topic") << "topic" << true << false;
        QTest::newRow("onelang") << "onelang" << true << false;
        QTest::newRow("title") << "title" << false << true;
        // These rows match the real names in length but not in text, so a test on length alone
        // would fail.
        QTest::newRow("same length as book") << "cell" << false << false;
        QTest::newRow("same length as topic") << "table" << false << false;
        QTest::newRow("same length as onelang") << "primary" << false << false;
        // Names are compared with case, so "Topic" is not a container.
        QTest::newRow("other case") << "Topic" << false << false;
        QTest::newRow("longer") << "titles" << false << false;
        QTest::newRow("shorter") << "titl" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void elementNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, container);
        QFETCH(bool, title);
        // The five containers are book, chapter, subchapter, topic and onelang; title is told
        // apart on its own.
        QCOMPARE(BookElements::isContainer(name), container);
        // isElement compares the name against the UTF-16 literal given.
        QCOMPARE(BookElements::isElement(name, u"title"), title);
    }

    // Each image list holds 16 by 16 pictures, as many as its tree numbers.
    void pictures_data()
    {
        QTest::addColumn<QList<QIcon>>("pictures");
        QTest::addColumn<int>("count");
        // The main tree has 7 pictures, while the link and Translator trees have 8 each.
        QTest::newRow("main tree") << BookTreePictures::mainTree() << 7;
        QTest::newRow("link tree") << BookTreePictures::linkTree() << 8;
        QTest::newRow("Translator") << BookTreePictures::translatorTree() << 8;
    }

    void pictures()
    {
        QFETCH(QList<QIcon>, pictures);
        QFETCH(int, count);
        QCOMPARE(pictures.size(), count);
        // Each icon must offer exactly one size, 16 by 16.
        for (const QIcon &picture : pictures)
            QCOMPARE(picture.availableSizes(), QList<QSize>{QSize(16, 16)});
    }
};

// Generates main() for the class; the moc include below is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(tst_booktree)
#include "tst_booktree.moc"
