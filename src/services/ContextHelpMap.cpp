#include "services/ContextHelpMap.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/xml/SaxReader.h"
#include "services/ContextHelpForms.h"
#include "services/cSAXHelpContext.h"
#include "store/cSAXErrorHandler.h"
#include "store/mCommon.h"

#include <QFileInfo>

namespace {

const QString Head = QStringLiteral(
    "<?xml version=\"1.0\"?><!DOCTYPE forms [<!ELEMENT forms (form*)><!ELEMENT form (name,caption,helpid)>"
    "<!ELEMENT name (#PCDATA)><!ELEMENT caption (#PCDATA)><!ELEMENT helpid (#PCDATA)>]><forms>");

} // namespace

namespace ContextHelpMap {

QString path(const QString &projectFolder)
{
    return projectFolder + QStringLiteral("helpcontextid.xml");
}

QString text(const ContextHelpForms &forms)
{
    QString map = Head;
    for (int i = 0; i < forms.count(); ++i) {
        const cContextHelp &record = forms.at(i);
        map += QStringLiteral("<form><name>") + mCommon::EscapeXml(record.Tag()) + QStringLiteral("</name><caption>")
            + mCommon::EscapeXml(record.Caption()) + QStringLiteral("</caption><helpid>")
            + mCommon::EscapeXml(record.ID()) + QStringLiteral("</helpid></form>");
    }
    return map + QStringLiteral("</forms>");
}

bool read(const QString &path, ContextHelpForms &forms)
{
    if (!QFileInfo::exists(path))
        return true;
    cSAXHelpContext reader;
    reader.SetForms(forms);
    cSAXErrorHandler errors;
    SaxReader parser;
    parser.setContentHandler(&reader);
    parser.setErrorHandler(&errors);
    const bool parsed = parser.parseURL(path);
    if (parsed && !reader.Duplicates().isEmpty())
        dialogs().msgBox(QStringLiteral("The context help map names these forms more than once; only their first "
                                        "records are kept: ")
                             + reader.Duplicates().join(QStringLiteral(", ")),
                         Dialogs::OKOnly | Dialogs::Exclamation);
    return parsed;
}

} // namespace ContextHelpMap
