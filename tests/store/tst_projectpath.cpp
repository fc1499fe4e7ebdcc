#include "common/TestSupport.h"
#include "store/ProjectPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A path a file of a project names is taken only inside the project, plain,
// and where it resolves inside the project's folders: those the user linked
// to another disk are the project's, any other link must stay inside them.
class tst_projectpath : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("refusal"); // what a refusal says of it
        QTest::newRow("beside the project file") << QStringLiteral(".Book.vlp.AAAAAA") << true << QString();
        QTest::newRow("in the project's own folder") << QStringLiteral("Book/chapter1.xml") << true << QString();
        QTest::newRow("not there yet") << QStringLiteral("Book/new/chapter9.xml") << true << QString();
        QTest::newRow("below a file") << QStringLiteral("Book/chapter1.xml/x") << true << QString();
        QTest::newRow("a link that stays inside") << QStringLiteral("Book/same/chapter1.xml") << true << QString();
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false << QStringLiteral("no plain path");
        QTest::newRow("parent folder") << QStringLiteral("Book/../../outside") << false << QStringLiteral("no plain path");
        QTest::newRow("parent folder at the start") << QStringLiteral("../outside") << false << QStringLiteral("no plain path");
        QTest::newRow("this folder") << QStringLiteral("./Book.vlp") << false << QStringLiteral("no plain path");
        QTest::newRow("empty step") << QStringLiteral("Book//chapter1.xml") << false << QStringLiteral("no plain path");
        QTest::newRow("empty") << QString() << false << QStringLiteral("no plain path");
        QTest::newRow("backslash") << QStringLiteral("Book\\chapter1.xml") << false << QStringLiteral("no plain path");
        QTest::newRow("NUL") << QStringLiteral("Book/chapter1.xml") + QChar() + QStringLiteral("x") << false
                             << QStringLiteral("no plain path");
        QTest::newRow("through a linked folder") << QStringLiteral("Book/linked/secret.txt") << false
                                                 << QStringLiteral("\"Book/linked\" is a symbolic link that leads out");
        QTest::newRow("a linked folder itself") << QStringLiteral("Book/linked") << false
                                                << QStringLiteral("\"Book/linked\" is a symbolic link that leads out");
        QTest::newRow("a linked file") << QStringLiteral("Book/chapter2.xml") << false
                                       << QStringLiteral("\"Book/chapter2.xml\" is a symbolic link that leads out");
        QTest::newRow("a dangling link") << QStringLiteral("Book/dangling") << false
                                         << QStringLiteral("\"Book/dangling\" is a symbolic link that leads nowhere");
        QTest::newRow("a linked folder beside the project file") << QStringLiteral("elsewhere/secret.txt") << false
                                                                 << QStringLiteral("\"elsewhere\" is a symbolic link that leads out");
    }

    // A link inside the project folder leads out of it (to a folder and a
    // file outside, or nowhere): refused, naming the link.
    void resolve()
    {
        QFETCH(QString, named);
        QFETCH(bool, taken);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        QTemporaryDir outside;
        const QString project = folder.filePath(QStringLiteral("Book.vlp"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Book"))));
        QVERIFY(TestSupport::writeAll(folder.filePath(QStringLiteral("Book/chapter1.xml")), "x"));
        QVERIFY(TestSupport::writeAll(outside.filePath(QStringLiteral("secret.txt")), "secret"));
        QVERIFY(QFile::link(outside.path(), folder.filePath(QStringLiteral("Book/linked"))));
        QVERIFY(QFile::link(outside.path(), folder.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("Book")), folder.filePath(QStringLiteral("Book/same"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")), folder.filePath(QStringLiteral("Book/chapter2.xml"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("Book/dangling"))));

        const ProjectPath path(project);
        QString why;
        const QString resolved = path.resolve(named, &why);
        QCOMPARE(!resolved.isEmpty(), taken);
        if (taken) {
            QCOMPARE(resolved, QDir(folder.path()).filePath(named));
            QCOMPARE(path.relative(resolved), named);
        } else {
            QVERIFY2(why.contains(refusal), qPrintable(why));
        }
        // The absolute form of the same path is judged alike.
        QCOMPARE(path.contains(QDir::cleanPath(folder.path()) + QLatin1Char('/') + named), taken);
    }

    // The project's own folders, each linked to another disk by the user,
    // are the project's: what lies in them is taken, through them too; a
    // link inside one that leads out of it is refused all the same.
    void linkedProjectFolders_data()
    {
        QTest::addColumn<QString>("linked"); // the project's folder that is a link
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("taken");
        for (const QString &linked : {QStringLiteral("Book"), QStringLiteral("Book/img"), QStringLiteral("Book/img/de")}) {
            const QByteArray row = linked.toUtf8();
            QTest::addRow("%s linked, a picture", row.constData()) << linked << QStringLiteral("Book/img/de/.p.png.AAAAAA") << true;
            QTest::addRow("%s linked, the folder itself", row.constData()) << linked << linked << true;
            QTest::addRow("%s linked, a link in it leading out", row.constData())
                << linked << QStringLiteral("Book/img/de/out/secret.txt") << false;
        }
        QTest::newRow("Book linked, a chapter") << QStringLiteral("Book") << QStringLiteral("Book/chapter1.xml") << true;
        QTest::newRow("Book linked, a work file") << QStringLiteral("Book") << QStringLiteral("Book/.chapter1.xml.AAAAAA") << true;
        QTest::newRow("Book/img/de linked, another language") << QStringLiteral("Book/img/de") << QStringLiteral("Book/img/en/x.png")
                                                               << true;
    }

    void linkedProjectFolders()
    {
        QFETCH(QString, linked);
        QFETCH(QString, named);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        QTemporaryDir disk;
        QTemporaryDir outside;
        const QString project = folder.filePath(QStringLiteral("Book.vlp"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Book/img/de"))));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Book/img/en"))));
        QVERIFY(TestSupport::writeAll(folder.filePath(QStringLiteral("Book/chapter1.xml")), "x"));
        QVERIFY(QFile::link(outside.path(), folder.filePath(QStringLiteral("Book/img/de/out"))));
        // The folder moved to the other disk, a link in its place.
        const QString moved = disk.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().rename(folder.filePath(linked), moved));
        QVERIFY(QFile::link(moved, folder.filePath(linked)));

        const ProjectPath path(project);
        QCOMPARE(!path.resolve(named).isEmpty(), taken);
        QCOMPARE(path.contains(folder.filePath(named)), taken);
    }

    // An absolute path outside the folder, or one that only shares the
    // folder's name as a prefix, is no path of the project.
    void containsOnlyBelowTheFolder()
    {
        QTemporaryDir folder;
        const ProjectPath path(folder.filePath(QStringLiteral("Book.vlp")));
        QVERIFY(path.contains(folder.filePath(QStringLiteral("backup.zip"))));
        QVERIFY(!path.contains(folder.path() + QStringLiteral("-other/backup.zip")));
        QVERIFY(!path.contains(QStringLiteral("backup.zip")));
        QVERIFY(!path.contains(folder.path()));
        QCOMPARE(path.relative(QStringLiteral("/tmp/elsewhere/backup.zip")), QString());
    }

    // The files beside the project file and the folders its writes make
    // work files in, as they are now.
    void namesAndFolders()
    {
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Book/img/de"))));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Book/img/en"))));
        const ProjectPath path(folder.filePath(QStringLiteral("Book.vlp")));
        const QString base = QDir::cleanPath(folder.path());
        QCOMPARE(path.journalFile(), base + QStringLiteral("/.Book.vlp.journal"));
        QCOMPARE(path.lockFile(), base + QStringLiteral("/.Book.vlp.lock"));
        QCOMPARE(path.liveFile(), base + QStringLiteral("/.Book.vlp.live"));
        QCOMPARE(path.projectFolder(), base + QStringLiteral("/Book"));
        QStringList folders = path.workFolders();
        std::sort(folders.begin() + 3, folders.end());
        QCOMPARE(folders, (QStringList{base, base + QStringLiteral("/Book"), base + QStringLiteral("/Book/img"),
                                       base + QStringLiteral("/Book/img/de"), base + QStringLiteral("/Book/img/en")}));
    }
};

QTEST_GUILESS_MAIN(tst_projectpath)
#include "tst_projectpath.moc"
