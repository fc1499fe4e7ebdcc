#pragma once

#include <QString>

// The context-help map's text as the file holds it: the fixed head with its
// document type, the form elements given, "</forms>".
QString mapText(const QString &forms = {});
