#pragma once

class HtmlEditControl;

// A writer's edit of the topic a page shows: a word more at the end of its
// last text ("edit<count>"), taken in by the page before the next command.
namespace PageEdit {

void addWord(HtmlEditControl &control, int count);

} // namespace PageEdit
