/*
 * File and folder stay empty unless both the copy and the load succeed, which is what loaded()
 * tests.
 */
#include "support/ProjectCopy.h"

#include "common/TestSupport.h"

ProjectCopy::ProjectCopy(const QString &source, const QString &name)
{
    if (TestSupport::copyTree(source, dir.path()) && project.Load(dir.filePath(name))) {
        file = dir.filePath(name);
        folder = project.GetProjectFolder();
    }
}
