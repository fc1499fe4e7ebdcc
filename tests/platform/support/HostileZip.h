/*
 * Builds, for one named case, a temporary root with package.zip beside a destination and a
 * sentinel folder, each seeded with keep.txt, so a test can unpack the package, expect the refusal
 * to name the case's entry and message, and compare the trees before and after. cases() builds the
 * same name-ordered map each time it is called: addRows gives each row only the position of its
 * name, and the constructor takes the case at that position from a fresh map. Placeholders are
 * filled in only after the folders exist: @SENTINEL@ in entry names, link data and the expected
 * entry, and @DEST@ in the message.
 */
#pragma once

#include "platform/zip/ZipArchive.h"
#include "support/ZipFixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <tuple>

// A package that tries to write outside its destination, or more than it
// may, by one of the ways an archive can: each row names the entry that
// must be refused and the message. Beside the destination stands a
// sentinel folder that a package leaving the destination would reach.
class HostileZip
{
public:
    // The table in cases() gives these fields by position; an empty damage or prepare function is
    // skipped, and limits default to ZipArchive's own.
    struct Case
    {
        QList<ZipFixture::Entry> entries; // "@SENTINEL@" stands for the sentinel folder
        QString entry;                    // the entry the refusal names
        QString message;                  // "%1" the entry; "@DEST@" the destination
        // Runs on the built archive to write bytes libzip itself would not write; a false result,
        // as when the pattern is not found, leaves built() false.
        std::function<bool(const QString &archive)> damage = {};
        std::function<bool(const QString &destination, const QString &sentinel)> prepare = {};
        ZipArchive::Limits limits = {};
    };

    static void addRows()
    {
        QTest::addColumn<int>("hostileCase");
        const QMap<QString, Case> table = cases();
        int index = 0;
        for (auto it = table.cbegin(); it != table.cend(); ++it, ++index)
            QTest::newRow(qPrintable(it.key())) << index;
    }

    explicit HostileZip(int index)
        : m_case(cases().values().at(index))
    {
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("destination"));
        root.mkpath(QStringLiteral("sentinel"));
        TestSupport::writeAll(destination() + QStringLiteral("/keep.txt"), "destination");
        TestSupport::writeAll(sentinel() + QStringLiteral("/keep.txt"), "sentinel");
        // A copy is filled in, so m_case.entries keeps the placeholders; the data is replaced too
        // because a link entry's data is its target.
        QList<ZipFixture::Entry> entries = m_case.entries;
        for (ZipFixture::Entry &entry : entries) {
            entry.name.replace(QStringLiteral("@SENTINEL@"), sentinel());
            entry.data.replace("@SENTINEL@", QFile::encodeName(sentinel()));
        }
        m_case.entry.replace(QStringLiteral("@SENTINEL@"), sentinel());
        // Order matters: damage patches the archive just written, and prepare changes the
        // destination only after both; && stops at the first failure, and an absent function
        // counts as done.
        m_built = ZipFixture::build(archive(), entries) && (!m_case.damage || m_case.damage(archive()))
            && (!m_case.prepare || m_case.prepare(destination(), sentinel()));
    }

    bool built() const { return m_built; }
    QString root() const { return m_root.path(); }
    QString archive() const { return m_root.filePath(QStringLiteral("package.zip")); }
    QString destination() const { return m_root.filePath(QStringLiteral("destination")); }
    QString sentinel() const { return m_root.filePath(QStringLiteral("sentinel")); }
    ZipArchive::Limits limits() const { return m_case.limits; }
    QString entry() const { return m_case.entry; }
    QString message() const
    {
        // @DEST@ is replaced first, then %1 becomes the entry with the sentinel already filled in:
        // "existing file" gives ...would overwrite "<root>/destination/keep.txt"!. Working on a
        // copy leaves m_case untouched.
        return QString(m_case.message).replace(QStringLiteral("@DEST@"), destination()).arg(m_case.entry);
    }

    static QMap<QString, Case> cases()
    {
        using ZipFixture::Entry;
        const QString outside = QStringLiteral("The archive entry \"%1\" leads outside the destination folder!");
        const QString invalid = QStringLiteral("The archive entry \"%1\" has an invalid name!");
        const QString link = QStringLiteral("The archive entry \"%1\" is a link!");
        const QString twice = QStringLiteral("The archive holds the entry \"%1\" more than once!");
        const QString differs = QStringLiteral("The archive entry \"%1\" differs from its record in the archive's directory!");
        // A plain file placed ahead of the hostile entry in several cases, so that the hostile
        // entry is not the archive's first.
        const Entry good{QStringLiteral("P/a.txt"), "good"};
        // A Unix link entry whose data is its target, the sentinel folder once filled in; build
        // shifts the mode into the upper half of the external attributes.
        const Entry linkOut{QStringLiteral("P/l"), "@SENTINEL@", S_IFLNK | 0777};
        QMap<QString, Case> table;
        table.insert(QStringLiteral("parent step"), {{{QStringLiteral("../x"), "evil"}}, QStringLiteral("../x"), outside});
        table.insert(QStringLiteral("parent steps inside"),
                     {{good, {QStringLiteral("P/../../x"), "evil"}}, QStringLiteral("P/../../x"), outside});
        table.insert(QStringLiteral("absolute"),
                     {{good, {QStringLiteral("@SENTINEL@/x"), "evil"}}, QStringLiteral("@SENTINEL@/x"), outside});
        // The backslash rows expect the same refusal as the slash rows above them, so a backslash
        // counts as a separator.
        table.insert(QStringLiteral("backslash parent"), {{{QStringLiteral("..\\x"), "evil"}}, QStringLiteral("..\\x"), outside});
        table.insert(QStringLiteral("backslash steps inside"),
                     {{{QStringLiteral("P\\..\\..\\x"), "evil"}}, QStringLiteral("P\\..\\..\\x"), outside});
        table.insert(QStringLiteral("backslash absolute"), {{{QStringLiteral("\\x"), "evil"}}, QStringLiteral("\\x"), outside});
        table.insert(QStringLiteral("drive prefix"), {{{QStringLiteral("C:\\x"), "evil"}}, QStringLiteral("C:\\x"), outside});
        // An empty or "." step is refused as an invalid name, not as leading outside.
        table.insert(QStringLiteral("empty step"), {{good, {QStringLiteral("P//x"), "x"}}, QStringLiteral("P//x"), invalid});
        table.insert(QStringLiteral("dot step"), {{{QStringLiteral("P/./x"), "x"}}, QStringLiteral("P/./x"), invalid});
        // libzip reads a NUL in a name as a blank, so the rest of the name is checked too.
        table.insert(QStringLiteral("NUL inside"),
                     {{{QStringLiteral("P/x#/../../y"), "evil"}}, QStringLiteral("P/x /../../y"), outside,
                      [](const QString &archive) { return ZipFixture::patch(archive, "P/x#/", QByteArray("P/x\0/", 5)); }});
        table.insert(QStringLiteral("link entry"), {{good, linkOut}, QStringLiteral("P/l"), link});
        table.insert(QStringLiteral("file under a link entry"),
                     {{linkOut, {QStringLiteral("P/l/x"), "evil"}}, QStringLiteral("P/l"), link});
        // prepare puts a link named P in the destination before unpacking: here it leads to the
        // sentinel folder, in the next case to the sentinel's keep.txt.
        table.insert(QStringLiteral("file under an existing link"),
                     {{{QStringLiteral("P/x"), "evil"}}, QStringLiteral("P/x"),
                      QStringLiteral("The archive entry \"%1\" would be written through the link \"@DEST@/P\"!"), {},
                      [](const QString &destination, const QString &sentinel) {
                          return QFile::link(sentinel, destination + QStringLiteral("/P"));
                      }});
        table.insert(QStringLiteral("existing link as target"),
                     {{{QStringLiteral("P"), "evil"}}, QStringLiteral("P"),
                      QStringLiteral("The archive entry \"%1\" would be written through the link \"@DEST@/P\"!"), {},
                      [](const QString &destination, const QString &sentinel) {
                          return QFile::link(sentinel + QStringLiteral("/keep.txt"), destination + QStringLiteral("/P"));
                      }});
        table.insert(QStringLiteral("pipe entry"),
                     {{{QStringLiteral("P/pipe"), "", S_IFIFO | 0644}}, QStringLiteral("P/pipe"),
                      QStringLiteral("The archive entry \"%1\" is neither a file nor a folder!")});
        // libzip will not add one name twice, so the second entry is written as P/b.txt and
        // renamed everywhere to P/a.txt, which has the same length.
        table.insert(QStringLiteral("duplicate name"),
                     {{good, {QStringLiteral("P/b.txt"), "evil"}}, QStringLiteral("P/a.txt"), twice,
                      [](const QString &archive) { return ZipFixture::patch(archive, "P/b.txt", "P/a.txt"); }});
        // patchFirst renames only the first P/b.txt, the copy in the local header, which comes
        // before the central directory; the directory still says P/b.txt.
        table.insert(QStringLiteral("local header differs from the directory"),
                     {{good, {QStringLiteral("P/b.txt"), "evil"}}, QStringLiteral("P/b.txt"), differs,
                      [](const QString &archive) { return ZipFixture::patchFirst(archive, "P/b.txt", "P/c.txt"); }});
        // Each field the local header repeats from the directory, which alone
        // libzip unpacks by.
        const QList<std::tuple<QString, int, int>> localFields = {
            {QStringLiteral("method"), 8, 2}, {QStringLiteral("checksum"), 14, 4},
            {QStringLiteral("packed size"), 18, 4}, {QStringLiteral("unpacked size"), 22, 4}};
        // Offsets count from the local header's signature, as the ZIP layout places these fields;
        // bumpLocalField adds one to the field in the first header, which belongs to the only
        // entry, good.
        for (const auto &[field, offset, width] : localFields)
            table.insert(QStringLiteral("local header's %1 differs").arg(field),
                         {{good}, good.name, differs,
                          [offset, width](const QString &archive) { return ZipFixture::bumpLocalField(archive, offset, width); }});
        // The names differ as bytes, so libzip writes both, yet with backslash as a separator
        // P\a.txt is P/a.txt again.
        table.insert(QStringLiteral("duplicate by backslash"),
                     {{good, {QStringLiteral("P\\a.txt"), "evil"}}, QStringLiteral("P\\a.txt"), twice});
        // P/a is first a file, then is needed as the folder of P/a/b; the later entry is the one
        // named.
        table.insert(QStringLiteral("file and folder"),
                     {{{QStringLiteral("P/a"), "file"}, {QStringLiteral("P/a/b"), "evil"}}, QStringLiteral("P/a/b"),
                      QStringLiteral("The archive holds \"P/a\" both as a file and as a folder (entry \"%1\")!")});
        // Limits are given as maxEntries, then maxBytes: with three allowed, P/4 is the first
        // entry past the limit.
        table.insert(QStringLiteral("count over the limit"),
                     {{{QStringLiteral("P/1"), "1"}, {QStringLiteral("P/2"), "2"}, {QStringLiteral("P/3"), "3"},
                       {QStringLiteral("P/4"), "4"}},
                      QStringLiteral("P/4"), QStringLiteral("The archive entry \"%1\" is beyond the limit of 3 entries!"), {}, {},
                      {3, ZipArchive::Limits().maxBytes}});
        // P/1 brings the total to 600 bytes, within 1000; P/2 would bring it to 1200, so P/2 is
        // named.
        table.insert(QStringLiteral("size over the limit"),
                     {{{QStringLiteral("P/1"), QByteArray(600, 'a')}, {QStringLiteral("P/2"), QByteArray(600, 'b')}},
                      QStringLiteral("P/2"), QStringLiteral("The archive entry \"%1\" goes beyond the limit of 1000 bytes unpacked!"),
                      {}, {}, {ZipArchive::Limits().maxEntries, 1000}});
        // declareSize writes 100 into both headers while the entry holds 100000 bytes; the next
        // case declares 100000 for 100.
        table.insert(QStringLiteral("data longer than declared"),
                     {{{QStringLiteral("P/big"), QByteArray(100000, 'a')}}, QStringLiteral("P/big"),
                      QStringLiteral("The archive entry \"%1\" holds more data than it declares!"),
                      [](const QString &archive) { return ZipFixture::declareSize(archive, 100); }});
        table.insert(QStringLiteral("data shorter than declared"),
                     {{{QStringLiteral("P/small"), QByteArray(100, 'a')}}, QStringLiteral("P/small"),
                      QStringLiteral("The archive entry \"%1\" is damaged: it holds less data than it declares!"),
                      [](const QString &archive) { return ZipFixture::declareSize(archive, 100000); }});
        // keep.txt is the file the constructor put in the destination.
        table.insert(QStringLiteral("existing file"),
                     {{good, {QStringLiteral("keep.txt"), "evil"}}, QStringLiteral("keep.txt"),
                      QStringLiteral("The archive entry \"%1\" would overwrite \"@DEST@/keep.txt\"!")});
        // prepare makes a folder named sub where the file entry sub would be written.
        table.insert(QStringLiteral("folder in the way"),
                     {{{QStringLiteral("sub"), "evil"}}, QStringLiteral("sub"),
                      QStringLiteral("The archive entry \"%1\" would replace the folder \"@DEST@/sub\"!"), {},
                      [](const QString &destination, const QString &) { return QDir(destination).mkdir(QStringLiteral("sub")); }});
        return table;
    }

private:
    QTemporaryDir m_root;
    Case m_case;
    bool m_built = false;
};
