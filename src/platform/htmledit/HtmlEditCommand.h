#pragma once

// The editing control's published command numbers, execution options and the
// answers of its status query.
namespace HtmlEditCommand {

enum Command {
    Bold = 5000,
    Copy = 5002,
    Cut = 5003,
    DeleteColumn = 5006,
    DeleteRow = 5007,
    Find = 5008,
    GetBlockFormat = 5011,
    InsertColumn = 5020,
    InsertRow = 5021,
    Italic = 5023,
    OrderedList = 5030,
    Paste = 5032,
    Redo = 5033,
    RemoveFormat = 5034,
    SetBlockFormat = 5043,
    Underline = 5048,
    Undo = 5049,
    BulletedList = 5051,
};

enum Option { DefaultOption = 0, ListOption = 1, DontPrompt = 2 };

enum Status { NotSupported = 0, Disabled = 1, Available = 3, Latched = 7 };

} // namespace HtmlEditCommand
