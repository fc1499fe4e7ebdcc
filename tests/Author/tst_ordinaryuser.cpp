// Author's commands that write a project, run by an ordinary user who owns
// the project, and the in-use mark shared by two users of one group. Root
// passes every file mode, so each row runs in a child process as those
// users (see ChildAsUser).
#include "common/ChildAsUser.h"
#include "common/FullDisk.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "output/ImageCopier.h"
#include "platform/fs/FileAttributes.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/TreeView.h"
#include "store/ProjectLock.h"
#include "store/cProject.h"
#include "support/MainWindowFixture.h"
#include "support/SharedPrograms.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Command = void (*)(MainWindowFixture &);

// Chooses item from the pop-up of the node titled node, typing title into
// the title dialog.
void popupCommand(MainWindowFixture &fixture, const QString &node, const QString &item, const QString &title = {})
{
    fixture.script().choosePopupItem(item);
    if (!title.isNull())
        fixture.typeTitle(title);
    fixture.press(fixture.named(node), Qt::RightButton);
}

void chooseInBox(QDialog &form, const char *box, const QString &ending)
{
    auto *combo = form.findChild<QComboBox *>(QLatin1String(box));
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(ending)) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
        }
}

// Beside the project file the window has open.
QString beside(MainWindowFixture &fixture, const QString &name)
{
    return QFileInfo(fixture.window().CurrentProject.GetProjectFile()).path() + u'/' + name;
}

QString package(MainWindowFixture &fixture)
{
    return beside(fixture, u"package.zip"_s);
}

void insertChapter(MainWindowFixture &fixture)
{
    popupCommand(fixture, u"HomeLedger Help"_s, u"mnuInsertChapterToBook"_s, u"Fresh"_s);
    QVERIFY(fixture.named(u"Fresh"_s));
}

void deleteChapter(MainWindowFixture &fixture)
{
    insertChapter(fixture);
    fixture.script().clear();
    fixture.script().choosePopupItem(u"mnuDeleteChapter"_s).answer(Dialogs::Yes);
    fixture.press(fixture.named(u"Fresh"_s), Qt::RightButton);
    QVERIFY(!fixture.named(u"Fresh"_s));
}

void addLanguage(MainWindowFixture &fixture)
{
    fixture.script().onForm([&fixture](QDialog &form) {
        chooseInBox(form, "cmbLangs", u"French"_s);
        fixture.script().answer(Dialogs::Yes);
        form.findChild<QPushButton *>(u"cmdAdd"_s)->click();
    });
    fixture.item(u"mnuNewLanguage"_s)->trigger();
}

// The same on a project that has no image folder yet, by a user whose
// umask closes new files and folders to everyone else.
void addLanguageWithoutImages(MainWindowFixture &fixture)
{
    ::umask(077);
    QVERIFY(QDir(beside(fixture, u"Sample/img"_s)).removeRecursively());
    addLanguage(fixture);
    QVERIFY(QFileInfo(beside(fixture, u"Sample/img/fr"_s)).isDir());
}

// The same on a full disk: nothing is added, and the image folder made
// for the language is gone again.
void addLanguageOnFullDisk(MainWindowFixture &fixture)
{
    ::umask(077);
    QVERIFY(QDir(beside(fixture, u"Sample/img"_s)).removeRecursively());
    {
        const FullDisk full;
        addLanguage(fixture);
    }
    QVERIFY(!QFileInfo::exists(beside(fixture, u"Sample/img"_s)));
    QVERIFY(!QDir(beside(fixture, u"Sample"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains(u"img"_s));
}

void exportProject(MainWindowFixture &fixture)
{
    fixture.script().answer(Dialogs::Yes).type(u"for the German team"_s).chooseSaveFile(package(fixture));
    fixture.item(u"mnuExport"_s)->trigger();
}

void importLanguage(MainWindowFixture &fixture)
{
    exportProject(fixture);
    fixture.script().clear();
    const QString extracted = beside(fixture, u"translated"_s);
    QVERIFY(QDir().mkpath(extracted));
    fixture.script().chooseOpenFile(package(fixture)).chooseFolder(extracted).onForm([](QDialog &form) {
        chooseInBox(form, "cmbLangs", u"(de)"_s);
        form.findChild<QPushButton *>(u"cmdImport"_s)->click();
    });
    fixture.item(u"mnuImport"_s)->trigger();
}

void backUp(MainWindowFixture &fixture)
{
    fixture.script().chooseSaveFile(beside(fixture, u"backup.zip"_s));
    fixture.item(u"mnuBackup"_s)->trigger();
}

void saveTopic(MainWindowFixture &fixture)
{
    fixture.press(fixture.node(u"topic4"_s));
    QVERIFY(fixture.window().mnuSave_Click());
}

// A form assigned to a topic in the context help window, and OK: the
// topic's chapter file takes the record.
void assignContextHelp(MainWindowFixture &fixture)
{
    fixture.script().onForm([](QDialog &form) {
        QVERIFY(SharedPrograms::clickNode(form, "trvForms", u"frmOptions"_s));
        QVERIFY(SharedPrograms::clickNode(form, "trvTopics", u"Keyboard Shortcuts"_s));
        form.findChild<QPushButton *>(u"cmdAdd"_s)->click();
        form.findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    fixture.item(u"mnuContextHelp"_s)->trigger();
    QVERIFY(TestSupport::readUtf16(beside(fixture, u"Sample/chapter3.xml"_s))
                .contains(u"<context><id>800</id><name>frmOptions</name></context>"_s));
}

// A work file, an old content or a staged folder, by its hidden name.
bool isLeftover(const QString &path)
{
    static const QRegularExpression hidden(u"(^|/)\\.[^/]+\\.[A-Za-z0-9]{6,}/?$"_s);
    return hidden.match(path).hasMatch() || path.endsWith(u"vellumor.xml"_s);
}

// The messages of the script, one answer of a child.
QString messagesOf(MainWindowFixture &fixture)
{
    const QString answer = fixture.script().messages().join(QChar(0x1e));
    fixture.script().clear();
    return answer;
}

QStringList split(const QString &answer)
{
    return answer.isEmpty() ? QStringList() : answer.split(QChar(0x1e));
}

// The user who owns the shared project, and one more of its group.
ChildAsUser::User owner()
{
    return ChildAsUser::nobody();
}

ChildAsUser::User groupMember()
{
    return {65533, 65533, {owner().gid}};
}

ChildAsUser::User secondMember()
{
    return {65532, 65532, {owner().gid}};
}

QString inUseQuestion(qint64 holder)
{
    return u"Project is used by other application or has not been closed correctly. "
           "Are you sure, that project is not used by any application?\r\n\r\n"_s
        + ProjectLock::describe({holder, QSysInfo::machineHostName(), ProgramProfile::author().title, {}});
}

// One step of the two users: who, what, and what the program tells.
struct Step
{
    char user; // 'O' the owner, 'M' the other member of the group
    QString action; // "open" or "close"
    enum Told { Nothing, AskedAboutOther } told;
};

unsigned modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

unsigned groupOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_gid : ~0u;
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(QList<Step>)

class tst_ordinaryuser : public QObject
{
    Q_OBJECT

    // A copy of the sample in folder that user owns, as the owner's own
    // (rw-r--r--) or group-writable for the group (rw-rw-r--), its
    // folders accordingly.
    static bool copyFor(const QString &folder, const ChildAsUser::User &user, bool shared)
    {
        if (!TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), folder)
            || !ChildAsUser::handTo(folder, user))
            return false;
        QStringList paths{folder};
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (entries.hasNext())
            paths << entries.next();
        for (const QString &path : std::as_const(paths)) {
            const mode_t mode = (QFileInfo(path).isDir() ? 0755 : 0644) | (shared ? 0020 : 0);
            if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
                return false;
        }
        return true;
    }

    // A folder below /tmp that every user may pass through to folder.
    static QString reachable(const QTemporaryDir &dir, const QString &folder)
    {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
        return dir.filePath(folder);
    }

    // The owner's group-writable copy of the sample in dir: its project file.
    static QString sharedProject(const QTemporaryDir &dir)
    {
        const QString root = reachable(dir, u"projects"_s);
        return copyFor(root, owner(), true) ? root + u"/Sample.vlp"_s : QString();
    }

    // In a child: opens the project a step "open <project file>" names,
    // answering Yes to the in-use question, takes an identifier from its
    // project file at "write" (the file is then this user's), and closes
    // it at "close"; each answer is what the program told.
    static void serveOpenAndClose()
    {
        QVERIFY(::geteuid() != 0);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        ChildAsUser::serve([&](const QString &step) {
            if (step.startsWith(u"open "_s)) {
                fixture.script().answer(Dialogs::Yes);
                window.OpenProject(step.mid(5));
            } else if (step == u"write"_s) {
                cProject project;
                if (!project.Load(window.CurrentProject.GetProjectFile()) || project.getNewTopicID().isEmpty())
                    return u"not written"_s;
            } else {
                window.CloseProject();
            }
            return messagesOf(fixture);
        });
    }

    // In a child: runs command on the project, and closes it.
    static void runOn(MainWindowFixture &fixture, const QString &projectFile, Command command)
    {
        QVERIFY(::geteuid() != 0);
        author::frmMain &window = fixture.start({projectFile});
        window.show();
        QVERIFY(window.ProjectIsOpen());
        // Marked in use, by the owner and by another member of the group alike.
        QVERIFY(FileAttributes::isReadOnly(projectFile));
        QCOMPARE(fixture.script().messages(), QStringList());
        fixture.script().clear();
        command(fixture);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(u"Author"_s);
    }

    // Each command on the user's own copy of the sample, and on the copy of
    // another user of the group where it is group-writable: it does its work
    // and says so, every file keeps its mode and group, new files and
    // folders take the project's, and no work file is left.
    void commandOfUser_data()
    {
        // A message is listed by its beginning.
        QTest::addColumn<bool>("member");
        QTest::addColumn<Command>("command");
        QTest::addColumn<QStringList>("messages");
        const QStringList exported{u"English language includes 12 uncompleted topics! Export project anyway?"_s,
                                   u"Export was successfull!"_s,
                                   u"Project has been exported and still is locked.\r\n\r\nSTAMP: "_s};
        for (const bool member : {false, true}) {
            const char *user = member ? "member of the group" : "owner";
            QTest::addRow("Insert Chapter, %s", user) << member << Command(insertChapter) << QStringList();
            QTest::addRow("Delete Chapter, %s", user) << member << Command(deleteChapter)
                                                     << QStringList{u"Delete chapter \"Fresh\"?"_s};
            QTest::addRow("Add Language, %s", user)
                << member << Command(addLanguage)
                << QStringList{u"You are going to add French language to the book. Are you sure?"_s};
            QTest::addRow("Add Language without image folder, %s", user)
                << member << Command(addLanguageWithoutImages)
                << QStringList{u"You are going to add French language to the book. Are you sure?"_s};
            QTest::addRow("Add Language on a full disk, %s", user)
                << member << Command(addLanguageOnFullDisk)
                << QStringList{u"You are going to add French language to the book. Are you sure?"_s,
                               u"Error! Language was not added!"_s};
            QTest::addRow("Export, %s", user) << member << Command(exportProject) << exported;
            QTest::addRow("Import, %s", user) << member << Command(importLanguage) << QStringList{u"Import was successfull!"_s};
            QTest::addRow("Backup, %s", user) << member << Command(backUp)
                                             << QStringList{u"Backup was successfully created!"_s};
            QTest::addRow("Save Topic, %s", user) << member << Command(saveTopic) << QStringList();
            QTest::addRow("Context Help ID, %s", user) << member << Command(assignContextHelp) << QStringList();
        }
    }
    void commandOfUser()
    {
        QFETCH(bool, member);
        QFETCH(Command, command);
        QFETCH(QStringList, messages);
        if (ChildAsUser::isChild()) {
            MainWindowFixture fixture;
            ChildAsUser::serve([&](const QString &projectFile) {
                runOn(fixture, projectFile, command);
                QStringList shown = fixture.script().messages();
                fixture.script().clear();
                fixture.window().CloseProject();
                shown << fixture.script().messages();
                return QTest::currentTestFailed() ? u"failed"_s : shown.join(QChar(0x1e));
            });
            return;
        }
        QTemporaryDir dir;
        const QString root = reachable(dir, u"projects"_s);
        QVERIFY(copyFor(root, owner(), member));
        const QMap<QString, unsigned> before = ProjectFiles::modes(root);
        ChildAsUser child(member ? groupMember() : owner());
        const QString answer = child.ask(root + u"/Sample.vlp"_s);
        QVERIFY2(child.passes(), qPrintable(child.log()));
        // Each message begins as listed (what follows names the run's own values).
        const QStringList shown = split(answer);
        QCOMPARE(shown.size(), messages.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(shown.at(i).startsWith(messages.at(i)), qPrintable(shown.at(i)));

        const QMap<QString, unsigned> after = ProjectFiles::modes(root);
        for (auto entry = after.cbegin(); entry != after.cend(); ++entry) {
            const QString path = entry.key();
            QVERIFY2(!isLeftover(path), qPrintable(path));
            if (path.endsWith(u".zip"_s) || path.startsWith(u"translated/"_s))
                continue;
            const unsigned expected = before.value(path, path.endsWith(u'/') ? before.value(u"Sample/"_s)
                                                                            : before.value(u"Sample.vlp"_s));
            QVERIFY2(entry.value() == expected, qPrintable(u"%1: %2"_s.arg(path).arg(entry.value(), 0, 8)));
            QVERIFY2(groupOf(root + u'/' + path) == owner().gid, qPrintable(path));
        }
    }

    // The folders an output run makes in the owner's group-writable project
    // (here for the images beside the pages), by a user whose umask closes
    // them to everyone else: each takes the project folder's mode and group,
    // so the other user writes the next run into them.
    void outputFoldersOfUser_data()
    {
        QTest::addColumn<bool>("memberFirst");
        QTest::newRow("owner, then member of the group") << false;
        QTest::newRow("member of the group, then owner") << true;
    }
    void outputFoldersOfUser()
    {
        QFETCH(bool, memberFirst);
        if (ChildAsUser::isChild()) {
            ::umask(077);
            ChildAsUser::serve([](const QString &projectFolder) {
                QStringList told;
                ImageCopier::CopyImages(projectFolder, QString(), u"output/html"_s, u"en"_s,
                                        projectFolder + u"img/en/main_window.png"_s,
                                        [&told](const QString &message, bool, bool) {
                                            if (!message.isEmpty())
                                                told << message;
                                        });
                return told.join(u'\n');
            });
            return;
        }
        QTemporaryDir dir;
        const QString projectFile = sharedProject(dir);
        QVERIFY(!projectFile.isEmpty());
        const QString root = QFileInfo(projectFile).path();
        const QMap<QString, unsigned> before = ProjectFiles::modes(root);
        ChildAsUser first(memberFirst ? groupMember() : owner());
        ChildAsUser second(memberFirst ? owner() : groupMember());
        for (ChildAsUser *user : {&first, &second}) {
            const QString told = user->ask(root + u"/Sample/"_s);
            QVERIFY2(told.isEmpty(), qPrintable(told + u'\n' + user->log()));
            QVERIFY2(user->passes(), qPrintable(user->log()));
        }
        QVERIFY(QFileInfo::exists(root + u"/Sample/output/html/img/en/main_window.png"_s));
        const QMap<QString, unsigned> after = ProjectFiles::modes(root);
        QStringList made;
        for (auto entry = after.cbegin(); entry != after.cend(); ++entry) {
            if (before.contains(entry.key()) || !entry.key().endsWith(u'/'))
                continue;
            made << entry.key();
            QVERIFY2(entry.value() == before.value(u"Sample/"_s), qPrintable(u"%1: %2"_s.arg(entry.key()).arg(entry.value(), 0, 8)));
            QVERIFY2(groupOf(root + u'/' + entry.key()) == owner().gid, qPrintable(entry.key()));
        }
        QCOMPARE(made, (QStringList{u"Sample/output/"_s, u"Sample/output/html/"_s, u"Sample/output/html/img/"_s,
                                    u"Sample/output/html/img/en/"_s}));
    }

    // Two users of one group open, write and close the owner's
    // group-writable project in turns: each is asked while the other holds
    // it, and no one is warned at an open, whoever wrote the project file
    // last (which makes the writer its owner): where only the file's owner
    // may change its mode, a copy of this user's takes its place, without
    // the write bits to mark it, with them to clear it. The mark holds while
    // either has it open, and goes with the last to close.
    void sharedInUseMark_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::newRow("owner leaves first") << QList<Step>{{'O', u"open"_s, Step::Nothing},
                                                           {'M', u"open"_s, Step::AskedAboutOther},
                                                           {'O', u"close"_s, Step::Nothing},
                                                           {'M', u"close"_s, Step::Nothing},
                                                           {'O', u"open"_s, Step::Nothing},
                                                           {'O', u"close"_s, Step::Nothing}};
        QTest::newRow("member writes, owner leaves last") << QList<Step>{{'O', u"open"_s, Step::Nothing},
                                                                        {'M', u"open"_s, Step::AskedAboutOther},
                                                                        {'M', u"write"_s, Step::Nothing},
                                                                        {'M', u"close"_s, Step::Nothing},
                                                                        {'O', u"close"_s, Step::Nothing}};
        QTest::newRow("member opens first") << QList<Step>{{'M', u"open"_s, Step::Nothing},
                                                           {'O', u"open"_s, Step::AskedAboutOther},
                                                           {'M', u"close"_s, Step::Nothing},
                                                           {'O', u"close"_s, Step::Nothing}};
        QTest::newRow("owner leaves last") << QList<Step>{{'O', u"open"_s, Step::Nothing},
                                                          {'M', u"open"_s, Step::AskedAboutOther},
                                                          {'M', u"close"_s, Step::Nothing},
                                                          {'O', u"close"_s, Step::Nothing}};
        QTest::newRow("members write in turn") << QList<Step>{{'O', u"open"_s, Step::Nothing},
                                                             {'O', u"write"_s, Step::Nothing},
                                                             {'O', u"close"_s, Step::Nothing},
                                                             {'M', u"open"_s, Step::Nothing},
                                                             {'M', u"write"_s, Step::Nothing},
                                                             {'M', u"close"_s, Step::Nothing},
                                                             {'O', u"open"_s, Step::Nothing},
                                                             {'O', u"write"_s, Step::Nothing},
                                                             {'M', u"open"_s, Step::AskedAboutOther},
                                                             {'M', u"write"_s, Step::Nothing},
                                                             {'O', u"close"_s, Step::Nothing},
                                                             {'M', u"close"_s, Step::Nothing},
                                                             {'O', u"open"_s, Step::Nothing},
                                                             {'O', u"close"_s, Step::Nothing}};
    }
    void sharedInUseMark()
    {
        QFETCH(QList<Step>, steps);
        if (ChildAsUser::isChild()) {
            serveOpenAndClose();
            return;
        }
        QTemporaryDir dir;
        const QString projectFile = sharedProject(dir);
        QVERIFY(!projectFile.isEmpty());
        ChildAsUser ownersProgram(owner());
        ChildAsUser membersProgram(groupMember());
        int held = 0;
        for (const Step &step : std::as_const(steps)) {
            ChildAsUser &user = step.user == 'O' ? ownersProgram : membersProgram;
            ChildAsUser &other = step.user == 'O' ? membersProgram : ownersProgram;
            const QString answer = user.ask(step.action == u"open"_s ? u"open "_s + projectFile : step.action);
            QStringList expected;
            switch (step.told) {
            case Step::Nothing: break;
            case Step::AskedAboutOther: expected << inUseQuestion(other.processId()); break;
            }
            QVERIFY2(split(answer) == expected,
                     qPrintable(u"%1 %2: %3\n%4"_s.arg(QChar::fromLatin1(step.user), step.action, answer, user.log())));
            // Marked while anyone holds it, for every member.
            held += step.action == u"open"_s ? 1 : step.action == u"close"_s ? -1 : 0;
            QVERIFY2(FileAttributes::isReadOnly(projectFile) == (held > 0),
                     qPrintable(u"%1 %2: mode %3"_s.arg(QChar::fromLatin1(step.user), step.action).arg(modeOf(projectFile), 0, 8)));
        }
        QCOMPARE(modeOf(projectFile), 0664u);
        QVERIFY(!QFileInfo::exists(ProjectLock::pathFor(projectFile)));
        QVERIFY2(ownersProgram.passes(), qPrintable(ownersProgram.log()));
        QVERIFY2(membersProgram.passes(), qPrintable(membersProgram.log()));
    }

    // A member of the group opens the owner's group-writable project first,
    // so the lock file is the member's; the owner and another member open it
    // after, each adding itself to the lock file, whatever the umask of the
    // one who made it. The lock file and the live file, whose slots tell
    // the holders alive, have the project file's group and mode all along,
    // and go with the last to close.
    void lockFileOfAMember_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 027") << 027;
        QTest::newRow("umask 077") << 077;
    }
    void lockFileOfAMember()
    {
        QFETCH(int, mask);
        if (ChildAsUser::isChild()) {
            ::umask(mode_t(mask));
            serveOpenAndClose();
            return;
        }
        QTemporaryDir dir;
        const QString projectFile = sharedProject(dir);
        QVERIFY(!projectFile.isEmpty());
        const QString lock = ProjectLock::pathFor(projectFile);
        ChildAsUser membersProgram(groupMember());
        ChildAsUser ownersProgram(owner());
        ChildAsUser secondMembersProgram(secondMember());
        QList<qint64> holders;
        for (ChildAsUser *user : {&membersProgram, &ownersProgram, &secondMembersProgram}) {
            const QString answer = user->ask(u"open "_s + projectFile);
            holders << user->processId();
            QList<qint64> listed;
            for (const ProjectLock::Holder &holder : ProjectLock::holdersOf(projectFile).live)
                listed << holder.pid;
            QVERIFY2(listed == holders, qPrintable(answer + u'\n' + user->log()));
            for (const QString &file : {lock, ProjectLock::livePathFor(projectFile)}) {
                QCOMPARE(modeOf(file), 0664u);
                QCOMPARE(groupOf(file), owner().gid);
            }
        }
        for (ChildAsUser *user : {&secondMembersProgram, &membersProgram, &ownersProgram})
            user->ask(u"close"_s);
        QCOMPARE(modeOf(projectFile), 0664u);
        QVERIFY(!QFileInfo::exists(lock));
        QVERIFY(!QFileInfo::exists(ProjectLock::livePathFor(projectFile)));
        for (ChildAsUser *user : {&membersProgram, &ownersProgram, &secondMembersProgram})
            QVERIFY2(user->passes(), qPrintable(user->log()));
    }

    // A lock file another member made closed to the others (as it was made
    // before it took the project file's mode) lists a holder this user cannot
    // read: the project is not opened, and the lock file stays as it was,
    // so its holder is not dropped.
    void unreadableLockFileKept()
    {
        if (ChildAsUser::isChild()) {
            serveOpenAndClose();
            return;
        }
        QTemporaryDir dir;
        const QString projectFile = sharedProject(dir);
        QVERIFY(!projectFile.isEmpty());
        const QString lock = ProjectLock::pathFor(projectFile);
        const QByteArray held = "holder\t" + QByteArray::number(QCoreApplication::applicationPid()) + '\t'
            + QSysInfo::machineHostName().toUtf8() + "\tAuthor\t\n";
        QVERIFY(TestSupport::writeAll(lock, held));
        QVERIFY(ChildAsUser::handTo(lock, groupMember()));
        QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner));
        ChildAsUser ownersProgram(owner());
        const QStringList told = split(ownersProgram.ask(u"open "_s + projectFile));
        QVERIFY2(told.size() == 1, qPrintable(told.join(u'\n')));
        QVERIFY2(told.first().startsWith(u"The project %1 is not opened"_s.arg(projectFile))
                     && told.first().contains(u"Cannot read "_s + lock),
                 qPrintable(told.first()));
        QCOMPARE(TestSupport::readAll(lock), held);
        QCOMPARE(modeOf(projectFile), 0664u);
        QVERIFY2(ownersProgram.passes(), qPrintable(ownersProgram.log()));
    }
};

QTEST_MAIN(tst_ordinaryuser)
#include "tst_ordinaryuser.moc"
