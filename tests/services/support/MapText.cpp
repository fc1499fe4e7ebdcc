/*
 * Builds the text of a context-help map: a fixed XML head whose inline DTD defines forms of name,
 * caption and helpid, the given forms, and the closing tag.
 */
#include "support/MapText.h"

QString mapText(const QString &forms)
{
    return QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE forms [<!ELEMENT forms (form*)><!ELEMENT form "
                          "(name,caption,helpid)><!ELEMENT name (#PCDATA)><!ELEMENT caption (#PCDATA)><!ELEMENT "
                          "helpid (#PCDATA)>]><forms>")
        + forms + QStringLiteral("</forms>");
}
