/*
 * A Qt item model that holds index keywords as primaries, each owning its secondaries. Rows come
 * from the order of m_primaries and of each primary's secondaries vector. A top-level index has a
 * null internal pointer, while a secondary's index carries its Primary's pointer, and primaryOf,
 * keywordAt, parent and rowOf all derive positions from that. ParseIndexes fills the tree through
 * AddPrimaryNode and AddSecondaryNode and then turns sorting on, and BuildIndexes walks the tree
 * back into the fragment. Sorting reorders only the top level and remaps the persistent indexes of
 * the primaries.
 */
#include "editor/IndexKeywordModel.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEcho.h"

#include <QCollator>
#include <algorithm>

namespace {

const QString PrimaryTag = QStringLiteral("primary");
const QString SecondaryTag = QStringLiteral("secondary");

QList<XmlNode> childElements(const XmlNode &node)
{
    QList<XmlNode> elements;
    for (const XmlNode &child : node.childNodes()) {
        if (child.nodeType() == XmlNode::Element)
            elements << child;
    }
    return elements;
}

// One entry of the fragment.
QString entry(const QString &key, const QString &primary, const QString *secondary)
{
    QString text = QStringLiteral("<index");
    // An empty key writes no transid attribute, so the entry reads back with an empty key.
    if (!key.isEmpty())
        text += QStringLiteral(" transid=\"") + XmlEcho::escapeAttribute(key) + QLatin1Char('"');
    text += QStringLiteral("><primary>") + XmlEcho::escapeText(primary);
    if (secondary)
        text += QStringLiteral("</primary><secondary>") + XmlEcho::escapeText(*secondary) + QStringLiteral("</secondary></index>");
    else
        text += QStringLiteral("</primary></index>");
    return text;
}

} // namespace

IndexKeywordModel::IndexKeywordModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

IndexKeywordModel::~IndexKeywordModel() = default;

bool IndexKeywordModel::ParseIndexes(const QString &fragment)
{
    // The reset comes before parsing, so a fragment that does not parse leaves the model empty.
    beginResetModel();
    m_primaries.clear();
    endResetModel();
    XmlDocument document;
    document.setValidateOnParse(false);
    document.setResolveExternals(false);
    // The fragment is wrapped in one root element so that several sibling entries form a single
    // document.
    if (!document.loadXML(QStringLiteral("<indexes>") + fragment + QStringLiteral("</indexes>")))
        return false;
    for (const XmlNode &index : childElements(document.documentElement())) {
        const QList<XmlNode> parts = childElements(index);
        const QString primaryText = parts.value(0).text();
        // Only an entry with exactly two child elements has a secondary. Otherwise the first
        // child's text is the primary and any further children are ignored.
        const bool withSecondary = parts.size() == 2;
        const auto found = std::find_if(m_primaries.begin(), m_primaries.end(),
                                        [&](const auto &primary) { return primary->keyword.text == primaryText; });
        // A primary created for a secondary gets an empty key, because the entry's transid belongs
        // to the secondary. An entry without a secondary whose primary text already exists adds
        // nothing. For example, entry A/x with key k1 followed by entry A alone with key k2 gives
        // primary A without a key, holding x with key k1; k2 is not kept.
        QModelIndex primary = found == m_primaries.end()
                                  ? AddPrimaryNode(primaryText, withSecondary ? QString() : index.getAttribute(QStringLiteral("transid")))
                                  : createIndex(rowOf(found->get()), 0);
        if (withSecondary)
            AddSecondaryNode(primary, parts.last().text(), index.getAttribute(QStringLiteral("transid")));
    }
    // Each add switched sorting off, so turning it back on sorts the merged primaries once.
    setSorted(true);
    return true;
}

QString IndexKeywordModel::BuildIndexes() const
{
    QString fragment;
    for (const auto &primary : m_primaries) {
        // A primary that has secondaries writes no entry of its own, so its key is not written.
        if (primary->secondaries.empty())
            fragment += entry(primary->keyword.key, primary->keyword.text, nullptr);
        for (const Keyword &secondary : primary->secondaries)
            fragment += entry(secondary.key, primary->keyword.text, &secondary.text);
    }
    return fragment;
}

QModelIndex IndexKeywordModel::AddPrimaryNode(const QString &text, const QString &key)
{
    setSorted(false);
    // The row is taken before push_back, so it is the row of the new element.
    const int row = int(m_primaries.size());
    beginInsertRows({}, row, row);
    m_primaries.push_back(std::make_unique<Primary>(Primary{{text, key}, {}}));
    endInsertRows();
    return createIndex(row, 0);
}

QModelIndex IndexKeywordModel::AddSecondaryNode(const QModelIndex &current, const QString &text, const QString &key)
{
    if (!current.isValid())
        return {};
    setSorted(false);
    Primary *primary = primaryOf(current);
    // From a primary the new secondary goes last; from a secondary at row r it goes to row r + 1,
    // right after it.
    const int row = isPrimary(current) ? int(primary->secondaries.size()) : current.row() + 1;
    beginInsertRows(createIndex(rowOf(primary), 0), row, row);
    primary->secondaries.insert(primary->secondaries.begin() + row, Keyword{text, key});
    endInsertRows();
    // The returned index carries the Primary pointer, which marks it as a secondary.
    return createIndex(row, 0, primary);
}

void IndexKeywordModel::Remove(const QModelIndex &keyword)
{
    if (!keyword.isValid())
        return;
    // Removing a primary destroys its Primary and all of its secondaries with it.
    beginRemoveRows(keyword.parent(), keyword.row(), keyword.row());
    if (isPrimary(keyword))
        m_primaries.erase(m_primaries.begin() + keyword.row());
    else
        primaryOf(keyword)->secondaries.erase(primaryOf(keyword)->secondaries.begin() + keyword.row());
    endRemoveRows();
}

bool IndexKeywordModel::isPrimary(const QModelIndex &keyword)
{
    return keyword.isValid() && !keyword.internalPointer();
}

void IndexKeywordModel::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        sortTopLevel();
}

void IndexKeywordModel::sortTopLevel()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Orders primary texts by locale-aware collation without regard to case. stable_sort keeps
    // texts that compare equal in their present order.
    const auto before = [&](const auto &a, const auto &b) { return collator.compare(a->keyword.text, b->keyword.text) < 0; };
    // When the top level is already in order, no layout signals are sent.
    if (std::is_sorted(m_primaries.begin(), m_primaries.end(), before))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The Primary pointers in their old order let each persistent index's old row be translated
    // into the row that Primary has after the sort.
    std::vector<const Primary *> oldOrder;
    for (const auto &primary : m_primaries)
        oldOrder.push_back(primary.get());
    std::stable_sort(m_primaries.begin(), m_primaries.end(), before);
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex &old : persistentIndexList()) {
        if (!isPrimary(old))
            continue; // a secondary's index names its primary, not a row
        from << old;
        to << createIndex(rowOf(oldOrder[size_t(old.row())]), old.column());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int IndexKeywordModel::rowOf(const Primary *primary) const
{
    const auto found = std::find_if(m_primaries.begin(), m_primaries.end(),
                                    [&](const auto &each) { return each.get() == primary; });
    // Returns m_primaries.size() when the pointer is not found.
    return int(found - m_primaries.begin());
}

IndexKeywordModel::Primary *IndexKeywordModel::primaryOf(const QModelIndex &keyword) const
{
    if (isPrimary(keyword))
        return m_primaries[size_t(keyword.row())].get();
    return static_cast<Primary *>(keyword.internalPointer());
}

IndexKeywordModel::Keyword *IndexKeywordModel::keywordAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    Primary *primary = primaryOf(index);
    // For a secondary, the row is its position in its Primary's secondaries vector.
    return isPrimary(index) ? &primary->keyword : &primary->secondaries[size_t(index.row())];
}

QModelIndex IndexKeywordModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column);
    // Children of a primary carry that primary's pointer. hasIndex has already checked the row
    // against rowCount.
    return createIndex(row, column, primaryOf(parent));
}

QModelIndex IndexKeywordModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || isPrimary(child))
        return {};
    return createIndex(rowOf(primaryOf(child)), 0);
}

int IndexKeywordModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_primaries.size());
    // Secondaries report no children, which keeps the tree at two levels.
    if (parent.column() != 0 || !isPrimary(parent))
        return 0;
    return int(primaryOf(parent)->secondaries.size());
}

int IndexKeywordModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant IndexKeywordModel::data(const QModelIndex &index, int role) const
{
    const Keyword *keyword = keywordAt(index);
    if (!keyword)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return keyword->text;
    case TagRole:
        return isPrimary(index) ? PrimaryTag : SecondaryTag;
    case KeyRole:
        return keyword->key;
    default:
        return {};
    }
}

bool IndexKeywordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Keyword *keyword = keywordAt(index);
    if (!keyword || role != Qt::EditRole)
        return false;
    keyword->text = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    // Only editing a primary's text can change the top-level order, and the top level is re-sorted
    // only while sorting is on.
    if (m_sorted && isPrimary(index))
        sortTopLevel();
    return true;
}

Qt::ItemFlags IndexKeywordModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
