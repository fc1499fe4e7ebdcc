// An output run by a member of a project's group whose umask closes new
// files to everyone else, on the owner's group-shared project: the page and
// its images are made as the project's files are, open to the group, so
// the owner and the other members read them and write the next run over
// them. Root passes every file mode: the run is a child's, as that member.
#include "common/ChildAsUser.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QDirIterator>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const ChildAsUser::User Owner = ChildAsUser::nobody();
const ChildAsUser::User Member{65533, 65533, {Owner.gid}};

unsigned groupOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_gid : ~0u;
}

// The sample in folder as the owner's, its files rw-rw-r-- and its folders
// rwxrwxr-x, for the group.
bool shareWithGroup(const QString &folder)
{
    if (!ChildAsUser::handTo(folder, Owner))
        return false;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0775 : 0664) != 0)
            return false;
    }
    return ::chmod(QFile::encodeName(folder).constData(), 0775) == 0;
}

} // namespace

class tst_outputofmember : public QObject
{
    Q_OBJECT

private slots:
    void pageAndImagesOpenToTheGroup()
    {
        if (ChildAsUser::isChild()) {
            ::umask(077);
            ChildAsUser::serve([](const QString &projectFile) {
                OutputDialogRun::useHome(qEnvironmentVariable("HOME"));
                ScopedScriptedDialogs dialogs;
                dialogs.answer(Dialogs::Yes);
                OutputDialogRun run(projectFile);
                run.run(u"English"_s, OutputKind::HTML);
                return run.log().join(u'\n');
            });
            return;
        }
        if (::geteuid() != 0)
            QSKIP("Gives the project to its owner and runs as a member: needs root.");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
        const QString root = dir.filePath(u"projects"_s);
        QVERIFY(QDir().mkdir(root));
        const QString projectFile = SampleProject::copy(root);
        QVERIFY(!projectFile.isEmpty());
        QVERIFY(shareWithGroup(root));
        const QMap<QString, unsigned> before = ProjectFiles::modes(root);

        ChildAsUser member(Member);
        const QString log = member.ask(projectFile);
        QVERIFY2(member.passes(), qPrintable(member.log()));
        const QString html = root + u"/Sample/output/html/"_s;
        QVERIFY2(QFileInfo::exists(html + u"book_en.html"_s), qPrintable(log));

        QStringList made;
        const QMap<QString, unsigned> after = ProjectFiles::modes(root);
        for (auto entry = after.cbegin(); entry != after.cend(); ++entry) {
            if (before.contains(entry.key()) || entry.key().endsWith(u'/'))
                continue;
            made << entry.key();
            QVERIFY2(entry.value() == 0664u, qPrintable(u"%1: %2"_s.arg(entry.key()).arg(entry.value(), 0, 8)));
            QVERIFY2(groupOf(root + u'/' + entry.key()) == Owner.gid, qPrintable(entry.key()));
        }
        QVERIFY(made.contains(u"Sample/output/html/book_en.html"_s));
        QVERIFY(made.size() > 1);
    }
};

QTEST_MAIN(tst_outputofmember)
#include "tst_outputofmember.moc"
