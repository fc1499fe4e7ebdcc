#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "services/cContextHelp.h"

#include <QString>
#include <QStringList>
#include <optional>

class ContextHelpForms;

// Reads the context-help map into a forms collection: each "form" element
// becomes a record of its "name", "caption" and "helpid" texts. The root is
// not checked and other elements are passed over. A form whose name the
// collection holds already (letter case not counting) is left out and
// listed in Duplicates().
class cSAXHelpContext : public SaxContentHandler
{
public:
    void SetForms(ContextHelpForms &forms) { m_forms = &forms; }
    // The names of the forms left out, in the map's order.
    QStringList Duplicates() const { return m_duplicates; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    ContextHelpForms *m_forms = nullptr;
    QString m_element;
    std::optional<cContextHelp> m_record;
    QStringList m_duplicates;
};
