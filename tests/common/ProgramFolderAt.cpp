/*
 * Sets VELLUMOR_PROGRAM_DIR for the object's lifetime and puts the earlier value back when the
 * object is destroyed.
 */
#include "common/ProgramFolderAt.h"

#include <QFile>

ProgramFolderAt::ProgramFolderAt(const QString &folder)
    : m_old(qgetenv("VELLUMOR_PROGRAM_DIR"))
{
    qputenv("VELLUMOR_PROGRAM_DIR", QFile::encodeName(folder));
}

ProgramFolderAt::~ProgramFolderAt()
{
    qputenv("VELLUMOR_PROGRAM_DIR", m_old);
}
