#pragma once

#include "store/LoadedXmlFile.h"

#include <QString>

// A settings file ("conf.xml", "conf_trans.xml"): the HTML Help compiler
// and the editor's three marking colours (RRGGBB, without "#").
class cConfigFile
{
public:
    // True when the file parsed and has a root; a parse error is shown first.
    bool Load(const QString &path);
    QString getHHWFile() const;
    void setHHWFile(const QString &value);
    QString getOnlineColor() const;
    void setOnlineColor(const QString &value);
    QString getPrintColor() const;
    void setPrintColor(const QString &value);
    QString getAnchorColor() const;
    void setAnchorColor(const QString &value);
    // Whether the programs' own help opens as the compiled file where the
    // desktop can show one ("helpformat" holding "chm"); the framed HTML
    // in the program's help window otherwise.
    bool compiledHelpPreferred() const;
    // The Java heap, in megabytes, that FOP is to render with ("fopheap"),
    // in place of one that follows the book; 0 when not set.
    qint64 fopHeap() const;

private:
    QString value(const QString &element) const;
    void setValue(const QString &element, const QString &value);

    LoadedXmlFile m_file;
};
