/*
 * Builds the HTML fragments that the element toolbar pastes for new anchors, links, images and
 * tables. Each builder joins fixed markup with values read from the element object. Every typed
 * value goes through the attribute helper or XmlEcho::escapeText. The private helpers supply the
 * escaped name="value" pairs, the optional image size and the repeated table rows.
 */
#include "editor/ElementHtml.h"

#include "editor/cDesignTable.h"
#include "editor/cImage.h"
#include "editor/cLink.h"
#include "platform/xml/XmlEcho.h"

namespace ElementHtml {

namespace {

// name="value" with a blank before it.
QString attribute(const QString &name, const QString &value)
{
    // Only the value is escaped; every name passed here in this file is a fixed literal.
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + XmlEcho::escapeAttribute(value) + QLatin1Char('"');
}

QString sizeAttributes(const cImage &image)
{
    // Both dimensions must be positive: an image 120 wide and 0 high gets neither attribute.
    if (image.pxWidth() <= 0 || image.pxHeight() <= 0)
        return {};
    return attribute(QStringLiteral("width"), QString::number(image.pxWidth()))
           + attribute(QStringLiteral("height"), QString::number(image.pxHeight()));
}

QString row(const cDesignTable &table, bool header)
{
    // Every cell in a row is the same empty td, so one string repeated ColumnNum times makes the
    // row; for example, 3 columns give three cells.
    const QString cell = table.Border() ? QStringLiteral("<td></td>") : QStringLiteral("<td class=\"dottedBorder\"></td>");
    return (header ? QStringLiteral("<tr class=\"header\">") : QStringLiteral("<tr>")) + cell.repeated(table.ColumnNum())
           + QStringLiteral("</tr>");
}

} // namespace

QString Anchor(const QString &id)
{
    return QStringLiteral("<a") + attribute(QStringLiteral("name"), id)
           + QStringLiteral(" class=\"anchor\">anchor description</a>");
}

QString Link(const cLink &link)
{
    // A local link's visible text comes from its reference, so reference "intro" shows "link to
    // intro"; a web link shows its label.
    const QString text = link.IsLocal() ? QStringLiteral("link to ") + link.Reference() : link.WebLabel();
    return QStringLiteral("<a") + attribute(QStringLiteral("href"), link.Reference())
           + attribute(QStringLiteral("target"), link.IsLocal() ? QStringLiteral("local") : QStringLiteral("web"))
           + QLatin1Char('>') + XmlEcho::escapeText(text) + QStringLiteral("</a>");
}

QString Image(const cImage &image)
{
    const QString form = image.OutputForm();
    // Any other form returns an empty string, which ElementToolbar::Image takes as nothing to
    // insert.
    if (!form.isEmpty() && form != QLatin1String("online") && form != QLatin1String("print"))
        return {};
    return QStringLiteral("<p title=\"image\"") + attribute(QStringLiteral("class"), form) + QStringLiteral("><img")
           + attribute(QStringLiteral("src"), image.FileName()) + attribute(QStringLiteral("alt"), image.ImageFormat())
           + attribute(QStringLiteral("scale"), image.ImageScale()) + sizeAttributes(image)
           + QStringLiteral("/><br><em title=\"image\">") + XmlEcho::escapeText(image.Description())
           + QStringLiteral("</em></p>");
}

QString Table(const cDesignTable &table)
{
    QString html = QStringLiteral("<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"%1\">")
                       .arg(table.Border() ? 1 : 0);
    // Rows are counted from 1, and only row 1 gets the header class, and only when the table has a
    // header. With RowNum 0, no rows are written.
    for (int number = 1; number <= table.RowNum(); ++number)
        html += row(table, number == 1 && table.Header());
    // ElementToolbar::Table uses the empty paragraph after the table: the caret lands there, and
    // the table's paragraph is its previous sibling.
    return html + QStringLiteral("</table><em title=\"table\">") + XmlEcho::escapeText(table.Description())
           + QStringLiteral("</em></p><p></p>");
}

} // namespace ElementHtml
