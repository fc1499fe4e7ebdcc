/*
 * Copies the example project once, on construction, into a temporary folder that lives as long as
 * the object, and records whether the copy worked. Paths are built from that folder: the project
 * file sits at its top, the project's other files in its "Sample/" subfolder. Topic identifiers
 * are read by parsing a chapter file as XML and walking its elements.
 */
#include "support/SampleCopy.h"

#include "common/TestSupport.h"
#include "platform/xml/XmlDocument.h"

#include <functional>

SampleCopy::SampleCopy()
{
    m_copied = TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_folder.path());
}

QStringList SampleCopy::chapterFiles() const
{
    // The order is chapter1, chapter3, chapter2, not the order of the file names.
    return {file(QStringLiteral("chapter1.xml")), file(QStringLiteral("chapter3.xml")), file(QStringLiteral("chapter2.xml"))};
}

QStringList SampleCopy::topicIds(const QString &chapterFile)
{
    XmlDocument document;
    // A file that cannot be loaded gives an empty list rather than a failure.
    if (!document.load(chapterFile))
        return {};
    QStringList ids;
    // The recursion stops at a topic element, so a topic nested inside another topic is not
    // listed; any other element is searched through.
    const std::function<void(const XmlNode &)> collect = [&](const XmlNode &node) {
        for (const XmlNode &child : node.childNodes()) {
            if (child.nodeType() != XmlNode::Element)
                continue;
            if (child.localName() == QLatin1String("topic"))
                ids << child.getAttribute(QStringLiteral("id"));
            else
                collect(child);
        }
    };
    collect(document.documentElement());
    return ids;
}
