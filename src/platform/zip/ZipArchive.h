#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ZipDestination;
class ZipEntryPlan;
class ZipHandle;

// A file to pack: the entry's name (relative, "/" between its steps, as
// "P/img/en/a.png") and the file it is read from. A name that ends with
// "/" is a folder entry, which has no file.
struct ZipInput
{
    QString name;
    QString sourceFile;
};

// An entry of an archive as listed.
struct ZipEntry
{
    QString name;
    qint64 size = 0; // unpacked, as declared
    bool folder = false;
};

// A zip archive on disk: listed, written and extracted with one progress
// call per entry.
//
// Writing goes into a new file beside the archive that takes the archive's
// place only after a clean close: a failed or cancelled write leaves an
// existing archive byte for byte as it was. Such a partial archive that a
// run which ended early left is removed before the next archive of that
// name is written, while no other writer works in the folder. File entries
// are regular files of mode 0644, folder entries folders of mode 0755.
//
// Extraction checks the whole archive before it writes anything and
// refuses it, naming the entry, when an entry's name could lead outside
// the destination ("\" counts as a separator; absolute names, drive
// prefixes, "..", empty and "." steps), when an entry is a link or
// anything but a file or folder, when a name occurs twice, when the
// archive holds more entries or more data than the limits or the free
// space allow, or when a target would be reached through a link or would
// replace anything but a file. The files are unpacked into a hidden folder
// inside the destination first, and only when every one of them came out
// whole (no more data than declared, checksums right) are they moved into
// place; any failure or a cancel leaves the destination as it was. Files
// are created new (mode 0644 by the umask); no stored mode or owner is
// restored.
class ZipArchive
{
public:
    // Called after each entry with the entries done and their total; false
    // cancels the run.
    using Progress = std::function<bool(int done, int total)>;

    struct Limits
    {
        int maxEntries = 100000;
        qint64 maxBytes = Q_INT64_C(4) * 1024 * 1024 * 1024; // unpacked, all entries together
    };

    enum class Overwrite { Refuse, Replace };

    explicit ZipArchive(const QString &path);

    QString path() const { return m_path; }
    void setLimits(const Limits &limits) { m_limits = limits; }

    // The entries in archive order; false when the archive cannot be read.
    bool list(QList<ZipEntry> &entries);
    // Writes the archive from inputs (an empty list writes nothing).
    bool write(const QList<ZipInput> &inputs, const Progress &progress = {});
    // Every check of an extraction into destination, with existing files
    // allowed as targets; existingFiles receives those the archive would
    // replace.
    bool check(const QString &destination, QStringList *existingFiles = nullptr);
    bool extract(const QString &destination, Overwrite overwrite, const Progress &progress = {});

    // After a failed run: why, and the entry the message names (if any).
    QString errorString() const { return m_error; }
    QString errorEntry() const { return m_errorEntry; }
    // True when the last run stopped because progress answered false.
    bool cancelled() const { return m_cancelled; }

private:
    using CheckedNext = std::function<void(const ZipHandle &, const ZipEntryPlan &, ZipDestination &, const QStringList &)>;

    bool run(const std::function<void()> &work);
    void checked(const QString &destination, Overwrite overwrite, const CheckedNext &next);

    QString m_path;
    Limits m_limits;
    QString m_error;
    QString m_errorEntry;
    bool m_cancelled = false;
};
