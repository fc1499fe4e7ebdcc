#pragma once

#include "Translator/BilingualView.h"
#include "Translator/TextTree.h"
#include "platform/xml/XmlDocument.h"

#include <QLabel>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <memory>

class TextTreeNode;

// Helpers of the bilingual view's tests: topics from text, text tree dumps,
// and a view over panes of its own.
namespace BilingualSupport {

// A topic document loaded from XML text (no validation); a failed load fails.
XmlDocument topic(const QString &xml);
// "<topic id=\"topic1\"><onelang lang=\"en\">" + block + "</onelang></topic>".
XmlDocument englishBlock(const QString &block);

// One line a node, indented by depth: its Text, then " [key]" and " {tag}"
// where it has them.
QString dump(const TextTreeNode *node);
QString dump(const TextTree &tree);

// The view with the panes of a window: a source and a target pane side by
// side on the offscreen screen, frames width x height twips.
class ViewBench
{
public:
    ViewBench(int frameWidth = 6000, int frameHeight = 4000);
    ~ViewBench();

    QWidget window;
    QWidget *picEnglish;
    QWidget *picOther;
    QLabel *labEnglishIndex;
    QLabel *labOtherIndex;
    QScrollBar *scbMain;
    QScrollBar *scbPicture;
    std::unique_ptr<translator::BilingualView> view;
};

} // namespace BilingualSupport
