#pragma once

#include <QList>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// The suite runs as root, and root passes every file mode. A ChildAsUser
// runs the current row of the current test function again, in a child
// process of this test program as an ordinary user (through setpriv), with
// a home folder of its own. In the child isChild() is true and the function
// does as that user what the row tests; its verdict is the row's. A child
// may also take steps one by one (serve, ask), so that the programs of two
// users can take turns on one project. Tests that start a program as a user
// themselves use handTo, makeHome, environmentIn and commandAs.
//
//   void commandAsUser()
//   {
//       if (ChildAsUser::handedTo(ChildAsUser::nobody()))
//           return; // the child's verdict is the row's
//       ... the command, checked as this user sees it ...
//   }
class ChildAsUser
{
public:
    struct User
    {
        unsigned uid = 0;
        unsigned gid = 0;
        QList<unsigned> groups; // further groups
    };
    // The system's unprivileged user: uid and gid 65534.
    static User nobody();

    // Gives path and, when it is a folder, everything in it to user;
    // symbolic links themselves, not what they point to.
    static bool handTo(const QString &path, const User &user);
    // Makes home, with the folders "run" and "tmp" in it, user's own and
    // closed to others.
    static bool makeHome(const QString &home, const User &user);
    // The environment of this process for a program whose home, runtime
    // and temporary folders are those makeHome made.
    static QProcessEnvironment environmentIn(const QString &home);
    // The command line (program first) that runs command as user.
    static QStringList commandAs(const User &user, const QStringList &command);

    // True in a child.
    static bool isChild();
    // In the parent: runs the current row in a child as user and gives its
    // verdict; true, the caller is done. In the child: false once it is
    // sure it runs as user, so the caller goes on with the row.
    static bool handedTo(const User &user);
    // In a child: answers each step the parent asks with what answer returns
    // for it, until the parent lets the child go.
    static void serve(const std::function<QString(const QString &step)> &answer);

    explicit ChildAsUser(const User &user);
    ~ChildAsUser();
    ChildAsUser(const ChildAsUser &) = delete;
    ChildAsUser &operator=(const ChildAsUser &) = delete;

    // Runs the child to its end: true when the row passed there.
    bool passes();
    // Sends step to the child (started first if it is not yet) and returns
    // its answer; "" with a note in log() when it gave none.
    QString ask(const QString &step);
    // The child's process, as the lock of a project it holds names it
    // (setpriv becomes the program).
    qint64 processId() const { return m_process.processId(); }
    // The child's test output and what it wrote to its error channel.
    QString log() const;

private:
    bool start();

    User m_user;
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_note;
};

Q_DECLARE_METATYPE(ChildAsUser::User)
