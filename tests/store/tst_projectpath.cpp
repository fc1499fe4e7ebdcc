#include "common/TestSupport.h"
#include "store/ProjectPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A path a file of a project names is taken only inside the project's
// folder, plain and without a link on its way.
class tst_projectpath : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("taken");
        QTest::newRow("beside the project file") << QStringLiteral(".Book.vlp.AAAAAA") << true;
        QTest::newRow("in the project's own folder") << QStringLiteral("Book/chapter1.xml") << true;
        QTest::newRow("not there yet") << QStringLiteral("Book/new/chapter9.xml") << true;
        QTest::newRow("below a file") << QStringLiteral("Book/chapter1.xml/x") << true;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("parent folder") << QStringLiteral("Book/../../outside") << false;
        QTest::newRow("parent folder at the start") << QStringLiteral("../outside") << false;
        QTest::newRow("this folder") << QStringLiteral("./Book.vlp") << false;
        QTest::newRow("empty step") << QStringLiteral("Book//chapter1.xml") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("backslash") << QStringLiteral("Book\\chapter1.xml") << false;
        QTest::newRow("NUL") << QStringLiteral("Book/chapter1.xml") + QChar() + QStringLiteral("x") << false;
        QTest::newRow("through a linked folder") << QStringLiteral("Book/linked/secret.txt") << false;
        QTest::newRow("a linked folder itself") << QStringLiteral("Book/linked") << false;
        QTest::newRow("a linked file") << QStringLiteral("Book/chapter2.xml") << false;
        QTest::newRow("a dangling link") << QStringLiteral("Book/dangling") << false;
    }

    // A link inside the project folder leads out of it (to a folder and a
    // file outside, or nowhere): refused as an absolute path is.
    void resolve()
    {
        QFETCH(QString, named);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        QTemporaryDir outside;
        const QString project = folder.filePath(QStringLiteral("Book.vlp"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Book"))));
        QVERIFY(TestSupport::writeAll(folder.filePath(QStringLiteral("Book/chapter1.xml")), "x"));
        QVERIFY(TestSupport::writeAll(outside.filePath(QStringLiteral("secret.txt")), "secret"));
        QVERIFY(QFile::link(outside.path(), folder.filePath(QStringLiteral("Book/linked"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")), folder.filePath(QStringLiteral("Book/chapter2.xml"))));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("Book/dangling"))));

        const ProjectPath path(project);
        const QString resolved = path.resolve(named);
        QCOMPARE(!resolved.isEmpty(), taken);
        if (taken) {
            QCOMPARE(resolved, QDir(folder.path()).filePath(named));
            QCOMPARE(path.relative(resolved), named);
        }
        // The absolute form of the same path is judged alike.
        QCOMPARE(path.contains(QDir::cleanPath(folder.path()) + QLatin1Char('/') + named), taken);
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
};

QTEST_GUILESS_MAIN(tst_projectpath)
#include "tst_projectpath.moc"
