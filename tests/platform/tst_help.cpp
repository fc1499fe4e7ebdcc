#include "common/RecordingHelpViewer.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/help/HtmlHelp.h"
#include "platform/help/InstalledHelp.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The programs' help call: which page of the framed help, or which compiled
// file, a context number opens in the user's language, and what a missing
// file tells.
class tst_help : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    ScriptedDialogs m_dialogs;

    QString helpFile() const { return m_folder.filePath(u"author.chm"_s); }
    QUrl page(const QString &relative) const
    {
        QUrl url = QUrl::fromLocalFile(m_folder.filePath(relative.section(u'#', 0, 0)));
        if (relative.contains(u'#'))
            url.setFragment(relative.section(u'#', 1));
        return url;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::copyTree(TestSupport::fixture(u"help"_s), m_folder.path()));
        Dialogs::setProgramTitle(u"Author"_s);
        setDialogs(&m_dialogs);
    }
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_dialogs.clear();
    }
    void cleanupTestCase() { setDialogs(nullptr); }

    // The page of a number in the user's language; the contents for 0 and for
    // a number the help does not map; the main language where the help has
    // none of the user's.
    void pageOfContextNumber_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<int>("contextId");
        QTest::addColumn<QString>("page");
        QTest::newRow("contents") << QLocale::English << 0 << u"help/en/index.html"_s;
        QTest::newRow("main window") << QLocale::English << 1 << u"help/en/ch01.html#topic1"_s;
        QTest::newRow("a second anchor of one page") << QLocale::English << 2 << u"help/en/ch01.html#topic2"_s;
        QTest::newRow("a page without anchor") << QLocale::English << 3 << u"help/en/ch02.html"_s;
        QTest::newRow("unmapped number") << QLocale::English << 77 << u"help/en/index.html"_s;
        QTest::newRow("German contents") << QLocale::German << 0 << u"help/de/index.html"_s;
        QTest::newRow("German page") << QLocale::German << 4 << u"help/de/ch02.html#topic3"_s;
        QTest::newRow("French falls back to English") << QLocale::French << 4 << u"help/en/ch02.html#topic3"_s;
    }
    void pageOfContextNumber()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(int, contextId);
        QFETCH(QString, page);
        QLocale::setDefault(QLocale(language));
        RecordingHelpViewer viewer(true);
        HtmlHelp::show(helpFile(), contextId, false);
        QCOMPARE(viewer.pages, QList<QUrl>{this->page(page)});
        QVERIFY(viewer.compiled.isEmpty());
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // The compiled file opens only where the settings ask for it and the
    // desktop has a viewer; in the user's language when there is one.
    void compiledFile_data()
    {
        QTest::addColumn<bool>("preferred");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("compiled");
        QTest::newRow("asked for, viewer") << true << true << QLocale::English << u"author.chm"_s;
        QTest::newRow("asked for, viewer, German") << true << true << QLocale::German << u"author_de.chm"_s;
        QTest::newRow("asked for, no viewer") << true << false << QLocale::English << QString();
        QTest::newRow("not asked for, viewer") << false << true << QLocale::English << QString();
    }
    void compiledFile()
    {
        QFETCH(bool, preferred);
        QFETCH(bool, registered);
        QFETCH(QLocale::Language, language);
        QFETCH(QString, compiled);
        QLocale::setDefault(QLocale(language));
        RecordingHelpViewer viewer(registered);
        HtmlHelp::show(helpFile(), 1, preferred);
        if (compiled.isEmpty()) {
            QVERIFY(viewer.compiled.isEmpty());
            QCOMPARE(viewer.pages.size(), 1);
        } else {
            QCOMPARE(viewer.compiled, QStringList{m_folder.filePath(compiled)});
            QVERIFY(viewer.pages.isEmpty());
        }
    }

    // A help that is not there is named in the message, and nothing opens.
    void missingFileIsNamed_data()
    {
        QTest::addColumn<bool>("compiled");
        QTest::addColumn<QString>("missing");
        QTest::newRow("framed") << false << u"help/en/index.html"_s;
        QTest::newRow("compiled") << true << u"author.chm"_s;
    }
    void missingFileIsNamed()
    {
        QFETCH(bool, compiled);
        QFETCH(QString, missing);
        QTemporaryDir empty;
        RecordingHelpViewer viewer(true);
        HtmlHelp::show(empty.filePath(u"author.chm"_s), 1, compiled);
        QVERIFY(viewer.pages.isEmpty());
        QVERIFY(viewer.compiled.isEmpty());
        QCOMPARE(m_dialogs.messages(),
                 QStringList{u"The help file \"%1\" does not exist!"_s.arg(empty.filePath(missing))});
        QCOMPARE(m_dialogs.shown().first().style, int(Dialogs::Exclamation));
    }

    // The list a build writes is the list a help call reads.
    void contextPagesReadAsWritten()
    {
        QTemporaryDir folder;
        const InstalledHelp::ContextPages pages{{1, u"ch01.html#topic1"_s}, {20, u"ch03s02.html"_s}};
        QVERIFY(InstalledHelp::writeContextPages(folder.path(), pages));
        QCOMPARE(InstalledHelp::readContextPages(folder.path()), pages);
        QVERIFY(InstalledHelp::readContextPages(m_folder.filePath(u"none"_s)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_help)
#include "tst_help.moc"
