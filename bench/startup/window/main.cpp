// The baseline of bench_startup: the least a Qt Widgets + WebEngine window
// program does to show a book. A main window holding a tree and a web view
// with an empty page, shown; given a project file, it then reads the
// project file and the book file with its chapters through the plain Xerces
// SAX2 reader, fills the tree with a plain item for the book and every
// chapter, subchapter and topic under its first title in the main
// language, and names the project in its title.
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

#include <cstdio>
#include <memory>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

namespace {

bool isContainer(const QString &element)
{
    return element == QLatin1String("book") || element == QLatin1String("chapter") || element == QLatin1String("subchapter")
        || element == QLatin1String("topic");
}

QString text(const XMLCh *chars, XMLSize_t length)
{
    return QString(reinterpret_cast<const QChar *>(chars), qsizetype(length));
}

QString text(const XMLCh *chars)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(chars));
}

// The project file's main language and book file.
class ProjectRead : public DefaultHandler
{
public:
    QString main;
    QString book;

    void startElement(const XMLCh *, const XMLCh *localname, const XMLCh *, const Attributes &) override
    {
        m_element = text(localname);
        m_inMain = m_inMain || m_element == QLatin1String("main");
        m_text.clear();
    }
    void characters(const XMLCh *chars, const XMLSize_t length) override { m_text += text(chars, length); }
    void endElement(const XMLCh *, const XMLCh *localname, const XMLCh *) override
    {
        const QString element = text(localname);
        if (element == QLatin1String("book"))
            book = m_text;
        else if (element == QLatin1String("abrev") && m_inMain)
            main = m_text;
        else if (element == QLatin1String("main"))
            m_inMain = false;
    }

private:
    QString m_element;
    QString m_text;
    bool m_inMain = false;
};

// An item for the book and every chapter, subchapter and topic, under its
// first title in the language; the topics' blocks hold none of it.
class TreeFill : public DefaultHandler
{
public:
    TreeFill(QTreeWidget &tree, const QString &language)
        : m_language(language)
    {
        m_open << tree.invisibleRootItem();
    }

    void startElement(const XMLCh *, const XMLCh *localname, const XMLCh *, const Attributes &attributes) override
    {
        const QString element = text(localname);
        if (element == QLatin1String("onelang")) {
            ++m_inBlock;
        } else if (m_inBlock) {
            return;
        } else if (isContainer(element)) {
            m_open << new QTreeWidgetItem(m_open.last());
            m_titled = false;
        } else if (element == QLatin1String("title") && !m_titled) {
            static const XMLCh lang[] = {u'l', u'a', u'n', u'g', 0};
            m_inTitle = text(attributes.getValue(lang)) == m_language;
            m_title.clear();
        }
    }
    void characters(const XMLCh *chars, const XMLSize_t length) override
    {
        if (m_inTitle)
            m_title += text(chars, length);
    }
    void endElement(const XMLCh *, const XMLCh *localname, const XMLCh *) override
    {
        const QString element = text(localname);
        if (element == QLatin1String("onelang")) {
            --m_inBlock;
        } else if (m_inBlock) {
            return;
        } else if (element == QLatin1String("title") && m_inTitle) {
            m_inTitle = false;
            m_titled = true;
            m_open.last()->setText(0, m_title);
        } else if (isContainer(element)) {
            m_open.removeLast();
        }
    }

private:
    QString m_language;
    QList<QTreeWidgetItem *> m_open;
    int m_inBlock = 0;
    bool m_inTitle = false;
    bool m_titled = false;
    QString m_title;
};

void parse(const QString &path, DefaultHandler &handler)
{
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    try {
        reader->parse(LocalFileInputSource(reinterpret_cast<const XMLCh *>(path.utf16())));
    } catch (const SAXParseException &) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
}

void open(QMainWindow &window, QTreeWidget &tree, const QString &projectFile)
{
    ProjectRead project;
    parse(projectFile, project);
    const QFileInfo file(projectFile);
    const QString bookFile = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('/') + project.book;
    TreeFill fill(tree, project.main);
    parse(bookFile, fill);
    window.setWindowTitle(QStringLiteral("Baseline - ") + projectFile);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    XMLPlatformUtils::Initialize();
    QMainWindow window;
    auto *splitter = new QSplitter(&window);
    auto *tree = new QTreeWidget(splitter);
    tree->setHeaderHidden(true);
    auto *view = new QWebEngineView(splitter);
    view->setHtml(QStringLiteral("<html><head></head><body></body></html>"));
    window.setCentralWidget(splitter);
    window.resize(800, 600);
    window.show();
    const QStringList arguments = application.arguments();
    // As the programs open a project: from the event loop, the window shown.
    if (arguments.size() > 1)
        QTimer::singleShot(0, &window, [&] { open(window, *tree, arguments.at(1)); });
    return application.exec();
}
