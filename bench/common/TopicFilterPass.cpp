/*
 * Sets up a rewrite baseline for every chapter. The constructor cuts each chapter file's first
 * topic into memory once, and each run sends every chapter file through the topic filter to put
 * that same topic text back. Any failed parse or rewrite ends the process.
 */
#include "common/TopicFilterPass.h"

#include "store/StructureCommand.h"
#include "store/WorkFile.h"
#include "store/cSAXFileChangeTopic.h"
#include "store/cSAXTopicExtractor.h"

namespace {

void fail(const QString &what)
{
    qFatal("%s", qPrintable(what));
}

} // namespace

// The Book is kept by reference, so it must outlive this object. m_firstTopicXml is indexed like
// chapterFiles.
TopicFilterPass::TopicFilterPass(const BookGenerator::Book &book)
    : m_book(book)
{
    for (qsizetype c = 0; c < book.chapterFiles.size(); ++c) {
        cSAXTopicExtractor extractor;
        extractor.TopicID(book.chapterTopics.at(c).first());
        extractor.CutElement(QStringLiteral("topic"));
        if (!extractor.Parse(book.chapterFiles.at(c)))
            fail(QStringLiteral("cut"));
        m_firstTopicXml << extractor.xmlOutput();
    }
}

void TopicFilterPass::run() const
{
    // A single WorkFile with a fixed name in the project folder serves every chapter. Any result
    // other than Replaced counts as failure.
    WorkFile work(m_book.projectFolder + QStringLiteral("vellumor.xml"));
    for (qsizetype c = 0; c < m_book.chapterFiles.size(); ++c) {
        cSAXFileChangeTopic filter;
        filter.TopicID(m_book.chapterTopics.at(c).first());
        filter.xmlIn(m_firstTopicXml.at(c));
        filter.Action(SaveTopic);
        filter.CutElement(QStringLiteral("topic"));
        if (work.rewrite(m_book.chapterFiles.at(c), filter) != WorkFile::Replaced)
            fail(QStringLiteral("rewrite"));
    }
}
