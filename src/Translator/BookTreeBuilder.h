#pragma once

#include "store/tree/cSAXTreeBuilder.h"

class cProject;

// Translator's book trees: every element under its title in the tree's
// language, or under its main-language title, marked untranslated, where it
// has none in that language. Top-level chapters are keyed by the identifier
// that the project file gives their main-language title, so the source and
// the target tree hold the same nodes under the same keys whatever their
// titles are.
class BookTreeBuilder : public cSAXTreeBuilder
{
public:
    BookTreeBuilder(const cProject &project, const QString &language, const QString &mainLanguage);

protected:
    TreeNode *addChapter(const QString &title, bool subchapter) override;

private:
    const cProject &m_project;
};
