/*
 * Reads and writes single text values of a settings XML file by element name, looking only at the
 * root's direct children. Each public getter or setter passes a fixed element name to value or
 * setValue. Until Load succeeds, value answers empty and setValue does nothing.
 */
#include "store/cConfigFile.h"

#include "platform/xml/XmlDocument.h"

#include <algorithm>

bool cConfigFile::Load(const QString &path)
{
    return m_file.load(path);
}

QString cConfigFile::getHHWFile() const { return value(QStringLiteral("mshhw")); }
void cConfigFile::setHHWFile(const QString &value) { setValue(QStringLiteral("mshhw"), value); }
QString cConfigFile::getOnlineColor() const { return value(QStringLiteral("onlinecolor")); }
void cConfigFile::setOnlineColor(const QString &value) { setValue(QStringLiteral("onlinecolor"), value); }
QString cConfigFile::getPrintColor() const { return value(QStringLiteral("printcolor")); }
void cConfigFile::setPrintColor(const QString &value) { setValue(QStringLiteral("printcolor"), value); }
QString cConfigFile::getAnchorColor() const { return value(QStringLiteral("anchorcolor")); }
// The comparison is exact and case-sensitive, so "CHM" or " chm" counts as not preferred.
bool cConfigFile::compiledHelpPreferred() const { return value(QStringLiteral("helpformat")) == QStringLiteral("chm"); }
// The text is trimmed and read as a number. Text that is not a number gives 0, and a negative
// number is raised to 0: " 512 " gives 512, "-5" gives 0.
qint64 cConfigFile::fopHeap() const { return std::max<qint64>(value(QStringLiteral("fopheap")).trimmed().toLongLong(), 0); }
void cConfigFile::setAnchorColor(const QString &value) { setValue(QStringLiteral("anchorcolor"), value); }

// The later element of the name with content wins.
QString cConfigFile::value(const QString &element) const
{
    QString result;
    // Elements without a child node are skipped, so an empty element does not clear a value found
    // earlier.
    if (m_file.loaded())
        for (const XmlNode &child : m_file.root().childNodes())
            if (child.nodeName() == element && child.hasChildNodes())
                result = child.firstChild().nodeValue();
    return result;
}

// Every element of the name gets the value; the file is saved even when none has it.
void cConfigFile::setValue(const QString &element, const QString &value)
{
    if (!m_file.loaded())
        return;
    for (XmlNode child : m_file.root().childNodes()) {
        if (child.nodeName() != element)
            continue;
        if (child.hasChildNodes())
            child.firstChild().setNodeValue(value);
        else
            child.appendChild(m_file.document().createTextNode(value));
    }
    m_file.save();
}
