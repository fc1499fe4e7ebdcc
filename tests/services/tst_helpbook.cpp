#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/help/InstalledHelp.h"
#include "platform/sys/ProgramProfile.h"
#include "services/ContextHelpForms.h"
#include "services/ContextHelpMap.h"
#include "services/ContextTopics.h"
#include "services/ProjectVerification.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The programs' own help: its project in the repository opens and verifies
// without a finding, and the build made from it answers every context number
// of its map with a page that shows the number's topic, in every language.
class tst_helpbook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    ScopedScriptedDialogs m_dialogs;
    cProject m_project{ProgramProfile::author()};

    QString projectFolder() const { return m_folder.filePath(u"Help/"_s); }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/docs/help"), m_folder.path()));
        QFile::setPermissions(m_folder.filePath(u"Help.vlp"_s), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(m_project.Load(m_folder.filePath(u"Help.vlp"_s)));
        mCommon::CurrentLanguage = m_project.GetMainLangAbbrev();
    }

    void verifiesWithoutFinding_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << u"en"_s;
        QTest::newRow("German") << u"de"_s;
    }
    void verifiesWithoutFinding()
    {
        QFETCH(QString, language);
        const std::optional<QList<ProjectVerification>> verified = ProjectVerification::verify(m_project, {language});
        QVERIFY(verified);
        const ProjectVerification *found = &verified->first();
        QCOMPARE(found->unfinishedTopics, 0);
        QCOMPARE(found->missingImages, QString());
        QCOMPARE(found->redundantImages, QStringList());
        QVERIFY(found->imageFolderRead);
        QVERIFY(!found->hasFindings());
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // The German pages show pictures of the programs showing German text:
    // none is a copy of the English picture of its name.
    void germanPagesShowGermanPictures()
    {
        const QRegularExpression image(u"<image file=\"img\\\\de\\\\([^\"]+)\""_s);
        cStack chapters;
        m_project.getChapterFiles(chapters);
        int shown = 0;
        while (chapters.Count() > 0) {
            const QString text = TestSupport::readUtf16(chapters.Pop());
            for (const QRegularExpressionMatch &match : image.globalMatch(text)) {
                QFile german(projectFolder() + u"img/de/"_s + match.captured(1));
                QFile english(projectFolder() + u"img/en/"_s + match.captured(1));
                QVERIFY2(german.open(QIODevice::ReadOnly) && english.open(QIODevice::ReadOnly), qPrintable(match.captured(1)));
                QVERIFY2(german.readAll() != english.readAll(), qPrintable(match.captured(1)));
                ++shown;
            }
        }
        QVERIFY(shown > 0);
    }

    // Every number of the map belongs to a topic, every topic's number is in
    // the map, and both programs' main windows and the editor have one.
    void mapAndTopicsAgree()
    {
        ContextHelpForms forms;
        QVERIFY(ContextHelpMap::read(projectFolder() + u"helpcontextid.xml"_s, forms));
        const std::optional<ContextTopics::Topics> topics = ContextTopics::read(m_project.getBookFile());
        QVERIFY(topics);
        QSet<qint32> numbers;
        for (int i = 0; i < forms.count(); ++i)
            numbers.insert(forms.at(i).ID().toInt());
        QCOMPARE(numbers, QSet<qint32>(topics->keyBegin(), topics->keyEnd()));
        for (const QString &name : {u"Author_frmMain"_s, u"dEdit"_s, u"Translator_frmMain"_s, u"frmOutput"_s})
            QVERIFY2(forms.contains(name), qPrintable(name));
    }

    // The build's help: each number opens an existing page holding its topic,
    // in each language; the contents page and both compiled files are there.
    void everyNumberOpensItsTopic_data()
    {
        QTest::addColumn<QLocale::Language>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QLocale::English << u"en"_s;
        QTest::newRow("German") << QLocale::German << u"de"_s;
    }
    void everyNumberOpensItsTopic()
    {
        QFETCH(QLocale::Language, locale);
        QFETCH(QString, language);
        QLocale::setDefault(QLocale(locale));
        const InstalledHelp help(QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR "/author.chm"));
        QCOMPARE(help.language(), language);
        QVERIFY(QFileInfo(help.contentsPage()).isFile());
        QVERIFY(QFileInfo(help.compiledFile()).size() > 0);
        const std::optional<ContextTopics::Topics> topics = ContextTopics::read(m_project.getBookFile());
        QVERIFY(topics && !topics->isEmpty());
        for (auto topic = topics->cbegin(); topic != topics->cend(); ++topic) {
            const QUrl page = help.page(topic.key());
            QCOMPARE(page.fragment(), topic.value());
            QFile file(page.toLocalFile());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page.toString()));
            QVERIFY(QString::fromUtf8(file.readAll()).contains(u"name=\"%1\""_s.arg(topic.value())));
        }
        QLocale::setDefault(QLocale(QLocale::English));
    }
};

QTEST_MAIN(tst_helpbook)
#include "tst_helpbook.moc"
