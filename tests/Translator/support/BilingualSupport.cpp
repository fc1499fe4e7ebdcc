/*
 * Builds fixtures for the bilingual view tests: topic documents parsed from XML text, indented
 * text dumps of a TextTree for comparison, and a ViewBench that lays out an English pane, an
 * other-language pane and a vertical scroll bar, then drives a BilingualView over them. The bench
 * sets the view's frame and connects both scroll bars, so each step of either bar moves the boxes
 * or the pictures by 500 units. The view is made only after the window is shown.
 */
#include "support/BilingualSupport.h"

#include "Translator/TextTreeNode.h"

#include <QHBoxLayout>
#include <QtTest>

namespace BilingualSupport {

XmlDocument topic(const QString &xml)
{
    XmlDocument document;
    // Validation is off, so fixtures need no schema; a parse failure stops the whole test run with
    // the parser's reason.
    document.setValidateOnParse(false);
    if (!document.loadXML(xml))
        qFatal("fixture topic does not load: %s", qPrintable(document.parseError().reason));
    return document;
}

XmlDocument englishBlock(const QString &block)
{
    return topic(QStringLiteral("<topic id=\"topic1\"><onelang lang=\"en\">") + block + QStringLiteral("</onelang></topic>"));
}

namespace {

void dumpInto(QString &text, const TextTreeNode *node, int depth)
{
    // Two spaces per level: a child of the root starts with two spaces, a grandchild with four.
    text += QString(depth * 2, QLatin1Char(' ')) + node->Text;
    if (!node->Key.isEmpty())
        text += QStringLiteral(" [") + node->Key + QLatin1Char(']');
    if (node->Tag.isValid())
        text += QStringLiteral(" {") + node->Tag.toString() + QLatin1Char('}');
    text += QLatin1Char('\n');
    // Children are dumped depth first, in sibling order.
    for (const TextTreeNode *child = node->firstChild(); child; child = child->nextSibling())
        dumpInto(text, child, depth + 1);
}

} // namespace

QString dump(const TextTreeNode *node)
{
    QString text;
    // A null node dumps as an empty string.
    if (node)
        dumpInto(text, node, 0);
    return text;
}

QString dump(const TextTree &tree)
{
    return dump(tree.Root());
}

ViewBench::ViewBench(int frameWidth, int frameHeight)
    : picEnglish(new QWidget(&window))
    , picOther(new QWidget(&window))
    , labEnglishIndex(new QLabel(QStringLiteral("Topic index words"), picEnglish))
    , labOtherIndex(new QLabel(QStringLiteral("Topic index words"), picOther))
    , scbMain(new QScrollBar(Qt::Vertical, &window))
    , scbPicture(new QScrollBar(Qt::Horizontal, &window))
{
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(picEnglish);
    layout->addWidget(picOther);
    layout->addWidget(scbMain);
    labEnglishIndex->hide();
    labOtherIndex->hide();
    window.resize(900, 600);
    window.show();
    view = std::make_unique<translator::BilingualView>(
        translator::BilingualView::Panes{picEnglish, picOther, labEnglishIndex, labOtherIndex, scbMain, scbPicture});
    view->SetFrame(frameWidth, frameHeight);
    // Each step of the main bar arranges the boxes 500 units further up: value 3 gives an offset
    // of -1500.
    QObject::connect(scbMain, &QScrollBar::valueChanged, view.get(), [this](int value) { view->ArrangeBoxes(-(value * 500)); });
    QObject::connect(scbPicture, &QScrollBar::valueChanged, view.get(),
                     [this](int value) { view->ShiftPictures(-(value * 500)); });
}

ViewBench::~ViewBench() = default;

} // namespace BilingualSupport
