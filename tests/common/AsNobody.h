#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// Runs one test function of the running test binary again as the
// unprivileged user nobody, where file modes bind (the suite runs as root,
// which ignores them). The child gets a scratch folder nobody owns for its
// temporary files, home and settings, and VELLUMOR_AS_NOBODY set, which the
// function tests to know it runs there (AsNobody::inChild; RUN_AS_NOBODY).
class AsNobody
{
public:
    static constexpr unsigned Id = 65534;

    AsNobody();
    // Runs function; true when it passed there. output() holds what it printed.
    bool run(const QString &function);
    QByteArray output() const { return m_output; }

    // In the child run by run().
    static bool inChild();
    // Gives path to nobody.
    static bool giveAway(const QString &path);

private:
    QTemporaryDir m_scratch;
    QByteArray m_output;
};

// The first statement of a test function that must run as nobody: as root
// it runs the function again as nobody, checks that it passed there and
// returns; as nobody it goes on.
#define RUN_AS_NOBODY()                                                                                             \
    if (!AsNobody::inChild()) {                                                                                     \
        AsNobody nobody;                                                                                            \
        QVERIFY2(nobody.run(QString::fromLatin1(QTest::currentTestFunction())), nobody.output().constData());      \
        return;                                                                                                     \
    }
