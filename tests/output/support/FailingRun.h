#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A run on a fresh copy of the sample that is to fail: installed files are
// spoiled in a program folder of its own, or Close is pressed while a
// step's tool runs and the cancel confirmed.
class FailingRun
{
public:
    // Paths relative to the program folder ("fop/fop.jar") and their new bytes.
    using Spoiled = QMap<QString, QByteArray>;

    // cancelAt: the log line while whose tool the close box (or Escape) is
    // pressed; "" for none.
    FailingRun(const Spoiled &spoiled, const QString &cancelAt, bool escape = false);
    // The build's program folder again.
    ~FailingRun();

    bool prepared() const { return m_prepared; }
    // The project folder of the copy, ending in "/".
    QString folder() const;
    // Runs the kind in English and checks how every failed run ends: line
    // last, red unless the run was cancelled, Close and no Show Result,
    // every question answered, no scratch folder.
    void run(int kind, const QString &line);
    // The log of the run.
    QStringList log() const { return m_log; }

private:
    QTemporaryDir m_dir;
    QString m_projectFile;
    QString m_cancelAt;
    bool m_escape;
    bool m_prepared = false;
    QStringList m_log;
};
