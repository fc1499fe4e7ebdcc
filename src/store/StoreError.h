#pragma once

#include "platform/error/VellumorError.h"

// An error raised to the caller of a store operation, numbered as the
// classic runtime errors its callers expect (9 subscript out of range ...).
class StoreError : public VellumorError
{
public:
    enum StoreNumber {
        // A project may hold at most 20 top-level chapters and 20 languages.
        TooManyEntries = 1001,
        // A project's file or folder name that would reach outside its folder.
        BadName = 1002,
        // A file that does not parse, whose parse error the user has been shown.
        ParseErrorShown = 1003,
        // A command that found the project's files otherwise than its window
        // showed them (what it acts on gone, retitled or no longer empty, a
        // lock another program took): nothing has been changed, and the
        // description says why, to be told as it is once no lock is held.
        Refused = 1004,
        // A title that the files show borne beside the element, as the
        // window showed it: the description is the command's own refusal,
        // told as it is once no lock is held.
        TitleTaken = 1005
    };

    using VellumorError::VellumorError;
};
