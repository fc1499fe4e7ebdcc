#pragma once

#include "platform/ui/FirstShowDialog.h"

class cOKorCancel;

// A modal dialog of the topic editor that answers through the caller's
// cOKorCancel. When first shown it sits a third of the size difference over
// its owner and then loads. The answer is true only after the dialog's own
// confirmation (Insert, OK); every other way out, Cancel, the window frame
// or Escape, answers false.
class EditorDialog : public FirstShowDialog
{
    Q_OBJECT

public:
    // The caller's answer box, held while the dialog is shown. On entry the
    // link and image dialogs read it as a request to show given values.
    void OKorCancel(cOKorCancel &answer);

    void reject() override;

protected:
    explicit EditorDialog(QWidget *owner);

    // Runs once, when the dialog is first shown, after it has been placed.
    virtual void Form_Load() = 0;
    // The answer box held true on entry: show the values given.
    bool showsGivenValues() const;
    // Answers true and closes.
    void confirm();

private:
    void firstShown() override;

    cOKorCancel *m_answer = nullptr;
};
