#pragma once

#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

// A document in a project folder whose external entity points at a file
// holding "SECRET" outside that folder, by one of the ways a path can leave it.
class EntityTrap
{
public:
    static void addRows()
    {
        QTest::addColumn<QString>("systemId");
        QTest::newRow("parent folder") << "../secret.xml";
        QTest::newRow("dot dot inside") << "sub/../../secret.xml";
        QTest::newRow("absolute path") << "@OUTSIDE@/secret.xml";
        QTest::newRow("file URL") << "file://@OUTSIDE@/secret.xml";
        QTest::newRow("http URL") << "http://127.0.0.1:9/secret.xml";
        QTest::newRow("backslash path") << "..\\secret.xml";
        QTest::newRow("link leading out") << "link.xml";
        QTest::newRow("missing file") << "nothing.xml";
        QTest::newRow("a folder") << "sub";
    }

    // Builds the folders; the document's entity "c" gets systemId, and its
    // reference stands on line 3.
    explicit EntityTrap(QString systemId)
    {
        const QString secret = m_outside.filePath("secret.xml");
        const QString folder = m_parent.filePath("project");
        m_systemId = systemId.replace("@OUTSIDE@", m_outside.path());
        m_path = folder + "/book.xml";
        m_ready = TestSupport::writeAll(secret, "<secret>SECRET</secret>") && QDir().mkpath(folder + "/sub")
            && QFile::copy(secret, m_parent.filePath("secret.xml")) && QFile::link(secret, folder + "/link.xml")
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
