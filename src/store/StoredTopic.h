#pragma once

#include "platform/fs/FileStamp.h"
#include "store/WorkFile.h"

#include <QString>
#include <memory>
#include <optional>

class XmlDocument;
class XmlNode;

// A topic as its chapter file stores it, cut out when the topic is shown
// and kept with the stamp of the file it came from, so that saving the
// topic reads the chapter file once, not twice: while the file is unchanged
// the text cut before is the stored topic; once it has changed (another
// rewrite, another program) the topic is cut again.
//
//   StoredTopic stored(chapterFile, id);  // showing the topic
//   if (!stored.read()) ...;              // parse error, shown to the user
//   ... stored.xml() ...
//   if (!stored.update()) ...;            // saving it: cut again only if the file changed
//   merged = <stored.xml() with the edited language put in>;
//   stored.replace(work, merged);         // the chapter file with merged in its place,
//                                         // and merged the text held
//
// While the text cut is current, the save copies the file's own bytes before
// and after the element and puts the new text between them: one write of the
// chapter instead of a rewrite that echoes all of it. Only the new text is
// parsed, on its own (the rest is the file as parsed before), and the work
// file is read back before it takes the file's place: a byte that differs
// from those meant fails the save. Otherwise, and should the new text not
// parse alone as the element, the file is rewritten.
class StoredTopic
{
public:
    StoredTopic() = default;
    // element: "topic", or "subchapter" for a subchapter with all it holds.
    StoredTopic(const QString &chapterFile, const QString &id, const QString &element = QStringLiteral("topic"));
    // The topic as a command's own pass over its chapter file read or wrote
    // it (xml; "" when it is not there), so that showing it reads the file
    // no more: its text, as read() would give it, but not where it stands in
    // the file now, so the next update cuts it again.
    static StoredTopic ofPass(const QString &chapterFile, const QString &id, const QString &xml);

    QString chapterFile() const { return m_chapterFile; }
    QString id() const { return m_id; }

    // Cuts the element out of the chapter file now (cSAXTopicExtractor),
    // the text the writer starts from (base); false after a parse error,
    // which the user has been shown.
    bool read();
    // The element as cut: the empty string when it is not in the file.
    QString xml() const { return m_xml; }
    // The element as the writer last took it: as read or last saved. A
    // change of the file's element since is another writer's.
    QString base() const { return m_base; }
    // True while the chapter file is still the one the text was cut from.
    bool isCurrent() const;
    // Cuts again unless current, leaving the base; false after a parse error.
    bool update();
    // The element is in chapterFile now (another program moved it there,
    // when it is another file): the next update cuts it there; the base
    // stays what the writer took.
    void moveTo(const QString &chapterFile);

    // The save: xml takes the element's place in the chapter file through
    // work (spliced, or rewritten by cSAXFileChangeTopic), holding the
    // file's SingleFileWrite from the read to the rename. xml is to be merged
    // into the element as last cut: Outdated, with nothing written, when the
    // file's element is no longer that text (update, merge, save again).
    // Once the file holds it, xml is the text held and the base; after a
    // splice it is current with the new file, so the next save splices
    // again without a cut, after a rewrite the next update cuts it again.
    WorkFile::Result replace(WorkFile &work, const QString &xml);
    // The same for the element of a document (a merge's), written as its
    // text: written from a tree, that text is one well-formed element, so
    // only the element's name and identifier are looked at, not its text
    // parsed again.
    WorkFile::Result replace(WorkFile &work, const XmlNode &element);

    // The element loaded as a document (as TopicLanguage::load loads xml()),
    // kept by the caller that has one: the next save takes it instead of
    // loading the text again. Dropped whenever the text held changes. A copy
    // is kept, holding nothing of the edits the caller made to the document.
    void keep(const XmlDocument &document);
    // The document a save merged into, kept itself for the next save: each
    // merge leaves what it replaced behind in it, so after MergesKept merges
    // a copy is kept instead, which holds none of that.
    void keepMerged(XmlDocument &&document);
    static constexpr int MergesKept = 4;
    // The document kept, handed over once; an empty one when none is kept.
    XmlDocument takeKept();

private:
    // replace; ownElement: whether xml is known to be one element of this
    // name and id (nothing: it is parsed to tell).
    WorkFile::Result replace(WorkFile &work, const QString &xml, std::optional<bool> ownElement);
    // Cuts the element out of the chapter file now; false after a parse error.
    bool cut();
    // Whether the file's element is still the text last cut; false, with
    // result set, when it is not or cannot be read.
    bool elementAsCut(WorkFile::Result &result) const;
    // Staged when the element's bytes in the file are still where the cut
    // found them, the new text parses alone as the element and the work file
    // reads back as meant; Failed after a write error or a work file that
    // reads back otherwise; NotFound when the file must be rewritten.
    // start: where the element begins in the file's text; bytes: once
    // staged, those of the work file.
    WorkFile::Result splice(WorkFile &work, const QString &xml, std::optional<bool> ownElement, qsizetype &start,
                            QByteArray &bytes);
    // The chapter file's bytes while it is still the file the text was cut
    // from or last written; null otherwise. The bytes a cut parsed and those
    // a splice wrote are kept, so while the file's times vouch for them the
    // next save reads none.
    QByteArray currentBytes();
    // Whether xml, parsed on its own, is one element of this name and id.
    bool isOwnElement(const QString &xml) const;

    QString m_chapterFile;
    QString m_id;
    QString m_element;
    QString m_xml;
    QString m_base;
    qint64 m_startTagEnd = -1; // bytes, where the cut found them
    qint64 m_end = -1;
    FileStamp m_stamp;
    QByteArray m_bytes; // the file's bytes as last cut or written here; null when not known
    struct Kept;
    std::shared_ptr<Kept> m_kept; // null when none is kept
    // The merges of the document takeKept handed out last: a save merges into it.
    int m_takenMerges = 0;
};
