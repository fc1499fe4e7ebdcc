#pragma once

#include <QIcon>
#include <QList>

// The 16 by 16 pictures of the book trees' image lists, in the order the
// trees number them.
namespace BookTreePictures {

// Author's main window: closed book, open book, blue page, framed blue page,
// pink page, framed pink page, and a padlock for the status bar.
QList<QIcon> mainTree();
// The link dialog: the first six, then a green arrow and the framed arrow.
QList<QIcon> linkTree();
// Translator, by key: "book", "chapter", "chapter_open", "topic_c",
// "topic_c_a", "topic_u", "topic_u_a", then the padlock.
QList<QIcon> translatorTree();

} // namespace BookTreePictures
