/*
 * Each write loads one fixture file the way its program does and makes one change. A thrown
 * VellumorError turns into its description and success into "done", while a failed load gives "not
 * loaded".
 */
#include "support/ProjectWrites.h"

#include "common/ScriptedDialogs.h"
#include "platform/error/VellumorError.h"
#include "store/WorkFile.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/cSAXAddLanguage.h"
#include "support/StoreFixture.h"

namespace ProjectWrites {

namespace {

QByteArray described(const std::function<void()> &write)
{
    // Only VellumorError is caught; any other exception leaves the write.
    try {
        write();
    } catch (const VellumorError &error) {
        return error.description().toUtf8();
    }
    return "done";
}

} // namespace

Write projectFile()
{
    return [](const StoreFixture &fixture) {
        // Scripted dialogs answer any dialog that the load or the write opens, so none waits for a
        // user.
        ScopedScriptedDialogs script;
        cProject project;
        if (!project.Load(fixture.projectFile()))
            return QByteArray("not loaded");
        return described([&] { project.InsertLanguage(QStringLiteral("Deutsch"), QStringLiteral("de")); });
    };
}

Write bookFile()
{
    return [](const StoreFixture &fixture) {
        ScopedScriptedDialogs script;
        cBookFile book;
        if (!book.Load(fixture.bookFile(), fixture.projectFile()))
            return QByteArray("not loaded");
        return described([&] { book.SetNewTitle(QStringLiteral("Handbuch"), QStringLiteral("de")); });
    };
}

Write chapterFile()
{
    return [](const StoreFixture &fixture) {
        ScopedScriptedDialogs script;
        const QString chapter = fixture.projectFolder() + QStringLiteral("chapter1.xml");
        WorkFile work = WorkFile::ofProject(fixture.projectFile(), chapter);
        cSAXAddLanguage filter;
        filter.Lang(QStringLiteral("fr"));
        // Only Replaced counts as done; any other result gives the work file's error string.
        return work.rewrite(chapter, filter) == WorkFile::Replaced ? QByteArray("done") : work.errorString().toUtf8();
    };
}

} // namespace ProjectWrites
