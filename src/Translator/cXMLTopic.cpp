/*
 * Brings a topic's target onelang block into step with the main language's block by matching the
 * transid attribute of their element children. CompleteLanguage checks both blocks and the target
 * identifiers before anything changes. It then numbers the main blocks and merges the two lists in
 * one walk. Blocks are compared by CopyNeutralAttributes, which copies the language-neutral
 * attributes and checks the element structure, leaving out sign elements. The text of every
 * replaced or dropped target block is gathered in m_deletedItems.
 */
#include "Translator/cXMLTopic.h"

#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"
#include "store/TransIds.h"
#include "store/mCommon.h"

namespace {

const QString TransId = QStringLiteral("transid");
const QString Output = QStringLiteral("output");
const QString File = QStringLiteral("file");

bool isElement(const XmlNode &node)
{
    return node.nodeType() == XmlNode::Element;
}

// The element children of a node in order.
QList<XmlNode> elements(const XmlNode &parent)
{
    QList<XmlNode> found;
    for (const XmlNode &child : parent.childNodes())
        if (isElement(child))
            found << child;
    return found;
}

// The attributes that are not translated, by element.
const QHash<QString, QStringList> &neutralAttributes()
{
    static const QHash<QString, QStringList> attributes{
        {QStringLiteral("p"), {Output}},
        {QStringLiteral("notice"), {Output}},
        {QStringLiteral("image"), {Output, File, QStringLiteral("format"), QStringLiteral("scale")}},
        {QStringLiteral("table"), {Output, QStringLiteral("border"), QStringLiteral("colnumber")}},
        {QStringLiteral("link"), {QStringLiteral("ref")}},
        {QStringLiteral("anchor"), {QStringLiteral("id")}},
        {QStringLiteral("list"), {QStringLiteral("format")}},
        {QStringLiteral("cell"), {QStringLiteral("align")}},
        {QStringLiteral("col"), {QStringLiteral("width")}},
    };
    return attributes;
}

} // namespace

XmlNode cXMLTopic::LanguageBlock(const XmlDocument &document, const QString &language)
{
    XmlNode block;
    for (const XmlNode &child : elements(document.documentElement()))
        if (child.localName() == QLatin1String("onelang") && child.getAttribute(QStringLiteral("lang")) == language)
            block = child;
    return block;
}

QList<XmlNode> cXMLTopic::Structure(const XmlNode &element)
{
    QList<XmlNode> found = elements(element);
    found.removeIf([](const XmlNode &child) { return child.localName() == QLatin1String("sign"); });
    return found;
}

bool cXMLTopic::CompleteLanguage(XmlDocument &document, const QString &language)
{
    // The main language is read from mCommon on each call, not kept from an earlier completion.
    m_mainLang = mCommon::CurrentLanguage;
    if (language == m_mainLang)
        return true;
    TargetLang = language;
    const XmlNode mainList = LanguageBlock(document, m_mainLang);
    const XmlNode targetList = LanguageBlock(document, language);
    m_refused = mainList.isNull() ? Refusal::NoMainBlock : targetList.isNull() ? Refusal::NoTargetBlock : Refusal::None;
    // A translated block without identifier cannot be placed: refused
    // before anything changes.
    if (m_refused == Refusal::None && !elements(mainList).isEmpty())
        for (const XmlNode &block : elements(targetList))
            if (!block.hasAttribute(TransId))
                m_refused = Refusal::UnnumberedBlock;
    if (m_refused != Refusal::None)
        return false;
    try {
        // The numbering must come first: the merge builds mainIndex from the main blocks' transid
        // and looks up the identifiers that existed before.
        AssignTransIDs(mainList);
        MergeLanguage(mainList, targetList);
    } catch (const VellumorError &) {
        m_refused = Refusal::Failed;
        return false;
    }
    return true;
}

void cXMLTopic::AssignTransIDs(const XmlNode &mainList)
{
    const TransIds::Numbering numbering = TransIds::assign(mainList);
    for (const QString &transid : numbering.before) {
        // Example: identifiers a and b present before numbering give "#a##b#".
        m_numberedBefore += QLatin1Char('#') + transid + QLatin1Char('#');
        m_numbered.insert(transid);
    }
}

void cXMLTopic::MergeLanguage(const XmlNode &mainList, XmlNode targetList)
{
    const QList<XmlNode> mains = elements(mainList);
    if (mains.isEmpty())
        return;
    // An empty target block gets copies of every main block; the walk then finds each pair equal,
    // and nothing is replaced.
    if (elements(targetList).isEmpty())
        for (const XmlNode &block : mains)
            targetList.appendChild(block.cloneNode(true));
    const QList<XmlNode> targets = elements(targetList);
    // Where each identifier stands among the main blocks.
    QHash<QString, qsizetype> mainIndex;
    // If two main blocks share an identifier, the later index is kept.
    for (qsizetype i = 0; i < mains.size(); ++i)
        mainIndex.insert(mains.at(i).getAttribute(TransId), i);

    qsizetype m = 0;
    qsizetype t = 0;
    // Example: mains [A,B,C], targets [A,C,X], B numbered before. A pairs with A. At B against C,
    // C's main index 2 > 1, so a copy of B goes before C. C pairs with C, and X is dropped, giving
    // [A,B,C].
    while (m < mains.size() || t < targets.size()) {
        if (m < mains.size() && t < targets.size()) {
            const XmlNode &main = mains.at(m);
            const XmlNode &target = targets.at(t);
            const QString mainId = main.getAttribute(TransId);
            const QString targetId = target.getAttribute(TransId);
            if (mainId == targetId) {
                if (IsStructureChanged(main, target)) {
                    m_deletedItems += target.text() + QStringLiteral("\r\n\r\n");
                    targetList.replaceChild(main.cloneNode(true), target);
                }
                ++m;
                ++t;
            } else if (!m_numbered.contains(mainId) || mainIndex.value(targetId, -1) > m) {
                // A main block new here, or one the target lacks while the
                // target block belongs to a later main block: a copy in its place.
                targetList.insertBefore(main.cloneNode(true), target);
                ++m;
            } else {
                Delete(targetList, target);
                ++t;
            }
        } else if (m < mains.size()) {
            targetList.appendChild(mains.at(m++).cloneNode(true));
        } else {
            Delete(targetList, targets.at(t++));
        }
    }
}

void cXMLTopic::Delete(XmlNode targetList, const XmlNode &block)
{
    m_deletedItems += block.text() + QStringLiteral("\r\n\r\n");
    targetList.removeChild(block);
}

bool cXMLTopic::IsStructureChanged(const XmlNode &main, XmlNode target)
{
    return !CopyNeutralAttributes(main, target);
}

bool cXMLTopic::CopyNeutralAttributes(const XmlNode &a, XmlNode b)
{
    if (a.nodeName() != b.nodeName())
        return false;
    if (!isElement(a))
        return true;
    // Elements not in the table have no neutral attributes; only their structure is compared.
    for (const QString &name : neutralAttributes().value(a.localName())) {
        if (!a.hasAttribute(name))
            continue;
        QString value = a.getAttribute(name);
        if (name == File)
            value = value.replace(QLatin1Char('\\') + m_mainLang + QLatin1Char('\\'), QLatin1Char('\\') + TargetLang + QLatin1Char('\\'))
                        .replace(QLatin1Char('/') + m_mainLang + QLatin1Char('/'), QLatin1Char('\\') + TargetLang + QLatin1Char('\\'));
        b.setAttribute(name, value);
    }
    // When a has no children, b's children are not compared.
    if (!a.hasChildNodes())
        return true;
    // Text may differ (a translation emptied by the translator included) and
    // bold runs come and go; every other element must stand in the same
    // order at every level.
    const QList<XmlNode> aChildren = Structure(a);
    const QList<XmlNode> bChildren = Structure(b);
    if (aChildren.size() != bChildren.size())
        return false;
    // Attributes are copied as the comparison goes, so a later mismatch leaves earlier copies in
    // place; the block is then replaced whole anyway.
    for (qsizetype i = 0; i < aChildren.size(); ++i)
        if (!CopyNeutralAttributes(aChildren.at(i), bChildren.at(i)))
            return false;
    return true;
}
