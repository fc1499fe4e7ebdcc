/*
 * Checks that the Sample project is consistent: its files' encoding and layout, the project's
 * languages, chapters and identifier counters, the book's properties, that each topic validates,
 * and that the verifier finds the images it uses. The sample is copied once into a temporary
 * directory. Each test then loads what it needs from that copy, through cProject, cBookFile,
 * XmlDocument, or a SAX pass with cSAXOutputVerifier. Helper functions split chapter files into
 * StoredTopic records, so each topic can be rebuilt in one language and validated alone. One
 * scripted-dialog scope lives for the whole class, and cleanup fails a test if any message was
 * shown.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/cSAXOutputVerifier.h"
#include "store/cStack.h"
#include "store/mTemplates.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <QtTest>

namespace {

// One topic of a chapter file, its parts as XML text.
struct StoredTopic
{
    QString id;
    QString output;
    // Each value is the whole title element as XML, keyed by its lang attribute.
    QMap<QString, QString> titles; // by language
    // All context elements of the topic, concatenated in document order. They are not split by
    // language and go into every one-language rebuild.
    QString contexts;
    QMap<QString, QString> blocks; // the "onelang" of each language
};

// The topics below parent in document order, at any depth.
void collectTopics(const XmlNode &parent, QList<StoredTopic> &topics)
{
    for (const XmlNode &child : parent.childNodes()) {
        // Elements that are not topics are searched recursively, so topics inside subchapters are
        // found; a topic's own children are not searched for further topics.
        if (child.nodeName() != u"topic") {
            collectTopics(child, topics);
            continue;
        }
        // Missing attributes give empty strings; an empty output is later left out of the rebuilt
        // tag.
        StoredTopic topic{child.getAttribute(QStringLiteral("id")), child.getAttribute(QStringLiteral("output")), {}, {}, {}};
        for (const XmlNode &part : child.childNodes()) {
            const QString lang = part.getAttribute(QStringLiteral("lang"));
            // A later title or onelang of the same language replaces an earlier one, while
            // contexts accumulate.
            if (part.nodeName() == u"title")
                topic.titles[lang] = part.xml();
            else if (part.nodeName() == u"context")
                topic.contexts += part.xml();
            else if (part.nodeName() == u"onelang")
                topic.blocks[lang] = part.xml();
        }
        topics.append(topic);
    }
}

// The topics of a chapter file; the parse error, if any, in error.
QList<StoredTopic> readTopics(const QString &path, QString &error)
{
    QList<StoredTopic> topics;
    XmlDocument document;
    // A parse failure is reported as its line and reason, and the list stays empty.
    if (!document.load(path))
        error = QStringLiteral("line %1: %2").arg(document.parseError().line).arg(document.parseError().reason);
    else if (document.documentElement().nodeName() != u"chapter")
        error = QStringLiteral("root ") + document.documentElement().nodeName();
    else
        collectTopics(document.documentElement(), topics);
    // On any error the list is empty, so a caller that ignores error simply sees no topics.
    return topics;
}

// The topic as the editor would save it in one language, with its context records.
QString oneLanguageTopic(const StoredTopic &topic, const QString &lang)
{
    // An output value x yields <topic id="…" output="x">; with no output the tag carries only the
    // id.
    const QString output = topic.output.isEmpty() ? QString() : QStringLiteral(" output=\"%1\"").arg(topic.output);
    // Parts go in the order title, contexts, block. value() gives an empty string for a language
    // the topic lacks.
    return QStringLiteral("<topic id=\"%1\"%2>").arg(topic.id, output) + topic.titles.value(lang) + topic.contexts
        + topic.blocks.value(lang) + QStringLiteral("</topic>");
}

QString decoded(const QString &path)
{
    QStringDecoder decoder(QStringDecoder::Utf16);
    // Decodes the whole file as UTF-16; filesAreUtf16OnOneLine checks the leading bytes this
    // depends on.
    return decoder(TestSupport::readAll(path));
}

QStringList popAll(cStack &stack)
{
    QStringList items;
    // Items come in pop order; chapterOrders reverses them to get the order of insertion.
    while (stack.Count() > 0)
        items.append(stack.Pop());
    return items;
}

// The order in which getLanguages' stack pops its abbreviations.
const QStringList Languages{QStringLiteral("en"), QStringLiteral("de")};
const QStringList ChapterFiles{QStringLiteral("chapter1.xml"), QStringLiteral("chapter2.xml"),
                               QStringLiteral("chapter3.xml")};

} // namespace

class tst_sample : public QObject
{
    Q_OBJECT

    // No message box may come up while the sample is read.
    ScopedScriptedDialogs m_script;
    QTemporaryDir m_dir;
    QString m_projectFile;
    // Ends with a slash, so file names can be appended directly.
    QString m_folder;

    // Reads the three chapter files in order and ignores errors; chapterFilesParse is where parse
    // errors are reported.
    QList<StoredTopic> allTopics() const
    {
        QList<StoredTopic> topics;
        for (const QString &file : ChapterFiles) {
            QString error;
            topics += readTopics(m_folder + file, error);
        }
        return topics;
    }

    // The highest number of the identifiers prefix+number used in the chapter files.
    int highestUsed(const QString &prefix) const
    {
        // For prefix topic, id="topic12" captures 12. \b keeps the match off attributes whose
        // names merely end in id.
        const QRegularExpression id(QStringLiteral("\\bid=\"%1(\\d+)\"").arg(prefix));
        int highest = 0;
        for (const QString &file : ChapterFiles) {
            // Scans the decoded text rather than parsed topics, so identifiers anywhere in a file
            // count, including elements readTopics ignores.
            for (const auto &match : id.globalMatch(decoded(m_folder + file)))
                highest = qMax(highest, match.captured(1).toInt());
        }
        return highest;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_dir.path()));
        m_projectFile = m_dir.filePath(QStringLiteral("Sample.vlp"));
        m_folder = m_dir.filePath(QStringLiteral("Sample")) + QLatin1Char('/');
    }

    void cleanup()
    {
        // Any message box during a test fails that test here; clear keeps one test's messages from
        // failing the next.
        QCOMPARE(m_script.messages(), QStringList());
        m_script.clear();
    }

    void filesAreUtf16OnOneLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("endsWithCrLf");
        QTest::newRow("project file") << QStringLiteral("Sample.vlp") << true;
        QTest::newRow("book file") << QStringLiteral("Sample/book.xml") << true;
        for (const QString &file : ChapterFiles)
            QTest::newRow(qPrintable(file)) << QStringLiteral("Sample/") + file << true;
        QTest::newRow("context-help map") << QStringLiteral("Sample/helpcontextid.xml") << false;
    }

    void filesAreUtf16OnOneLine()
    {
        QFETCH(QString, path);
        QFETCH(bool, endsWithCrLf);
        const QByteArray bytes = TestSupport::readAll(m_dir.filePath(path));
        // The first four bytes must be the little-endian UTF-16 byte-order mark, then '<' as one
        // 16-bit unit.
        QVERIFY(bytes.startsWith(QByteArrayView("\xff\xfe<\0", 4)));
        const QString text = decoded(m_dir.filePath(path));
        // Drops the final CR LF only where the row expects one, so the rest must contain no line
        // break at all.
        const QString body = endsWithCrLf ? text.chopped(2) : text;
        QCOMPARE(text.endsWith(QLatin1String("\r\n")), endsWithCrLf);
        QVERIFY(!body.contains(QLatin1Char('\n')) && !body.contains(QLatin1Char('\r')));
    }

    void projectLoads()
    {
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        // The project folder is the Sample subfolder, with its trailing slash.
        QCOMPARE(project.GetProjectFolder(), m_folder);
        QCOMPARE(project.getBookFile(), m_folder + QStringLiteral("book.xml"));
        // A fresh copy of the sample carries no lock ID.
        QCOMPARE(project.GetLockID(), QString());
    }

    void languages()
    {
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        QCOMPARE(project.GetMainLangAbbrev(), QStringLiteral("en"));
        cStack abbreviations;
        project.getLanguages(abbreviations);
        // The two stacks pop in opposite orders: abbreviations come out en, de, while names come
        // out German, English.
        QCOMPARE(popAll(abbreviations), Languages);
        cStack names;
        project.getAllLanguageNames(names);
        QCOMPARE(popAll(names), QStringList({QStringLiteral("German"), QStringLiteral("English")}));
        QCOMPARE(project.getLanguageName(QStringLiteral("de")), QStringLiteral("German"));
        QCOMPARE(project.getLanguageAbrev(QStringLiteral("English")), QStringLiteral("en"));
    }

    void chapters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("id");
        QTest::newRow("first") << QStringLiteral("Getting Started") << QStringLiteral("chapter1");
        QTest::newRow("second") << QStringLiteral("Working with Accounts") << QStringLiteral("chapter2");
        QTest::newRow("third") << QStringLiteral("Reference") << QStringLiteral("chapter3");
    }

    void chapters()
    {
        QFETCH(QString, title);
        QFETCH(QString, id);
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        const QString file = project.getChapterFile(id);
        QCOMPARE(file, m_folder + id + QStringLiteral(".xml"));
        QVERIFY(QFileInfo(file).isFile());
        // The file must open directly with the chapter element and its English title, with nothing
        // before them in the decoded text.
        QVERIFY(decoded(file).startsWith(QStringLiteral("<chapter><title lang=\"en\">") + title + QStringLiteral("</title>")));
    }

    // The project file lists the chapters in the order they were inserted
    // (the second one was retitled last); the book file holds the book's order.
    void chapterOrders()
    {
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        cStack ids;
        project.getChapterIDs(ids);
        QStringList inserted = popAll(ids);
        std::reverse(inserted.begin(), inserted.end());
        // The project file lists insertion order 1, 3, 2, while the book file references the
        // chapters as 1, 2, 3.
        QCOMPARE(inserted, QStringList({QStringLiteral("chapter1"), QStringLiteral("chapter3"), QStringLiteral("chapter2")}));
        const QString book = decoded(project.getBookFile());
        for (const QString &id : inserted)
            QVERIFY(book.contains(QStringLiteral("<!ENTITY %1 SYSTEM \"%1.xml\">").arg(id)));
        // The entity references must follow the time element directly and close the book.
        QVERIFY(book.contains(QStringLiteral("</time>&chapter1;&chapter2;&chapter3;</book>")));
    }

    void countersAboveEveryIdentifier_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("highest");
        // Data rows compute the highest number from the files while the data is built; chapters
        // are numbered up to the file count, 3.
        QTest::newRow("topic") << QStringLiteral("topic") << highestUsed(QStringLiteral("topic"));
        QTest::newRow("subchapter") << QStringLiteral("sub") << highestUsed(QStringLiteral("sub"));
        QTest::newRow("anchor") << QStringLiteral("anchor") << highestUsed(QStringLiteral("anchor"));
        QTest::newRow("chapter") << QStringLiteral("chapter") << ChapterFiles.size();
    }

    void countersAboveEveryIdentifier()
    {
        QFETCH(QString, prefix);
        QFETCH(int, highest);
        // Guards against a pattern that matched nothing, which would make the later comparison
        // pass for any counter.
        QVERIFY(highest > 0);
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        // Maps each prefix to the cProject member that hands out the next identifier, called
        // through a member-function pointer.
        const QMap<QString, QString (cProject::*)()> next{{QStringLiteral("topic"), &cProject::getNewTopicID},
                                                          {QStringLiteral("sub"), &cProject::getNewSubchapterID},
                                                          {QStringLiteral("anchor"), &cProject::getNewAnchorID},
                                                          {QStringLiteral("chapter"), &cProject::getNewChapterID}};
        const QString id = (project.*next.value(prefix))();
        QVERIFY2(id.startsWith(prefix), qPrintable(id));
        // Strictly greater: if topic13 were the highest in the files, topic13 fails and topic14
        // passes.
        QVERIFY2(id.mid(prefix.size()).toInt() > highest, qPrintable(id));
    }

    void bookFileLoads_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("HomeLedger Help");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("HomeLedger-Hilfe");
    }

    void bookFileLoads()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        cBookFile bookFile;
        QVERIFY(bookFile.Load(project.getBookFile()));
        cBook book;
        // Fills book with the properties for lang; only the title differs between the two rows.
        bookFile.getProperties(book, lang);
        QCOMPARE(book.Title(), title);
        QCOMPARE(book.Author(), QStringLiteral("Harbour & Hill Software, Documentation Team"));
        QCOMPARE(book.Version(), QStringLiteral("2.1"));
        QCOMPARE(book.BookDate(), QStringLiteral("6/4/2025"));
        QCOMPARE(book.BookTime(), QStringLiteral("9:15 AM"));
        QCOMPARE(book.BookFile(), project.getBookFile());
    }

    void chapterFilesParse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("topicIds");
        QTest::newRow("chapter1") << ChapterFiles[0]
                                  << QStringList({QStringLiteral("topic1"), QStringLiteral("topic2"), QStringLiteral("topic3")});
        QTest::newRow("chapter2") << ChapterFiles[1]
                                  << QStringList({QStringLiteral("topic4"), QStringLiteral("topic5"), QStringLiteral("topic6"),
                                                  QStringLiteral("topic7"), QStringLiteral("topic8"), QStringLiteral("topic9")});
        QTest::newRow("chapter3") << ChapterFiles[2]
                                  << QStringList({QStringLiteral("topic10"), QStringLiteral("topic11"),
                                                  QStringLiteral("topic12"), QStringLiteral("topic13")});
    }

    void chapterFilesParse()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, topicIds);
        QString error;
        const QList<StoredTopic> topics = readTopics(m_folder + file, error);
        QCOMPARE(error, QString());
        QStringList ids;
        for (const StoredTopic &topic : topics) {
            ids.append(topic.id);
            // QMap keys are sorted, so de comes before en whatever the order in the file.
            QCOMPARE(topic.titles.keys(), QStringList({QStringLiteral("de"), QStringLiteral("en")}));
            QCOMPARE(topic.blocks.keys(), QStringList({QStringLiteral("de"), QStringLiteral("en")}));
        }
        QCOMPARE(ids, topicIds);
    }

    void topicsValidate_data()
    {
        QTest::addColumn<QString>("topic");
        // Each topic gives two rows, one per language, named like topic1/en.
        for (const StoredTopic &topic : allTopics()) {
            for (const QString &lang : Languages)
                QTest::newRow(qPrintable(topic.id + QLatin1Char('/') + lang)) << oneLanguageTopic(topic, lang);
        }
    }

    void topicsValidate()
    {
        QFETCH(QString, topic);
        XmlDocument document;
        // On failure the parser's reason becomes the failure message.
        QVERIFY2(mTemplates::ValidateTopic(topic, document), qPrintable(document.parseError().reason));
    }

    void verifierFindsEveryImage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("unfinished");
        QTest::addColumn<int>("images");
        // Both languages have the same unfinished topics, but the English text uses one more
        // image.
        QTest::newRow("en") << QStringLiteral("en") << 12 << 7;
        QTest::newRow("de") << QStringLiteral("de") << 12 << 6;
    }

    // The whole book with its chapters expanded: one topic complete, every
    // image of a language in that language's folder and there.
    void verifierFindsEveryImage()
    {
        QFETCH(QString, lang);
        QFETCH(int, unfinished);
        QFETCH(int, images);
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        cSAXOutputVerifier verifier;
        verifier.Language(lang);
        verifier.ProjectFolder(project.GetProjectFolder());
        SaxReader reader;
        reader.setContentHandler(&verifier);
        // Expanding external entities pulls in the chapter files that book.xml references;
        // otherwise the verifier would see none of their topics.
        reader.setExternalGeneralEntities(true);
        QVERIFY2(reader.parseURL(project.getBookFile()), qPrintable(reader.lastError().reason));
        QCOMPARE(int(verifier.UncompletedTopics()), unfinished);
        QCOMPARE(verifier.MissingImages(), QString());
        // AllImages is a CR LF separated list; SkipEmptyParts drops the empty piece after the
        // final separator.
        const QStringList used = verifier.AllImages().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(used.size(), images);
        for (const QString &image : used)
            QVERIFY2(image.startsWith(m_folder + QStringLiteral("img/") + lang + QLatin1Char('/')), qPrintable(image));
    }
};

// The tests create no widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_sample)
#include "tst_sample.moc"
