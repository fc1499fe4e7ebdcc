/*
 * Gives translation identifiers to the blocks of one language's "onelang" element that have none,
 * continuing from the highest number already there. Numberer walks the children twice. The first
 * pass records every identifier present and the highest value among them. The second pass numbers
 * the blocks and table cell images that still lack one. Doing it in two passes means a new number
 * never repeats one that stands later in the element.
 */
#include "store/TransIds.h"

#include "platform/xml/XmlNode.h"
#include "store/StoreError.h"

#include <functional>

namespace TransIds {
namespace {

const QString Attribute = QStringLiteral("transid");
const QString Suffix = QStringLiteral("trans");
// More digits could overflow the next number.
constexpr int MaxDigits = 18;

bool isNamed(const XmlNode &node, QLatin1String name)
{
    return node.nodeType() == XmlNode::Element && node.localName() == name;
}

// Only these element names count as blocks for new numbers; the first pass records identifiers on
// any element child.
bool isBlock(const XmlNode &node)
{
    static const QStringList blocks{QStringLiteral("p"),    QStringLiteral("index"), QStringLiteral("notice"),
                                    QStringLiteral("list"), QStringLiteral("table"), QStringLiteral("image")};
    return node.nodeType() == XmlNode::Element && blocks.contains(node.localName());
}

// The images directly in the cells of a table's rows, in document order.
void forEachCellImage(const XmlNode &table, const std::function<void(XmlNode)> &visit)
{
    for (const XmlNode &row : table.childNodes()) {
        if (!isNamed(row, QLatin1String("row")))
            continue;
        for (const XmlNode &cell : row.childNodes())
            for (const XmlNode &image : cell.childNodes())
                if (isNamed(image, QLatin1String("image")))
                    visit(image);
    }
}

class Numberer
{
public:
    explicit Numberer(const XmlNode &onelang)
        : m_onelang(onelang)
    {
    }

    Numbering run()
    {
        // First pass: only records identifiers and raises the highest value. For "12trans" and
        // "3trans" the highest becomes 12, so the first new number is "13trans".
        for (const XmlNode &child : m_onelang.childNodes()) {
            note(child);
            if (isNamed(child, QLatin1String("table")))
                forEachCellImage(child, [this](const XmlNode &image) { note(image); });
        }
        for (XmlNode child : m_onelang.childNodes()) {
            if (isBlock(child))
                give(child);
            if (isNamed(child, QLatin1String("table")))
                forEachCellImage(child, [this](XmlNode image) { give(image); });
        }
        return m_numbering;
    }

private:
    void note(const XmlNode &node)
    {
        // Text and other non-element children carry no attributes and are passed over.
        if (node.nodeType() != XmlNode::Element || !node.hasAttribute(Attribute))
            return;
        const QString transid = node.getAttribute(Attribute);
        m_highest = std::max(m_highest, valueOf(transid));
        m_numbering.before << transid;
    }

    void give(XmlNode node)
    {
        // An identifier present is kept as it is, so calling assign again adds nothing.
        if (node.hasAttribute(Attribute))
            return;
        node.setAttribute(Attribute, QString::number(++m_highest) + Suffix);
        ++m_numbering.added;
    }

    XmlNode m_onelang;
    qint64 m_highest = 0;
    Numbering m_numbering;
};

} // namespace

// Only ASCII digits count, since isDigit alone would also accept other scripts' digits that
// toLongLong does not read. "12trans" gives 12 and "trans" gives 0. Nineteen or more leading
// digits throw before any number is taken.
qint64 valueOf(const QString &transid)
{
    qsizetype digits = 0;
    while (digits < transid.size() && transid.at(digits).isDigit() && transid.at(digits).unicode() < 128)
        ++digits;
    if (digits > MaxDigits)
        throw StoreError(StoreError::Overflow, QStringLiteral("The translation identifier \"%1\" is too large!").arg(transid));
    return digits ? transid.left(digits).toLongLong() : 0;
}

Numbering assign(XmlNode onelang)
{
    return Numberer(onelang).run();
}

} // namespace TransIds
