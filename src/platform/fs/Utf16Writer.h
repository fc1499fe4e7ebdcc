#pragma once

#include <QFile>
#include <QString>
#include <QStringEncoder>

// Writes UTF-16 LE text with a byte-order mark to a work file beside the
// file it is to replace, then puts it in the target's place in one step:
// written in full, flushed to disk, renamed over the target. The target is
// never half written: until commitTo succeeds it keeps its old content,
// and on any failure the error reaches the caller.
//
//   Utf16Writer out(folder + "vellumor.xml");
//   if (!out.open()) ...;           // an old work file is overwritten
//   out.write(text); ...            // streamed, nothing kept in memory
//   if (!out.commitTo(chapterFile)) ... out.errorString()
class Utf16Writer
{
public:
    // shownAs: the file messages name in the work file's place, the one the
    // user knows (the file it is to replace); the work file by default.
    explicit Utf16Writer(const QString &workPath, const QString &shownAs = QString());
    ~Utf16Writer();
    Utf16Writer(const Utf16Writer &) = delete;
    Utf16Writer &operator=(const Utf16Writer &) = delete;

    QString path() const { return m_file.fileName(); }

    // Creates or truncates the work file and writes the byte-order mark.
    bool open();
    // Appends text; false (and every later call false) after a write error.
    bool write(QStringView text);
    // Flushes the work file to disk and closes it, complete; false when
    // that failed. A finished work file can be renamed over its target later.
    bool finish();
    // Finishes and renames the work file over target, which may be
    // read-only. False when any step failed; target is then untouched.
    bool commitTo(const QString &target);
    // Closes the work file without replacing anything; it stays on disk.
    void close();
    QString errorString() const { return m_error; }

    // Replaces (or creates) target with text, through a work file of a
    // unique name beside it.
    static bool replace(const QString &target, const QString &text, QString *error = nullptr);
    // The text of a file as this writer writes it, a view of bytes after the
    // byte-order mark; empty for any other file.
    static QStringView writtenText(const QByteArray &bytes);

private:
    bool fail(const QString &message);

    QFile m_file;
    QString m_shown;
    QStringEncoder m_encoder;
    QString m_error;
};
