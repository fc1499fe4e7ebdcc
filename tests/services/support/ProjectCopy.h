#pragma once

#include "store/cProject.h"

#include <QString>
#include <QTemporaryDir>

// A copy of a project in a temporary folder, opened as the main window holds it.
struct ProjectCopy
{
    QTemporaryDir dir;
    cProject project;
    QString file;
    QString folder;

    explicit ProjectCopy(const QString &source = QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"),
                         const QString &name = QStringLiteral("Sample.vlp"));
    bool loaded() const { return !file.isEmpty(); }
};
