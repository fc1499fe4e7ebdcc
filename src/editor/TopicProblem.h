#pragma once

#include <QString>

// Why a topic does not validate, told in the writer's terms: the part of the
// page to rewrite or delete, by its kind and its first words, instead of a
// line and column of the topic XML that the writer never sees.
namespace TopicProblem {

// The first part of the topic whose removal alone makes it valid, searched
// from the outside in and narrowed to the smallest such part, as
// 'paragraph "An account stands for one ..."'; empty when no one part is to
// blame.
QString describe(const QString &topic);

// The message that refuses a topic for the part: what Save shows.
QString message(const QString &part);

// What the validator's reason says cannot go where, as the writer reads it
// ("A list cannot go inside a list item ...") with what to do instead; empty
// for any other reason.
QString misplaced(const QString &reason);

// The first words of the text, quoted, or "(empty)".
QString quoted(const QString &text);

} // namespace TopicProblem
