#include "common/ChildAsUser.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

// The build of the programs' own help refuses a help project with findings.
class tst_helpbuild : public QObject
{
    Q_OBJECT

private slots:
    // Each row starts from the programs' own help project, which verifies
    // cleanly: only the one change can stop the build.
    void refusesFindings_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("finding");
        QTest::newRow("an unfinished topic") << QStringLiteral("unlocked")
                                             << QStringLiteral("language de: 1 unfinished topics, 0 topics without a block");
        QTest::newRow("a topic without a title") << QStringLiteral("untitled")
                                                 << QStringLiteral("language de: 1 unfinished topics, 0 topics without a block");
        QTest::newRow("a topic without a block") << QStringLiteral("block")
                                                 << QStringLiteral("language de: 0 unfinished topics, 1 topics without a block");
        QTest::newRow("a missing image") << QStringLiteral("missing") << QStringLiteral("  missing image ");
        QTest::newRow("a redundant image") << QStringLiteral("redundant") << QStringLiteral("  redundant image ");
    }

    // The finding is named, the build stops before any output run, and
    // nothing is placed in the program folder.
    void refusesFindings()
    {
        QFETCH(QString, change);
        QFETCH(QString, finding);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString project = dir.filePath(QStringLiteral("project"));
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/docs/help"), project));
        const QString folder = project + QStringLiteral("/Help/");
        const QString chapter = folder + QStringLiteral("chapter1.xml");
        const QString text = ProjectFiles::utf16Text(chapter);
        // The first German title of a topic, and the first German block.
        static const QRegularExpression title(QStringLiteral("<title lang=\"de\" state=\"complete\"[^>]*>[^<]*</title>"));
        static const QRegularExpression block(QStringLiteral("<onelang lang=\"de\">.*?</onelang>"));
        const QRegularExpressionMatch germanTitle = title.match(text);
        const QRegularExpressionMatch germanBlock = block.match(text);
        QVERIFY(germanTitle.hasMatch() && germanBlock.hasMatch());
        QString changed = text;
        QString image;
        if (change == QLatin1String("unlocked"))
            changed.replace(germanTitle.capturedStart(), germanTitle.capturedLength(),
                            germanTitle.captured().replace(QStringLiteral("\"complete\""), QStringLiteral("\"uncomplete\"")));
        else if (change == QLatin1String("untitled"))
            changed.remove(germanTitle.capturedStart(), germanTitle.capturedLength());
        else if (change == QLatin1String("block"))
            changed.remove(germanBlock.capturedStart(), germanBlock.capturedLength());
        else if (change == QLatin1String("missing"))
            image = folder + QStringLiteral("img/en/author_main.png");
        else if (change == QLatin1String("redundant"))
            image = folder + QStringLiteral("img/en/unused.png");
        QVERIFY(TestSupport::writeAll(chapter, ProjectFiles::utf16Bytes(changed)));
        if (change == QLatin1String("missing"))
            QVERIFY(QFile::remove(image));
        else if (change == QLatin1String("redundant"))
            QVERIFY(TestSupport::writeAll(image, "x"));
        // An empty program folder: a build that went on could place nothing
        // into the real one.
        const QString programFolder = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(programFolder));
        QProcess build;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLUMOR_PROGRAM_DIR"), programFolder);
        build.setProcessEnvironment(environment);
        build.start(QStringLiteral(VELLUMOR_HELPBUILD),
                    {project + QStringLiteral("/Help.vlp"), QStringLiteral("en"), dir.filePath(QStringLiteral("work"))});
        QVERIFY(build.waitForFinished(TestSupport::ChildLimit));
        const QString errors = QString::fromUtf8(build.readAllStandardError());

        QCOMPARE(build.exitStatus(), QProcess::NormalExit);
        QCOMPARE(build.exitCode(), 1);
        // An image finding names the image, in the copy the build verified.
        const QString named = image.isEmpty() ? QString() : QStringLiteral("[^\n]*/") + image.section(u'/', -3);
        QVERIFY2(errors.contains(QRegularExpression(QRegularExpression::escape(finding) + named)), qPrintable(errors));
        QVERIFY2(errors.trimmed().endsWith(QStringLiteral("help en: the help project does not verify cleanly")), qPrintable(errors));
        QCOMPARE(QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // What the build placed in the program folder, the help included, is
    // read by any user: as an unprivileged user, every file there opens
    // and every folder lists.
    void installedReadableByOthers()
    {
        if (::geteuid() != 0 && !ChildAsUser::isChild())
            QSKIP("Only root can run this as another user");
        if (ChildAsUser::handedTo(ChildAsUser::nobody()))
            return; // the child's verdict is the row's
        const QString programFolder = qEnvironmentVariable("VELLUMOR_PROGRAM_DIR");
        QVERIFY(QFileInfo::exists(programFolder + QStringLiteral("/author.chm")));
        QVERIFY(QFileInfo::exists(programFolder + QStringLiteral("/help/en/index.html")));
        QStringList unreadable;
        QDirIterator entries(programFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.nextFileInfo());
            // The system's own files behind the links are not the build's.
            if (entry.isSymLink())
                continue;
            if (entry.isDir() ? !QDir(entry.filePath()).isReadable() : !QFile(entry.filePath()).open(QIODevice::ReadOnly))
                unreadable << entry.filePath();
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
    }

    // Built under a umask that lets no one else read, from a help project
    // whose copy only its owner reads, the help still goes into the
    // program folder as 0644 files in 0755 folders.
    void placedReadableWhateverTheUmask()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString project = dir.filePath(QStringLiteral("project"));
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/docs/help"), project));
        QDirIterator sources(project, QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext())
            QVERIFY(QFile::setPermissions(sources.next(), QFile::ReadOwner | QFile::WriteOwner));
        const QString programFolder = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(programFolder));
        QProcess build;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLUMOR_PROGRAM_DIR"), programFolder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        build.setProcessEnvironment(environment);
        build.setChildProcessModifier([] { ::umask(077); });
        // The stylesheets and tools the output runs need, as the program folder has them.
        const QString installed = qEnvironmentVariable("VELLUMOR_PROGRAM_DIR");
        for (const QString &name : {QStringLiteral("xsl"), QStringLiteral("saxon"), QStringLiteral("fop"), QStringLiteral("conf.xml"),
                                    QStringLiteral("langs.xml")})
            QVERIFY(QFile::link(installed + QLatin1Char('/') + name, programFolder + QLatin1Char('/') + name));
        build.start(QStringLiteral(VELLUMOR_HELPBUILD),
                    {project + QStringLiteral("/Help.vlp"), QStringLiteral("en"), dir.filePath(QStringLiteral("work"))});
        QVERIFY(build.waitForFinished(TestSupport::ChildLimit));
        QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());

        const QMap<QString, unsigned> modes = ProjectFiles::modes(programFolder);
        QStringList wrong;
        for (auto entry = modes.cbegin(); entry != modes.cend(); ++entry) {
            if (QFileInfo(programFolder + QLatin1Char('/') + entry.key()).isSymLink())
                continue;
            const unsigned expected = entry.key().endsWith(u'/') ? 0755u : 0644u;
            if (entry.value() != expected)
                wrong << QStringLiteral("%1 %2").arg(entry.key()).arg(entry.value(), 0, 8);
        }
        QVERIFY(modes.contains(QStringLiteral("author.chm")));
        QVERIFY(modes.contains(QStringLiteral("help/en/contexts.txt")));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_helpbuild)
#include "tst_helpbuild.moc"
