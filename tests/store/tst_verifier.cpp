/*
 * Tests cSAXOutputVerifier, which gathers figures while BookElements::readWholeBook parses a book:
 * how many topics of a language are unfinished or have no block, and which images that language's
 * blocks use, lack or point outside the project with. verify() sets the language and project
 * folder before the parse, and the results are read from the verifier afterwards. Several
 * languages can be checked in one parse through Languages and Found. Other tests cover errors
 * raised during the parse, and how ImagePath and ImageFolder resolve stored backslash paths
 * against the project's img folder.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "store/BookElements.h"
#include "store/ImageFolder.h"
#include "store/ImagePath.h"
#include "store/StoreError.h"
#include "store/cSAXOutputVerifier.h"

#include <QtTest>

namespace {

// The calling protocol of every caller: language and folder, then one parse
// of the book file with its chapters read in place.
bool verify(cSAXOutputVerifier &verifier, const QString &language, const QString &projectFolder)
{
    verifier.Language(language);
    verifier.ProjectFolder(projectFolder);
    // book.xml is appended directly, so projectFolder must end in a separator.
    return BookElements::readWholeBook(projectFolder + QStringLiteral("book.xml"), verifier);
}

QString lines(const QStringList &entries, const QString &folder)
{
    QString text;
    for (const QString &entry : entries)
        text += folder + entry + QStringLiteral("\r\n");
    return text;
}

} // namespace

class tst_verifier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Copy of the book fixture, ending in '/'.
    QString m_project;
    // Copy of the sample project, ending in '/'.
    QString m_sample;

    // A project folder whose one chapter holds the given topics.
    QString projectWith(const QString &name, const QByteArray &topics)
    {
        // Each name gets its own folder, so one row's book does not overwrite another's.
        const QString folder = m_dir.filePath(name) + QLatin1Char('/');
        QDir().mkpath(folder);
        // book.xml pulls chapter1.xml in through an external entity, so the chapter is read within
        // the same parse.
        TestSupport::writeAll(folder + QStringLiteral("book.xml"),
                              "<?xml version=\"1.0\"?><!DOCTYPE book [<!ENTITY chapter1 SYSTEM \"chapter1.xml\">]>"
                              "<book><title lang=\"en\">Book</title>&chapter1;</book>");
        TestSupport::writeAll(folder + QStringLiteral("chapter1.xml"),
                              "<chapter><title lang=\"en\">C</title>" + topics + "</chapter>");
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The fixture is copied, so the links and files that later tests write go into the copy.
        m_project = m_dir.filePath(QStringLiteral("book")) + QLatin1Char('/');
        QVERIFY(TestSupport::copyTree(TestSupport::fixture(QStringLiteral("trees/book")), m_project));
        m_sample = m_dir.filePath(QStringLiteral("sample")) + QLatin1Char('/');
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample/Sample"), m_sample));
        // Where "img\..\..\outside.png" leads: it exists, yet is not an image of the project.
        QVERIFY(TestSupport::writeAll(m_dir.filePath(QStringLiteral("outside.png")), "x"));
    }

    // Unfinished topics of the language only, and the topics without a block
    // in it; images of its blocks in document order, tables included, each
    // use listed; missing ones again.
    void countsAndLists_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("uncompleted");
        QTest::addColumn<int>("withoutBlock");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("absent"); // of the missing ones, those with nothing at their path
        // topic6 and topic7 have an English block but no English title.
        QTest::newRow("en") << false << "en" << 8 << 1
                            << QStringList{QStringLiteral("img/en/a.png"), QStringLiteral("img/en/b.png"), QStringLiteral("img/en/missing.png"), QStringLiteral("img/en/a.png"),
                                           QStringLiteral("img/en/d.png"), QStringLiteral("img/../../outside.png"), QStringLiteral("img/en/dir.png"), QStringLiteral("img/en/b.png")}
                            << QStringList{QStringLiteral("img/en/missing.png"), QStringLiteral("img/../../outside.png"), QStringLiteral("img/en/dir.png")}
                            << QStringList{QStringLiteral("img/en/missing.png")};
        // German uses c.png twice. Each use is listed and none of them is missing.
        QTest::newRow("de") << false << "de" << 6 << 0 << QStringList{QStringLiteral("img/de/c.png"), QStringLiteral("img/de/c.png")} << QStringList{} << QStringList{};
        // No topic has a French part, so all 13 count as without a block and no image is listed.
        QTest::newRow("language the project lacks") << false << "fr" << 0 << 13 << QStringList{} << QStringList{} << QStringList{};
        // EN matches no lang value, so it counts like a language the project lacks.
        QTest::newRow("letter case counts") << false << "EN" << 0 << 13 << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("sample en") << true << "en" << 12 << 0
                                   << QStringList{QStringLiteral("img/en/main_window.png"), QStringLiteral("img/en/main_window.png"), QStringLiteral("img/en/icon_new.png"), QStringLiteral("img/en/icon_import.png"),
                                                  QStringLiteral("img/en/icon_reports.png"), QStringLiteral("img/en/account_dialog.png"), QStringLiteral("img/en/budget_chart.jpg")}
                                   << QStringList{} << QStringList{};
        // German lists one image fewer than English in the sample.
        QTest::newRow("sample de") << true << "de" << 12 << 0
                                   << QStringList{QStringLiteral("img/de/main_window.png"), QStringLiteral("img/de/main_window.png"), QStringLiteral("img/de/icon_new.png"), QStringLiteral("img/de/icon_import.png"),
                                                  QStringLiteral("img/de/icon_reports.png"), QStringLiteral("img/de/account_dialog.png")}
                                   << QStringList{} << QStringList{};
    }

    void countsAndLists()
    {
        QFETCH(bool, sample);
        QFETCH(QString, language);
        QFETCH(int, uncompleted);
        QFETCH(int, withoutBlock);
        QFETCH(QStringList, all);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, absent);
        // Scripted dialogs catch any message, and the list of messages must stay empty.
        ScopedScriptedDialogs dialogs;
        cSAXOutputVerifier verifier;
        const QString project = sample ? m_sample : m_project;
        QVERIFY(verify(verifier, language, project));
        QCOMPARE(int(verifier.UncompletedTopics()), uncompleted);
        QCOMPARE(int(verifier.TopicsWithoutBlock()), withoutBlock);
        // The count the questions before Output and Export use.
        QCOMPARE(verifier.IncompleteTopics(), uncompleted + withoutBlock);
        // Every use is listed in document order, so an image used twice appears twice.
        QCOMPARE(verifier.AllImages(), lines(all, project));
        // In the en row, outside.png and dir.png are missing although something exists at their
        // paths. Only missing.png is also absent.
        QCOMPARE(verifier.MissingImages(), lines(missing, project));
        QCOMPARE(verifier.AbsentImages(), lines(absent, project));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Several languages verified in one parse: each finds what a parse for
    // it alone finds, a language the project lacks among them.
    void languagesInOneParse_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::newRow("book") << false;
        QTest::newRow("sample") << true;
    }
    void languagesInOneParse()
    {
        QFETCH(bool, sample);
        ScopedScriptedDialogs dialogs;
        const QString project = sample ? m_sample : m_project;
        const QStringList languages{QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("en")};
        cSAXOutputVerifier together;
        // Languages takes several languages at once. Found gives one Findings per language, in the
        // order given.
        together.Languages(languages);
        together.ProjectFolder(project);
        QVERIFY(BookElements::readWholeBook(project + QStringLiteral("book.xml"), together));
        QCOMPARE(together.Found().size(), languages.size());
        for (qsizetype i = 0; i < languages.size(); ++i) {
            cSAXOutputVerifier alone;
            // A fresh verifier for this language alone gives the figures to compare with.
            QVERIFY(verify(alone, languages.at(i), project));
            const cSAXOutputVerifier::Findings &found = together.Found().at(i);
            QCOMPARE(found.uncompleted, alone.UncompletedTopics());
            QCOMPARE(found.withoutBlock, alone.TopicsWithoutBlock());
            QCOMPARE(found.allImages, alone.AllImages());
            QCOMPARE(found.missingImages, alone.MissingImages());
        }
        // de comes first and must find unfinished topics, so the comparison is not only between
        // empty results.
        QVERIFY(together.Found().first().uncompleted > 0);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void eachTopicCountedOnce_data()
    {
        QTest::addColumn<QByteArray>("topic");
        QTest::addColumn<int>("uncompleted");
        QTest::addColumn<int>("withoutBlock");
        // Empty or uncomplete state counts as not locked, but only when the topic has an en block.
        QTest::newRow("block, title not locked") << QByteArray("<title lang=\"en\" state=\"uncomplete\">T</title><onelang lang=\"en\"></onelang>") << 1 << 0;
        QTest::newRow("block, title locked") << QByteArray("<title lang=\"en\" state=\"complete\">T</title><onelang lang=\"en\"></onelang>") << 0 << 0;
        QTest::newRow("no block, title not locked") << QByteArray("<title lang=\"en\" state=\"uncomplete\">T</title>") << 0 << 1;
        // A locked title does not help a topic without a block: it still counts as without block.
        QTest::newRow("no block, title locked") << QByteArray("<title lang=\"en\" state=\"complete\">T</title>") << 0 << 1;
        // Titles with an empty state and a German block do not count: without an en block the
        // topic goes under without block only.
        QTest::newRow("another language's block only")
            << QByteArray("<title lang=\"en\" state=\"\">T</title><title lang=\"de\" state=\"\">T</title><onelang lang=\"de\"></onelang>") << 0 << 1;
        // Nothing to lock: the block is there, its title is not.
        QTest::newRow("block, no title") << QByteArray("<onelang lang=\"en\"></onelang>") << 1 << 0;
        // A German title is not the en title, so nothing locks the en block and the topic counts
        // as unfinished.
        QTest::newRow("block, another language's title only")
            << QByteArray("<title lang=\"de\" state=\"complete\">T</title><onelang lang=\"en\"></onelang>") << 1 << 0;
        // The row name describes en: the only title and state are German.
        QTest::newRow("no block, no title") << QByteArray("<title lang=\"de\" state=\"complete\">T</title>") << 0 << 1;
    }

    // A topic is counted under the one line that fits it best: one that has
    // no block in the language is not also counted as not locked.
    void eachTopicCountedOnce()
    {
        QFETCH(QByteArray, topic);
        QFETCH(int, uncompleted);
        QFETCH(int, withoutBlock);
        // The data tag, with every run of non-word characters turned into '_', names the row's own
        // folder.
        const QString folder = projectWith(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")),
                                           "<topic id=\"topic1\">" + topic + "</topic>");
        cSAXOutputVerifier verifier;
        QVERIFY(verify(verifier, QStringLiteral("en"), folder));
        QCOMPARE(int(verifier.UncompletedTopics()), uncompleted);
        QCOMPARE(int(verifier.TopicsWithoutBlock()), withoutBlock);
    }

    // An attribute the verifier needs and that is missing ends the parse with
    // StoreError, keeping what was gathered.
    void missingAttribute_data()
    {
        QTest::addColumn<QByteArray>("topics");
        // topic1 is counted before the bad topic2, so the count of 1 afterwards shows that what
        // was gathered outlives the error.
        const QByteArray counted = "<topic id=\"topic1\"><title lang=\"en\" state=\"\">A</title><onelang lang=\"en\"></onelang></topic>";
        // The en title has no state.
        QTest::newRow("title state in the language") << counted + "<topic id=\"topic2\"><title lang=\"en\">B</title></topic>";
        // The title has no lang.
        QTest::newRow("topic title lang") << counted + "<topic id=\"topic2\"><title state=\"\">B</title></topic>";
        // The onelang has no lang.
        QTest::newRow("onelang lang") << counted + "<topic id=\"topic2\"><onelang></onelang></topic>";
        // The en image has no file.
        QTest::newRow("image file in the language") << counted + "<topic id=\"topic2\"><onelang lang=\"en\"><image></image></onelang></topic>";
    }

    void missingAttribute()
    {
        QFETCH(QByteArray, topics);
        cSAXOutputVerifier verifier;
        // Only spaces are replaced; these tags have no other characters that a folder name would
        // need changed.
        const QString folder = projectWith(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')), topics);
        QVERIFY_THROWS_EXCEPTION(StoreError, verify(verifier, QStringLiteral("en"), folder));
        QCOMPARE(int(verifier.UncompletedTopics()), 1);
    }

    // A second topic or subchapter with an identifier read before ends the
    // parse with StoreError naming the file, the place and the identifier,
    // whatever language the topic has: output would publish it, and the
    // book tree could not show it.
    void duplicateIdentifier_data()
    {
        QTest::addColumn<QByteArray>("topics");
        QTest::addColumn<QString>("element");
        const QByteArray counted = "<topic id=\"topic1\"><title lang=\"en\" state=\"\">A</title><onelang lang=\"en\"></onelang></topic>";
        // The duplicate has only a German title, which shows the check does not depend on the
        // language.
        QTest::newRow("topic") << counted + "<topic id=\"topic1\"><title lang=\"de\" state=\"\">B</title></topic>" << QStringLiteral("topic");
        QTest::newRow("subchapter") << counted + "<subchapter id=\"topic1\"><title lang=\"en\">S</title></subchapter>" << QStringLiteral("subchapter");
    }

    void duplicateIdentifier()
    {
        QFETCH(QByteArray, topics);
        QFETCH(QString, element);
        cSAXOutputVerifier verifier;
        const QString folder = projectWith(QStringLiteral("duplicate_") + element, topics);
        QString raised;
        try {
            // The error is caught to read its description. If none is raised, raised stays empty
            // and the pattern below fails.
            verify(verifier, QStringLiteral("en"), folder);
        } catch (const StoreError &error) {
            raised = error.description();
        }
        QVERIFY2(QRegularExpression(QStringLiteral("^\"chapter1\\.xml\", line 1, column \\d+: Duplicate identifier \"topic1\" in element \"")
                                    + element + QStringLiteral("\"$"))
                     .match(raised)
                     .hasMatch(),
                 qPrintable(raised));
        QCOMPARE(int(verifier.UncompletedTopics()), 1);
    }

    // What is not read is not needed: a title of another language without a
    // state, an image of another language without a file.
    void otherLanguagesNeedLess()
    {
        cSAXOutputVerifier verifier;
        // The German title has no state and its image has no file; an en run reads neither.
        const QString folder = projectWith(QStringLiteral("lenient"),
                                           "<topic id=\"topic1\"><title lang=\"de\">B</title>"
                                           "<onelang lang=\"de\"><image></image></onelang></topic>");
        QVERIFY(verify(verifier, QStringLiteral("en"), folder));
        QCOMPARE(int(verifier.UncompletedTopics()), 0);
        QCOMPARE(verifier.AllImages(), QString());
    }

    // No project loaded: the book file path is empty, nothing is read or shown.
    void emptyBookPathReadsNothing()
    {
        ScopedScriptedDialogs dialogs;
        cSAXOutputVerifier verifier;
        verifier.Language(QStringLiteral("en"));
        // An empty path returns true without reading the book or showing a message.
        QVERIFY(BookElements::readWholeBook(QString(), verifier));
        QCOMPARE(int(verifier.UncompletedTopics()), 0);
        QCOMPARE(verifier.AllImages(), QString());
        QCOMPARE(verifier.MissingImages(), QString());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A 32,768th unfinished topic overflows the 16-bit count.
    void countOverflows()
    {
        QByteArray topics;
        // Each topic has an identifier of its own.
        const auto topic = [](int number) {
            return "<topic id=\"t" + QByteArray::number(number) + "\"><title lang=\"en\" state=\"\">T</title><onelang lang=\"en\"></onelang></topic>";
        };
        // Reserves room for 32,768 topics up front; the topic with the highest number is the
        // longest.
        topics.reserve(topic(32768).size() * 32768);
        // 32,767 topics, t0 to t32766, is the largest count that still passes.
        for (int i = 0; i < 32767; ++i)
            topics += topic(i);
        const QString full = projectWith(QStringLiteral("full"), topics);
        cSAXOutputVerifier verifier;
        QVERIFY(verify(verifier, QStringLiteral("en"), full));
        QCOMPARE(int(verifier.UncompletedTopics()), 32767);

        // Adding t32767 makes 32,768 unfinished topics, and the parse must raise StoreError.
        const QString over = projectWith(QStringLiteral("over"), topics + topic(32767));
        cSAXOutputVerifier overflowing;
        QVERIFY_THROWS_EXCEPTION(StoreError, verify(overflowing, QStringLiteral("en"), over));
    }

    // Stored image paths are read with "/" and only inside the image folder.
    void imagePaths_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("exists");
        // Stored paths use backslashes. resolve gives a path under img/ with '/', or an empty
        // string for a path outside the image folder.
        QTest::newRow("image") << "img\\en\\a.png" << true << true;
        QTest::newRow("missing") << "img\\en\\none.png" << true << false;
        QTest::newRow("folder") << "img\\en\\dir.png" << true << false;
        // Stepping out of en and back in still resolves to a.png.
        QTest::newRow("steps back in") << "img\\en\\..\\en\\a.png" << true << true;
        // book.xml is in the project but not under img, so it is not inside.
        QTest::newRow("outside the image folder") << "book.xml" << false << false;
        QTest::newRow("outside the project") << "img\\..\\..\\outside.png" << false << false;
        QTest::newRow("absolute") << "/etc/hostname" << false << false;
        // A link under img whose target lies outside the project counts as inside by its path but
        // does not exist.
        QTest::newRow("link to outside") << "img\\en\\link.png" << true << false;
        QTest::newRow("link to an image inside") << "img\\en\\inner.png" << true << true;
        // Spaces, '#', '%' and a character outside the Basic Multilingual Plane must pass through
        // as written.
        QTest::newRow("odd name") << "img\\en\\# 50% \U0001F600.png" << true << true;
        // Letter case counts: A.png does not find a.png.
        QTest::newRow("letter case counts") << "img\\en\\A.png" << true << false;
        QTest::newRow("in a folder of its own") << "img\\en\\dir.png\\a.png" << true << false;
        // Values that cleaning changes are cleaned; the others are taken as they stand.
        QTest::newRow("a step of one dot") << "img\\.\\en\\a.png" << true << true;
        QTest::newRow("an empty step") << "img\\\\en\\a.png" << true << true;
        QTest::newRow("ends in a separator") << "img\\en\\a.png\\" << true << true;
        QTest::newRow("starts with a dot step") << ".\\img\\en\\a.png" << true << true;
        // ..\book leaves the project folder, which is named book, and enters it again, so the path
        // resolves inside.
        QTest::newRow("steps out and back in") << "..\\book\\img\\en\\a.png" << true << true;
        // A leading ':' is a Qt resource path, and it is not accepted.
        QTest::newRow("resource path") << ":img\\en\\a.png" << false << false;
        // A leading backslash roots the path, so it does not count as inside.
        QTest::newRow("rooted with a backslash") << "\\img\\en\\a.png" << false << false;
        QTest::newRow("the image folder itself") << "img" << false << false;
        // Matching is by whole folder name, so img2 is not img.
        QTest::newRow("a name that starts like it") << "img2\\en\\a.png" << false << false;
    }

    void imagePaths()
    {
        QFETCH(QString, file);
        QFETCH(bool, inside);
        QFETCH(bool, exists);
        // The links are made on every row. The results are ignored, so repeating the calls on
        // later rows changes nothing.
        QFile::link(m_dir.filePath(QStringLiteral("outside.png")), m_project + QStringLiteral("img/en/link.png"));
        QFile::link(m_project + QStringLiteral("img/en/a.png"), m_project + QStringLiteral("img/en/inner.png"));
        QVERIFY(TestSupport::writeAll(m_project + QStringLiteral("img/en/# 50% \U0001F600.png"), "x"));
        const QString resolved = ImagePath::resolve(m_project, file);
        // An empty result means the path falls outside the image folder.
        QCOMPARE(!resolved.isEmpty(), inside);
        if (inside)
            QVERIFY(resolved.startsWith(m_project + QStringLiteral("img/")));
        // ImagePath::exists and ImageFolder::exists must agree. The second ImageFolder call checks
        // the answer it gives once it has looked the image up.
        QCOMPARE(ImagePath::exists(m_project, file), exists);
        ImageFolder images(m_project);
        QCOMPARE(images.exists(file), exists);
        QCOMPARE(images.exists(file), exists);
    }

    // One verification looks each distinct image up once, however often it
    // is used: its first answer stands for the rest of the run.
    void imagesAreLookedUpOncePerRun()
    {
        const QString file = QStringLiteral("img\\en\\late.png");
        const QString path = m_project + QStringLiteral("img/en/late.png");
        ImageFolder images(m_project);
        // The first answer, false, is kept by this ImageFolder even after the file has been
        // written.
        QVERIFY(!images.exists(file));
        QVERIFY(TestSupport::writeAll(path, "x"));
        QVERIFY(!images.exists(file));
        // A new ImageFolder looks again and finds the file.
        QVERIFY(ImageFolder(m_project).exists(file));
        // The file is removed so the project copy holds no late.png afterwards.
        QVERIFY(QFile::remove(path));
    }
};

QTEST_MAIN(tst_verifier)
#include "tst_verifier.moc"
