/*
 * Builds each of the two programs' profiles once, as function-local statics, so callers may keep
 * the returned references for the life of the process. The path methods then resolve the profile's
 * file names through ProgramFolder.
 */
#include "platform/sys/ProgramProfile.h"

#include "platform/sys/ProgramFolder.h"

const ProgramProfile &ProgramProfile::author()
{
    // In the author's tree pictures, book and chapter share picture 1 and the rest count up to 8
    // for the selected anchor; the settings dialog sits at one third of the size difference.
    static const ProgramProfile profile{
        QStringLiteral("Author"),
        QStringLiteral("Vellumor Author 1.0"),
        QStringLiteral("conf.xml"),
        QStringLiteral("author.chm"),
        QStringLiteral("author.png"),
        {QStringLiteral("vellumor.xml"), QStringLiteral("vellumor_temp.html")},
        false,
        {1, 1, 2, 3, 4, 5, 6, 7, 8},
        QStringLiteral("chapter"),
        1.0 / 3,
        true,
        {QStringLiteral("Backup"), QStringLiteral("Creating backup. Please wait."),
         QStringLiteral("Backup was successfully created!"), QStringLiteral("Error! Backup was not created!"), false},
        QStringLiteral("Import Language"),
        true,
    };
    return profile;
}

const ProgramProfile &ProgramProfile::translator()
{
    // Translator's image list by its keys: 1 "book", 2 "chapter", 3 "chapter_open",
    // 4 "topic_c", 5 "topic_c_a", 6 "topic_u", 7 "topic_u_a"; it has no anchors.
    static const ProgramProfile profile{
        QStringLiteral("Translator"),
        QStringLiteral("Vellumor Translator 1.0"),
        QStringLiteral("conf_trans.xml"),
        QStringLiteral("translator.chm"),
        QStringLiteral("translator.png"),
        {},
        true,
        {1, 2, 3, 4, 5, 6, 7, 0, 0},
        QStringLiteral("subchapter"),
        1.0 / 2,
        false,
        {QStringLiteral("Backup / Export"), QStringLiteral("Creating backup / export. Please wait."),
         QStringLiteral("Backup / Export was successfull!"), QStringLiteral("Error! Backup / Export was not successfull!"),
         true},
        QStringLiteral("Import Project"),
        false,
    };
    return profile;
}

QString ProgramProfile::settingsPath() const
{
    // userFile seeds a missing settings file, so asking for this path may create it.
    return ProgramFolder::userFile(settingsFile);
}

QString ProgramProfile::helpPath() const
{
    // Help is read from the installation folder, never from the user's folder.
    return ProgramFolder::file(helpFile);
}
