#pragma once

// The three word tools; their messages differ (mWordTools).
enum class WordTool { Spelling, Synonyms, Antonyms };
