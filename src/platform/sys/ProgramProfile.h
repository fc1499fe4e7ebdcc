#pragma once

#include <QString>
#include <QStringList>

// What sets the two programs apart where they share code: names of their
// files, how they find and show a project's parts, where dialogs sit.
// Shared classes and forms take the profile of the program running them.
class ProgramProfile
{
public:
    // Picture numbers (1-based) in a program's book-tree image list; 0 for none.
    struct TreePictures
    {
        int book;
        int chapter;
        int chapterOpen;
        int topicComplete;
        int topicCompleteSelected;
        int topicUncomplete;
        int topicUncompleteSelected;
        int anchor;
        int anchorSelected;
    };

    // What the archive dialog shows: its caption (the mode it reports its
    // own success in) and wait text, and its messages when the archive was
    // written and when it was not.
    struct BackupTexts
    {
        QString caption;
        QString waitText;
        QString written;
        QString failed;
        // Whether the written message shows whatever caption a caller set.
        bool writtenInEveryMode;
    };

    static const ProgramProfile &author();
    static const ProgramProfile &translator();

    // The program's name: main window and message box captions.
    QString title;
    // The program's description in data files it reads ("Vellumor Author 1.0").
    QString product;
    // File names in the program folder.
    QString settingsFile;
    QString helpFile;
    // The program's picture: window icon, about box, desktop entry.
    QString iconFile;
    // Names in the project folder the program keeps for itself, beside the
    // project's own files.
    QStringList reservedProjectFiles;
    // Whether a missing element of the project file is reported to the user.
    bool reportsMissingProjectElements;
    TreePictures treePictures;
    // Tag of a subchapter's node in the book tree.
    QString subchapterTag;
    // Fraction of the size difference by which the settings dialog sits over the main window.
    double settingsPlacement;
    // Whether the settings file carries the editor's marking colours.
    bool settingsColors;
    BackupTexts backupTexts;
    // The import dialog: its caption, and whether it imports a language
    // into the open project or only extracts a package into a folder.
    QString importCaption;
    bool importsLanguages;

    // The settings file the program reads and writes.
    QString settingsPath() const;
    // The program's help, in the program folder.
    QString helpPath() const;
};
