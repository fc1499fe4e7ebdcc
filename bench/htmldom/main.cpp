// Parse, serialise and snapshot times of a 300-paragraph editor page.
#include "platform/htmledit/HtmlDocument.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>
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

// Median milliseconds of runs of the step.
double median(const std::function<void()> &step)
{
    constexpr int runs = 51;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

} // namespace

int main()
{
    const QString html = page();
    HtmlDocument document(html);
    const QByteArray snapshotText = QJsonDocument(document.snapshot()).toJson(QJsonDocument::Compact);
    HtmlDocument mirror;
    mirror.loadSnapshot(document.snapshot());

    std::printf("page: %lld characters, %d nodes, snapshot %lld bytes\n", qint64(html.size()), document.nextId() - 1,
                qint64(snapshotText.size()));
    std::printf("parse:               %.3f ms\n", median([&] { HtmlDocument parsed(html); }));
    std::printf("serialise:           %.3f ms\n", median([&] { document.html(); }));
    std::printf("snapshot to JSON:    %.3f ms\n",
                median([&] { QJsonDocument(document.snapshot()).toJson(QJsonDocument::Compact); }));
    std::printf("snapshot from JSON:  %.3f ms\n",
                median([&] { mirror.loadSnapshot(QJsonDocument::fromJson(snapshotText).object()); }));
    const QJsonObject parsedSnapshot = QJsonDocument::fromJson(snapshotText).object();
    std::printf("  fromJson only:     %.3f ms\n", median([&] { QJsonDocument::fromJson(snapshotText).object(); }));
    std::printf("  load only:         %.3f ms\n", median([&] { mirror.loadSnapshot(parsedSnapshot); }));
    const QJsonObject built = document.snapshot();
    std::printf("  build only:        %.3f ms\n", median([&] { document.snapshot(); }));
    std::printf("  toJson only:       %.3f ms\n", median([&] { QJsonDocument(built).toJson(QJsonDocument::Compact); }));
    return 0;
}
