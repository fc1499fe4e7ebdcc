#pragma once

#include "platform/htmledit/HtmlEditControl.h"

#include <QString>

#include <memory>

// Test helpers for the editing control: pages with the selection marked in
// their text, and a look at the page itself, past the control's mirror.
namespace EditPage {

// The control with its page script open to the tests.
class Control : public HtmlEditControl
{
public:
    using HtmlEditControl::evaluate;
};

// A control shown on the offscreen screen, its first page loaded.
std::unique_ptr<Control> shownControl();
// Loads the body text as the page, with "<html><head></head><body>" around it.
// In the text, "|" marks the caret and "[" ... "]" a selection; the marks are
// taken out of the page.
void load(Control &control, const QString &body);
// Runs the expression in the page's script world and returns its value as text.
QString evaluate(Control &control, const QString &expression);
// The page's body as the browser serialises it.
QString body(Control &control);
// The selection as text in the page, the caret as "|" and a selection as
// "[" ... "]", for instance "<p>a[b]c</p>".
QString marked(Control &control);
// Gives the page the keyboard focus.
void focus(Control &control);
// What the page sees when the user pastes.
void paste(Control &control);

} // namespace EditPage
