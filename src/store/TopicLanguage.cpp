#include "store/TopicLanguage.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"
#include "store/StoredTopic.h"

#include <QScopeGuard>
#include <algorithm>
#include <optional>

namespace TopicLanguage {

namespace {

const QString Title = QStringLiteral("title");
const QString Block = QStringLiteral("onelang");
const QString State = QStringLiteral("state");

bool inPart(const XmlNode &child, const QString &language, Scope scope)
{
    if (child.nodeType() != XmlNode::Element || child.getAttribute(QStringLiteral("lang")) != language)
        return false;
    const QString name = child.localName();
    return name == Block || (scope == TitlesAndBlock && name == Title);
}

QList<XmlNode> partOf(const XmlNode &topic, const QString &language, Scope scope)
{
    QList<XmlNode> nodes;
    for (const XmlNode &child : topic.childNodes())
        if (inPart(child, language, scope))
            nodes << child;
    return nodes;
}

// The part's text in document order, without the titles' state and the
// numbers Translator gives the blocks: neither is a writer's text.
QString text(const XmlNode &topic, const QString &language, Scope scope)
{
    QString text;
    for (const XmlNode &node : partOf(topic, language, scope)) {
        XmlNode copy = node.cloneNode(true);
        copy.removeAttribute(State);
        for (XmlNode block : copy.childNodes())
            if (block.nodeType() == XmlNode::Element)
                block.removeAttribute(QStringLiteral("transid"));
        text += copy.xml();
    }
    return text;
}

QStringList titleStates(const XmlNode &topic, const QString &language)
{
    QStringList states;
    for (const XmlNode &node : partOf(topic, language, TitlesAndBlock))
        if (node.localName() == Title)
            states << node.getAttribute(State);
    return states;
}

// Where a part's node goes into a topic that lacks it: titles before the
// first element that is not a title, blocks at the end.
XmlNode placeFor(const XmlNode &topic, const XmlNode &node)
{
    if (node.localName() != Title)
        return {};
    for (const XmlNode &child : topic.childNodes())
        if (child.nodeType() == XmlNode::Element && child.localName() != Title)
            return child;
    return {};
}

bool isColumn(const XmlNode &node)
{
    return node.nodeType() == XmlNode::Element && node.localName() == QLatin1String("col")
        && node.parentNode().localName() == QLatin1String("table");
}

QList<XmlNode> children(const XmlNode &node, bool columns)
{
    QList<XmlNode> found;
    for (const XmlNode &child : node.childNodes())
        if (isColumn(child) == columns)
            found << child;
    return found;
}

const QString Stamp = QStringLiteral("stamp");

// One attribute of the other side taken as another value (or as missing)
// by a comparison, instead of changing a copy of the node.
struct TakenAs
{
    XmlNode node;
    QString name;
    std::optional<QString> value;
};

// The attribute of node that it has, as taken.
QString attribute(const XmlNode &node, const QString &name, const TakenAs &taken)
{
    return node == taken.node && name == taken.name ? taken.value.value_or(QString()) : node.getAttribute(name);
}

bool sameAttributes(const XmlNode &one, const XmlNode &other, const TakenAs &taken)
{
    QStringList names = one.attributeNames();
    QStringList otherNames = other.attributeNames();
    if (other == taken.node) {
        otherNames.removeAll(taken.name);
        if (taken.value)
            otherNames << taken.name;
    }
    names.sort();
    otherNames.sort();
    if (names != otherNames)
        return false;
    return std::all_of(names.cbegin(), names.cend(),
                       [&](const QString &name) { return one.getAttribute(name) == attribute(other, name, taken); });
}

bool sameNode(const XmlNode &one, const XmlNode &other, const TakenAs &taken = {});

bool sameNodes(const QList<XmlNode> &one, const QList<XmlNode> &other, const TakenAs &taken)
{
    return std::equal(one.cbegin(), one.cend(), other.cbegin(), other.cend(),
                      [&taken](const XmlNode &a, const XmlNode &b) { return sameNode(a, b, taken); });
}

bool sameNode(const XmlNode &one, const XmlNode &other, const TakenAs &taken)
{
    if (one.nodeType() != other.nodeType() || one.nodeName() != other.nodeName() || one.nodeValue() != other.nodeValue())
        return false;
    if (one.nodeType() == XmlNode::Element && !sameAttributes(one, other, taken))
        return false;
    return sameNodes(children(one, false), children(other, false), taken)
        && sameNodes(children(one, true), children(other, true), taken);
}

} // namespace

bool load(XmlDocument &document, const QString &xml)
{
    document.setValidateOnParse(false);
    document.setResolveExternals(false);
    return !xml.isEmpty() && document.loadXML(xml);
}

XmlNode readAgain(StoredTopic &stored, XmlDocument &read, XmlDocument &now)
{
    const QString before = stored.xml();
    XmlDocument kept = stored.takeKept();
    if (!stored.update())
        throw VellumorError(VellumorError::FileError, QStringLiteral("The chapter file can not be read."));
    // The document kept is the topic's text while the file still holds that text.
    if (before == stored.xml() && !kept.documentElement().isNull())
        now = std::move(kept);
    else if (!load(now, stored.xml()))
        throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The topic is no longer in its chapter file."));
    if (stored.base() == stored.xml())
        return now.documentElement();
    load(read, stored.base());
    return read.documentElement();
}

WorkFile::Result save(StoredTopic &stored, WorkFile &work, const Merge &merge, Choice &choice)
{
    for (;;) {
        XmlNode merged;
        // Nothing written (no change, a refusal raised): the work file goes.
        auto unused = qScopeGuard([&work] { work.remove(); });
        choice = merge(merged);
        if (choice == Cancel || choice == TakeTheirs || choice == Unchanged)
            return WorkFile::NotFound;
        unused.dismiss();
        const WorkFile::Result result = stored.replace(work, merged);
        if (result != WorkFile::Outdated)
            return result;
        work = WorkFile::ofProject(work.projectFile(), stored.chapterFile());
    }
}

XmlNode title(const XmlNode &topic, const QString &language)
{
    XmlNode last;
    for (const XmlNode &node : partOf(topic, language, TitlesAndBlock))
        if (node.localName() == Title)
            last = node;
    return last;
}

bool unchanged(const XmlNode &before, const XmlNode &after, const QString &language)
{
    // The title's stamp is taken as the one before, without a copy of the topic.
    const XmlNode was = title(before, language);
    const TakenAs stamp{title(after, language), Stamp,
                        was.hasAttribute(Stamp) ? std::optional(was.getAttribute(Stamp)) : std::nullopt};
    return sameNode(before, after, stamp);
}

bool same(const XmlNode &one, const XmlNode &other, const QString &language, Scope scope)
{
    return text(one, language, scope) == text(other, language, scope);
}

Choice check(const XmlNode &read, const XmlNode &now, const XmlNode &mine, const QString &language,
             const QString &title)
{
    // read is now's own element while the file's topic is the text read.
    if (read == now || same(now, read, language) || same(now, mine, language))
        return NoConflict;
    const int answer = dialogs().msgBox(
        QStringLiteral("Topic \"") + title + QStringLiteral("\" (") + language
            + QStringLiteral(") has been saved by another program since you opened it.\r\n\r\n"
                             "Yes: keep your text and save it over the other.\r\n"
                             "No: take the other text and drop your changes.\r\n"
                             "Cancel: do not save now."),
        Dialogs::YesNoCancel | Dialogs::Exclamation);
    return answer == Dialogs::Yes ? KeepMine : answer == Dialogs::No ? TakeTheirs : Cancel;
}

bool put(XmlDocument &now, const XmlNode &read, const XmlNode &mine, const QString &language, Scope scope)
{
    XmlNode topic = now.documentElement();
    const QStringList readStates = titleStates(read, language);
    const QStringList nowStates = titleStates(topic, language);
    QList<XmlNode> old = partOf(topic, language, scope);
    const QList<XmlNode> replaced = old;
    QList<XmlNode> copies;
    qsizetype title = 0;
    for (const XmlNode &node : partOf(mine, language, scope)) {
        XmlNode copy = now.importNode(node, true);
        copies << copy;
        if (node.localName() == Title) {
            const QString state = node.getAttribute(State);
            if (title < nowStates.size() && title < readStates.size() && state == readStates.at(title))
                copy.setAttribute(State, nowStates.at(title));
            ++title;
        }
        // In the place of the file's node of that name, else where the order wants it.
        const auto named = std::find_if(old.begin(), old.end(), [&node](const XmlNode &stored) {
            return stored.localName() == node.localName();
        });
        const XmlNode place = named == old.end() ? placeFor(topic, node) : *named;
        if (named != old.end())
            old.erase(named);
        if (place.isNull())
            topic.appendChild(copy);
        else
            topic.insertBefore(copy, place);
    }
    for (const XmlNode &node : replaced)
        topic.removeChild(node);
    // Each copy went in the place of the node of its name it replaced, in
    // turn: where each is the same as that node, the topic is as it was.
    const auto lastTitle = [](const QList<XmlNode> &nodes) {
        const auto found = std::find_if(nodes.crbegin(), nodes.crend(), [](const XmlNode &node) { return node.localName() == Title; });
        return found == nodes.crend() ? XmlNode() : *found;
    };
    const XmlNode was = lastTitle(replaced);
    const TakenAs stamp{lastTitle(copies), Stamp,
                        !was.isNull() && was.hasAttribute(Stamp) ? std::optional(was.getAttribute(Stamp)) : std::nullopt};
    return !sameNodes(replaced, copies, stamp);
}

} // namespace TopicLanguage
