#pragma once

// A window whose view may fall behind what it shows (another program's
// change of the files): CommandGuard runs its check before each of its
// commands that no other command runs, so every command starts from the
// view as the files are now.
class CommandCheck
{
public:
    virtual void beforeCommand() = 0;

protected:
    ~CommandCheck() = default;
};
