#pragma once

#include <QString>

class HtmlEditControl;
class QTabWidget;
class QWidget;
class XmlDocument;

namespace translator {

// The previews of the open topic, one language each, as read-only pages of
// editing controls: the main language's (tab 1 of the source pane), a
// reference language's (tab 2 of the source pane) and the target language's
// (tab 1 of the target pane). A page is built as nodes of the page's
// document, so topic text is never read as HTML; an image leading outside the
// project's image folder is not shown.
class TopicPreviews
{
public:
    struct Panes
    {
        QTabWidget *tabEnglish = nullptr;
        HtmlEditControl *htmlEnglish = nullptr;
        HtmlEditControl *htmlThird = nullptr;
        QTabWidget *tabOther = nullptr;
        HtmlEditControl *htmlOther = nullptr;
    };

    // Puts the three controls into browse mode.
    explicit TopicPreviews(const Panes &panes);

    // The empty page with the previews' style sheet and, when message is
    // not empty, one paragraph holding it (a text of the program's own).
    static void ShowMessagePage(HtmlEditControl &control, const QString &message);
    // The title and block of language in topic, images resolved against the
    // project folder; "Preview is not available!" when the document holds no
    // topic. A failure is reported ("Error! Creating of preview failed!")
    // and the control keeps what it shows.
    static void ShowPreview(HtmlEditControl &control, const XmlDocument &topic, const QString &language,
                            const QString &projectFolder);

    // The preview the Find command searches: the one holding focus, or the
    // one a pane shows while focus is on that pane's tab bar; null otherwise.
    HtmlEditControl *FindTarget(const QWidget *focus) const;
    // Runs the find of that preview; false when there is none.
    bool FindText(const QWidget *focus) const;

private:
    Panes m_panes;
};

} // namespace translator
