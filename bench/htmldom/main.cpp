// Parse, serialise and snapshot times of a 300-paragraph editor page.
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

// Median milliseconds of runs of the step.
double median(const std::function<void()> &step)
{
    return Turns::measure(51, {step}).first().median;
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
