/*
 * Writes, reads and merges the context-help map. text builds the whole XML from Head plus one
 * escaped form element per record. parse feeds the file through a SAX reader into a
 * ContextHelpForms and then marks it read. merge replays onto a freshly read collection the
 * changes made to another collection since its markRead. It throws a refused StoreError when such
 * a change collides with one made by another program.
 */
#include "services/ContextHelpMap.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/xml/SaxReader.h"
#include "services/ContextHelpForms.h"
#include "services/cSAXHelpContext.h"
#include "store/StoreError.h"
#include "store/cSAXErrorHandler.h"
#include "store/mCommon.h"

#include <QFileInfo>

namespace {

// Head carries the document type inline, so the map needs no separate one.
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

namespace {

// Reads the map at path into forms; the names left out as duplicates in duplicates.
bool parse(const QString &path, ContextHelpForms &forms, QStringList &duplicates)
{
    // A missing map is no error: forms stay as they are and are not marked read.
    if (!QFileInfo::exists(path))
        return true;
    cSAXHelpContext reader;
    reader.SetForms(forms);
    cSAXErrorHandler errors;
    SaxReader parser;
    parser.setContentHandler(&reader);
    parser.setErrorHandler(&errors);
    const bool parsed = parser.parseURL(path);
    // Duplicates and markRead take effect even after a failed parse, so whatever was read before
    // the error counts as read.
    duplicates = reader.Duplicates();
    forms.markRead();
    return parsed;
}

bool same(const cContextHelp *record, const cContextHelp &other)
{
    // A null record never counts as the same, so a form made since reading always counts as
    // changed. Tags are compared with letter case here, so a rename that changes only case is a
    // change.
    return record && record->Tag() == other.Tag() && record->Caption() == other.Caption() && record->ID() == other.ID();
}

[[noreturn]] void refuse(const QString &message, const QString &reason)
{
    throw StoreError(StoreError::Refused, MessageText::withReason(message, reason));
}

[[noreturn]] void refuseChanged(const QString &name, const QString &what)
{
    refuse(QStringLiteral("Form \"%1\" can not be changed!").arg(name),
           QStringLiteral("Another program has %1 it meanwhile.").arg(what));
}

[[noreturn]] void refuseTaken(const QString &name)
{
    refuse(QStringLiteral("Form with same name already exists!"),
           QStringLiteral("Another program has added the form \"%1\" meanwhile.").arg(name));
}

} // namespace

bool read(const QString &path, ContextHelpForms &forms)
{
    QStringList duplicates;
    const bool parsed = parse(path, forms, duplicates);
    // Duplicates are told only after a parse without error.
    if (parsed && !duplicates.isEmpty())
        dialogs().msgBox(QStringLiteral("The context help map names these forms more than once; only their first "
                                        "records are kept: ")
                             + duplicates.join(QStringLiteral(", ")),
                         Dialogs::OKOnly | Dialogs::Exclamation);
    return parsed;
}

bool readForChange(const QString &path, ContextHelpForms &forms)
{
    // Told when the map was read for the window; written back once.
    QStringList duplicates;
    return parse(path, forms, duplicates);
}

void merge(ContextHelpForms &now, const ContextHelpForms &forms)
{
    // Removed forms come first. Each leaves now unless another program changed it; one already
    // gone from now is simply not found.
    for (const cContextHelp &read : forms.removedAsRead()) {
        const cContextHelp *there = now.find(read.Tag());
        if (there && !same(there, read))
            refuseChanged(read.Tag(), QStringLiteral("changed"));
        now.remove(read.Tag());
    }
    for (int i = 0; i < forms.count(); ++i) {
        const cContextHelp &mine = forms.at(i);
        const cContextHelp *read = forms.readAs(i);
        // An unchanged form leaves now's record as it is.
        if (same(read, mine))
            continue;
        // An edited form is looked up by its read name, so a renamed form still finds its own
        // record.
        cContextHelp *there = now.find(read ? read->Tag() : mine.Tag());
        // Another program made the very same change.
        if (same(there, mine))
            continue;
        // A new form needs its name to be free in now.
        if (!read) {
            if (there)
                refuseTaken(there->Tag());
            now.add(mine);
            continue;
        }
        // An edited form must still be in now exactly as it was read.
        if (!there)
            refuseChanged(read->Tag(), QStringLiteral("deleted"));
        if (!same(there, *read))
            refuseChanged(read->Tag(), QStringLiteral("changed"));
        // A rename must not land on another record of now. Finding the same record again is fine,
        // as after a change of letter case only.
        if (const cContextHelp *taken = now.find(mine.Tag()); taken && taken != there)
            refuseTaken(taken->Tag());
        *there = mine;
    }
}

} // namespace ContextHelpMap
