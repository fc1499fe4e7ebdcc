// Parse, serialise and snapshot times of a 300-paragraph editor page, in
// CPU time: parts of showing a topic (the page built, then mirrored whole
// from the page's snapshot) and of saving it (the page serialised), which
// have no targets of their own: bench_topicshow and bench_topicsave hold
// the wholes to theirs. The snapshot's JSON is Qt's own work, and our parts
// are printed against it.
#include "common/Caches.h"
#include "common/Turns.h"
#include "platform/htmledit/HtmlDocument.h"

#include <QJsonDocument>

#include <cstdio>
#include <functional>

namespace {

QString page()
{
    QString body = QStringLiteral("<h1>Benchmark topic</h1>");
    for (int i = 0; i < 300; ++i) {
        body += QStringLiteral("<p class=\"print\" transid=\"t%1\"><u>Header %1</u>Paragraph %1 with <strong>bold</strong> "
                               "text and a <a href=\"http://example.org/%1\" target=\"web\">web link</a> &amp; more "
                               "words to make a realistic line of text.</p>")
                    .arg(i);
        if (i % 50 == 0)
            body += QStringLiteral("<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\"><tbody>"
                                   "<tr class=\"header\"><td>A</td><td>B</td></tr><tr><td>1</td><td>2</td></tr>"
                                   "</tbody></table><em title=\"table\">Table %1</em></p>")
                        .arg(i);
    }
    return QStringLiteral("<html><head><style type=\"text/css\">h1 {background-color: #ADD0FC}</style></head><body>")
           + body + QStringLiteral("</body></html>");
}

// Median CPU milliseconds of runs of the step.
double median(const std::function<void()> &step)
{
    return Turns::measureCpu(51, {step}).first().median;
}

// A part of a whole, whose benchmark holds it to its target.
void row(const char *what, double ms, const char *whole)
{
    std::printf("%-20s %.3f ms  (%s)\n", what, ms, whole);
}

// A part against Qt's own part of the same work.
void part(const char *what, double ms, double plainMs)
{
    std::printf("  %-18s %.3f ms  %.2fx Qt's JSON\n", what, ms, ms / plainMs);
}

} // namespace

int main()
{
    const QString html = page();
    HtmlDocument document(html);
    const QByteArray snapshotText = QJsonDocument(document.snapshot()).toJson(QJsonDocument::Compact);
    HtmlDocument mirror;
    mirror.loadSnapshot(document.snapshot());

    std::printf("page: %lld characters, %d nodes, snapshot %lld bytes; median of 51 rounds, CPU\n", qint64(html.size()),
                document.nextId() - 1, qint64(snapshotText.size()));
    std::printf("%s\n", qPrintable(Caches::line(QStringLiteral("no files read (the page is made in memory)"))));
    row("parse:", median([&] { HtmlDocument parsed(html); }), "part of a topic shown: target in bench_topicshow");
    row("serialise:", median([&] { document.html(); }), "part of a topic saved: target in bench_topicsave");
    const QJsonObject built = document.snapshot();
    const double toJson = median([&] { QJsonDocument(built).toJson(QJsonDocument::Compact); });
    // The page makes the snapshots the editor reads; ours serves the tests.
    row("snapshot to JSON:", median([&] { QJsonDocument(document.snapshot()).toJson(QJsonDocument::Compact); }), "the tests' side of the mirror: no target");
    std::printf("  %-18s %.3f ms\n", "toJson (Qt):", toJson);
    part("build only:", median([&] { document.snapshot(); }), toJson);
    const double fromJson = median([&] { QJsonDocument::fromJson(snapshotText).object(); });
    row("snapshot from JSON:", median([&] { mirror.loadSnapshot(QJsonDocument::fromJson(snapshotText).object()); }), "part of a topic shown: target in bench_topicshow");
    std::printf("  %-18s %.3f ms\n", "fromJson (Qt):", fromJson);
    const QJsonObject parsedSnapshot = QJsonDocument::fromJson(snapshotText).object();
    part("load only:", median([&] { mirror.loadSnapshot(parsedSnapshot); }), fromJson);
    return 0;
}
