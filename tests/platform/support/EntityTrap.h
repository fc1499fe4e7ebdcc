#pragma once

#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

// A document in a project folder whose external entity points at a file
// holding "SECRET" outside that folder, by one of the ways a path can leave
// it, or names a file inside it in a form that is refused all the same (a
// ".." step or a leading "/").
class EntityTrap
{
public:
    static void addRows()
    {
        QTest::addColumn<QString>("systemId");
        QTest::newRow("parent folder") << QStringLiteral("../secret.xml");
        QTest::newRow("dot dot inside") << QStringLiteral("sub/../../secret.xml");
        QTest::newRow("absolute path") << QStringLiteral("@OUTSIDE@/secret.xml");
        QTest::newRow("file URL") << QStringLiteral("file://@OUTSIDE@/secret.xml");
        QTest::newRow("http URL") << QStringLiteral("http://127.0.0.1:9/secret.xml");
        QTest::newRow("backslash path") << QStringLiteral("..\\secret.xml");
        QTest::newRow("link leading out") << QStringLiteral("link.xml");
        QTest::newRow("link into a sibling folder") << QStringLiteral("sibling.xml");
        QTest::newRow("dot dot back inside") << QStringLiteral("sub/../inside.ent");
        QTest::newRow("leading slash to a file inside") << QStringLiteral("/inside.ent");
        QTest::newRow("missing file") << QStringLiteral("nothing.xml");
        QTest::newRow("a folder") << QStringLiteral("sub");
    }

    // Builds the folders; the document's entity "c" gets systemId, and its
    // reference stands on line 3.
    explicit EntityTrap(QString systemId)
    {
        const QString secret = m_outside.filePath(QStringLiteral("secret.xml"));
        const QString folder = m_parent.filePath(QStringLiteral("project"));
        m_systemId = systemId.replace(QStringLiteral("@OUTSIDE@"), m_outside.path());
        m_path = folder + QStringLiteral("/book.xml");
        // "project2" begins like "project": a folder beside it, not inside it.
        const QString sibling = m_parent.filePath(QStringLiteral("project2/secret.xml"));
        m_ready = TestSupport::writeAll(secret, "<secret>SECRET</secret>") && QDir().mkpath(folder + QStringLiteral("/sub"))
            && QFile::copy(secret, m_parent.filePath(QStringLiteral("secret.xml"))) && QFile::link(secret, folder + QStringLiteral("/link.xml"))
            && QDir().mkpath(m_parent.filePath(QStringLiteral("project2"))) && QFile::copy(secret, sibling)
            && QFile::link(sibling, folder + QStringLiteral("/sibling.xml"))
            && QFile::copy(secret, folder + QStringLiteral("/inside.ent"))
            && TestSupport::writeAll(m_path, QStringLiteral("<!DOCTYPE book [<!ENTITY c SYSTEM \"%1\">]>\n<book>\n<t/>&c;</book>")
                                                 .arg(m_systemId)
                                                 .toUtf8());
    }

    bool ready() const { return m_ready; }
    QString path() const { return m_path; }
    QString systemId() const { return m_systemId; }

private:
    QTemporaryDir m_outside;
    QTemporaryDir m_parent;
    QString m_systemId;
    QString m_path;
    bool m_ready = false;
};
