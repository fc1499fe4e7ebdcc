/*
 * Builds the book tree with the base builder in the given language, falling back to the main
 * language, and keys each top-level chapter by the project's identifier for its fallback title.
 */
#include "Translator/BookTreeBuilder.h"

#include "platform/ui/TreeView.h"
#include "store/cProject.h"

BookTreeBuilder::BookTreeBuilder(const cProject &project, const QString &language, const QString &mainLanguage)
    : m_project(project)
{
    Language(language);
    FallbackLanguage(mainLanguage);
}

TreeNode *BookTreeBuilder::addChapter(const QString &title, bool subchapter)
{
    TreeNode *chapter = cSAXTreeBuilder::addChapter(title, subchapter);
    // Subchapters keep the key the base builder gave them, and a null chapter is passed back as it
    // is.
    if (chapter && !subchapter)
        chapter->setKey(m_project.getChapterID(fallbackTitle()));
    return chapter;
}
