#pragma once

#include "store/cProject.h"
#include "store/cTopic.h"

#include <QMainWindow>
#include <QString>

class HtmlEditControl;
class XmlDocument;

namespace author {

// The main window of Author.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // ---- editor half (src/editor/frmMain_editor.cpp) ----

    // A fresh, empty page carrying the editing style sheet; counts as unchanged.
    void ClearEditor();
    // Shows the title and block of the current language of the topic in
    // topicDocument. A topic that cannot be shown whole is shown read-only,
    // after a message, and TopicShownPartly is set.
    void XmlToEditor(const XmlDocument &topicDocument);
    // Sets result to the topic XML of the page. False (result empty) when the
    // page could not be converted whole; the user has been told and the topic
    // must not be saved.
    bool EditorToXml(QString &result);
    // Saves the page to the editor's temporary file, which marks it unchanged.
    void SaveEditorToTemp();
    // The editor's base URL becomes the project folder.
    void SetEditorBaseFolder();
    // The page text of ClearEditor with these colours ("#" and RRGGBB).
    static QString EmptyEditorPage(const QString &anchorColor, const QString &onlineColor, const QString &printColor);

    // ---- topic commands (frmMain_index.cpp) ----

    // The Index command of the topic pop-up menu: the shown topic's index
    // keywords in frmIndex. After OK the new fragment is the topic's, and a
    // fragment that differs marks the topic changed.
    void EditTopicIndex();

    // ---- fields of the window ----

    cProject CurrentProject;
    cTopic CurrentTopic;
    // "#" followed by the settings file's RRGGBB.
    QString AnchorColor;
    QString OnlineColor;
    QString PrintColor;
    bool TopicChanged = false;
    bool StateChanged = false;
    // The shown topic had elements that could not be shown: it is read-only
    // and is not saved.
    bool TopicShownPartly = false;

    HtmlEditControl *dEdit;
};

} // namespace author
