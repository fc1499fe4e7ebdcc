#pragma once

#include "platform/xml/XmlNode.h"

#include <QList>
#include <QSet>
#include <QString>

class XmlDocument;

// Brings the target language's block of a topic into step with the main
// language's through the blocks' translation identifiers: numbers the main
// blocks that have none, keeps translated blocks whose structure did not
// change (refreshing their language-neutral attributes), puts copies of the
// main blocks where blocks are new, changed or missing, and drops target
// blocks whose main block is gone, collecting their text. One object serves
// one completion.
class cXMLTopic
{
public:
    // Completes the "onelang" of language from the main language's in
    // document. True when done, or at once when language is the main
    // language; false when either block is missing or a target block
    // carries no identifier (the document unchanged then), or when a step
    // failed (the document half changed: complete a copy).
    bool CompleteLanguage(XmlDocument &document, const QString &language);

    // Why the last completion returned false.
    enum class Refusal { None, NoMainBlock, NoTargetBlock, UnnumberedBlock, Failed };
    Refusal Refused() const { return m_refused; }

    // The text of every dropped or replaced target block, each followed by
    // CR LF CR LF.
    QString DeletedItems() const { return m_deletedItems; }
    // "#" + transid + "#" for every main identifier present before numbering.
    QString NumberedBefore() const { return m_numberedBefore; }

    // The topic's "onelang" of language (the last of several); null when none.
    static XmlNode LanguageBlock(const XmlDocument &document, const QString &language);
    // The element children that make an element's structure: all but bold
    // runs, which may come and go in a translation.
    static QList<XmlNode> Structure(const XmlNode &element);

private:
    void AssignTransIDs(const XmlNode &mainList);
    void MergeLanguage(const XmlNode &mainList, XmlNode targetList);
    bool IsStructureChanged(const XmlNode &main, XmlNode target);
    // Copies a's language-neutral attributes onto b, down the two trees in
    // step; false when their structures differ.
    bool CopyNeutralAttributes(const XmlNode &a, XmlNode b);
    // Drops a target block, keeping its text.
    void Delete(XmlNode targetList, const XmlNode &block);

    QString m_mainLang;
    QString TargetLang;
    QString m_numberedBefore;
    QSet<QString> m_numbered;
    QString m_deletedItems;
    Refusal m_refused = Refusal::None;
};
