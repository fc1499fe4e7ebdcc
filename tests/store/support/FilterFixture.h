#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// The filter fixtures (tests/fixtures/filters) copied into a temporary
// project folder, and the echo of "chapter.xml" piece by piece, so that an
// expected rewrite reads as the pieces it is made of.
class FilterFixture
{
public:
    FilterFixture();

    // Ends with "/".
    QString projectFolder() const;
    // The project file the folder belongs to (it need not exist): a change
    // keeps its journal beside it.
    QString projectFile() const { return m_dir.path() + QStringLiteral("/Book.vlp"); }
    QString file(const QString &name) const;
    QString workFile() const { return file(QStringLiteral("vellumor.xml")); }
    // Every file beside and below the project file, hidden ones too, with
    // its mode and bytes.
    QMap<QString, QByteArray> snapshot() const;

    // What a streamed rewrite writes: UTF-16 LE with a byte-order mark.
    static QByteArray utf16(const QString &text);
    // Decodes such a file (empty when it has no byte-order mark).
    static QString text(const QString &path);
    // Whether the file is well formed (a SAX parse, no handlers).
    static bool reparses(const QString &path);
    static bool reparsesText(const QString &xml);

    // Checks a rewrite of file: a null expected text means nothing was found
    // and the file kept its bytes; otherwise the file holds exactly that text.
    // Either way the work file is gone afterwards.
    void checkRewrite(int result, const QString &file, const QByteArray &before, const QString &expected) const;

private:
    QTemporaryDir m_dir;
};

// The echo of tests/fixtures/filters/chapter.xml, in document order:
// Head T1 Sub1 Sub2 T3 End T5 End T2 Sub3 Sub4 End Tail.
namespace ChapterEcho {

extern const QString Head;
extern const QString T1;
extern const QString Sub1; // start tag and titles
extern const QString Sub2; // start tag and titles
extern const QString T3;
extern const QString T5;
extern const QString T2;
extern const QString Sub3; // start tag and titles
extern const QString Sub4; // whole: titles only
extern const QString End;  // "</subchapter>"
extern const QString Tail; // "</chapter>"

QString whole();

} // namespace ChapterEcho
