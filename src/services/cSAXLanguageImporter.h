#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/StagedRewrite.h"
#include "store/TopicBatch.h"
#include "store/cSAXTopicExtractor.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TreeNode;
class TreeView;
class cProject;

// Carries one language of a translated copy of a project back into the
// open project: for every checked node of the translated book's tree, the
// chapter's or subchapter's title in the language, or the topic's title and
// block in the language. Everything else of the open project stays.
//
// The translated book is read whole first and every chapter file of the
// open project staged into the change; only when all of that succeeded does
// Commit put the new files in place, with whatever else the change holds,
// so a failure changes nothing.
class cSAXLanguageImporter : public SaxContentHandler
{
public:
    // The open project's book tree (its main-language titles).
    void OldTree(TreeView &tree) { m_oldTree = &tree; }
    // The translated book's tree; its checked nodes are imported.
    void NewTree(TreeView &tree) { m_newTree = &tree; }
    void OldProject(cProject &project) { m_project = &project; }
    // The change that takes the rewritten files; the project file's saves
    // should have joined it.
    void Change(StagedRewrite &change) { m_change = &change; }
    void Language(const QString &language) { m_language = language; }
    // Called once for every imported unit.
    void Progress(const std::function<void()> &step) { m_step = step; }

    // Reads the translated book file and stages the rewrites. False after a
    // parse error the user has been shown; raises VellumorError when a
    // checked unit cannot be imported. Nothing has changed in either case.
    bool Prepare(const QString &bookFile);
    // When the language is the main language, keys the retitled chapters'
    // entries of the project file anew; then commits the change. Raises
    // VellumorError when a file cannot be replaced.
    void Commit();

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    // The n-th top-level chapter (from 1) of a tree, or null.
    static TreeNode *GetChapterNode(TreeView &tree, int n);
    bool IsChecked(const QString &key) const;
    // The open project's chapter file holding the node of the key; raises
    // when the open book has no such node.
    QString ChapterFileOf(const QString &key) const;
    TopicBatch &BatchOf(const QString &chapterFile);
    void TitleDone();
    void MergeTopics();
    QString MergedTopic(const TopicBatch &batch, const QString &id) const;
    void Step();

    TreeView *m_oldTree = nullptr;
    TreeView *m_newTree = nullptr;
    cProject *m_project = nullptr;
    QString m_language;
    std::function<void()> m_step;

    // The open book's chapter identifiers and files by the position of
    // their chapter.
    QStringList m_chapterIDs;
    QStringList m_chapterFiles;
    cSAXTopicExtractor m_topics;
    QStringList m_checkedTopics;

    QString ContainerName;
    QString ElementID;
    int ChapterCount = 0;
    bool Capturing = false;
    QString CapturedText;
    QString m_plainTitle;

    std::vector<std::unique_ptr<TopicBatch>> m_batches;
    QHash<QString, TopicBatch *> m_batchOf;
    // Retitled chapters of the main language: identifier and new title.
    QList<QPair<QString, QString>> m_retitled;
    StagedRewrite *m_change = nullptr;
};
