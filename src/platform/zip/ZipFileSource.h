#pragma once

#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <QString>
#include <zip.h>

// Feeds one file to libzip while an archive is written, and counts the
// entry done once libzip has read it to its end.
class ZipFileSource
{
public:
    // What the sources of one write share: the progress call, which may
    // cancel, and the file that stopped the write.
    struct Run
    {
        ZipArchive::Progress progress;
        int total = 0;
        int done = 0;
        bool cancelled = false;
        QString failedFile;

        // Counts one more entry done and tells progress; false (and
        // cancelled) when progress cancels the run.
        bool step();
    };

    // Raises ZipError when libzip refuses the source.
    static zip_source_t *create(const QString &path, Run &run);

private:
    ZipFileSource(const QString &path, Run &run);
    ~ZipFileSource();
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t fail(int code, int systemCode);
    zip_int64_t read(void *data, zip_uint64_t length);
    zip_int64_t stat(void *data, zip_uint64_t length);
    zip_int64_t finished();

    QFile m_file;
    Run &m_run;
    bool m_finished = false;
    zip_error_t m_error;
};
