#pragma once

#include "Translator/ui_frmTitle.h"

#include "store/cChoice.h"
#include "store/cString.h"

#include <QDialog>

namespace translator {

// The title of a topic, chapter, subchapter or the book in the target
// language, with its titles in the other languages shown for reference.
// The caller sets the four members, shows the form modally and reads the
// choice ("ok" or "cancel") and the title box afterwards.
class frmTitle : public QDialog, private Ui::frmTitle
{
    Q_OBJECT

public:
    explicit frmTitle(QWidget *owner = nullptr);

    // "title (language)#" per other language.
    void OtherTitles(const QString &titles) { m_otherTitles = titles; }
    // Holds the present title on the way in and the edited one on the way out.
    void OldTitle(cString &title) { m_title = &title; }
    void LangName(const QString &name) { m_langName = name; }
    // Set to "cancel" until OK is pressed.
    void Choice(cChoice &choice);
    // False when s holds "<", "&" or ">".
    static bool isStringOK(const QString &s);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    // Enter and Escape in the title box: consumed when true.
    bool txtTitle_KeyDown(int KeyCode);

    QString m_otherTitles;
    QString m_langName;
    cString *m_title = nullptr;
    cChoice *m_choice = nullptr;
};

} // namespace translator
