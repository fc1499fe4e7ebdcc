/*
 * For each "imagedata" element met in a parse, appends the project folder, the element's required
 * fileref and CR LF to the list that AllImages returns.
 */
#include "output/cSAXImageLister.h"

#include "store/BookElements.h"

void cSAXImageLister::startElement(const QString &, const QString &localName, const QString &,
                                   const SaxAttributes &attributes)
{
    if (localName == QLatin1String("imagedata")) {
        m_list += m_projectFolder;
        m_list += BookElements::required(attributes, u"fileref");
        m_list += QStringLiteral("\r\n");
    }
}
