#include "common/CountedReads.h"
#include "common/PageAnswer.h"
#include "common/TestSupport.h"
#include "support/MessageStyles.h"
#include "platform/browser/ReportPages.h"
#include "platform/browser/WebBrowser.h"
#include "common/ProjectFiles.h"
#include "common/ScriptedDialogs.h"
#include "services/frmVerify.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QImage>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

const QStringList Options{QStringLiteral("optTopics"), QStringLiteral("optMissing"), QStringLiteral("optAll"),
                          QStringLiteral("optRedundant")};
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// The image files of the fixture project: what its topics use, a file whose
// name ends a used one, one that differs from a used one in letter case
// only, and one nobody uses.
const QStringList EnglishImages{QStringLiteral("big_shot.png"), QStringLiteral("logo.png"),
                                QStringLiteral("<script>&\".png"), QStringLiteral("table.png"),
                                QStringLiteral("shot.png"), QStringLiteral("Logo.png"), QStringLiteral("unused.png")};

WebBrowser *browserOf(QDialog &form)
{
    return form.findChild<WebBrowser *>(QStringLiteral("wBrowser"));
}

QString shownFile(QDialog &form)
{
    return browserOf(form)->shownFile();
}

// The file each option button shows, in the order of the buttons; "" for a
// page that was not shown within the time.
QStringList pagesShown(QDialog &form)
{
    QStringList files;
    for (const QString &name : Options) {
        form.findChild<QRadioButton *>(name)->click();
        const bool shown =
            QTest::qWaitFor([&] { return !shownFile(form).isEmpty() && !files.contains(shownFile(form)); }, TestSupport::WaitLimit);
        files << (shown ? shownFile(form) : QString());
    }
    return files;
}

// The text the browser shows, laid out as it is now (the page's own text
// dump may lag a document just put in place).
QString shownText(QDialog &form)
{
    return PageAnswer::of(*browserOf(form)->page(), QStringLiteral("document.body ? document.body.innerText : ''"),
                          TestSupport::WaitLimit)
        .value_or(QVariant())
        .toString();
}

} // namespace

class tst_verify : public QObject
{
    Q_OBJECT

    // A copy of a project, loaded as the main window holds it.
    struct Project
    {
        QTemporaryDir dir;
        cProject project;
        QString folder;

        bool copy(const QString &source, const QString &projectFile)
        {
            if (!TestSupport::copyTree(source, dir.path()))
                return false;
            folder = cProject::ProjectFolderOf(dir.filePath(projectFile));
            return true;
        }
        bool load(const QString &projectFile) { return project.Load(dir.filePath(projectFile)); }
    };

    bool copyFixture(Project &copy)
    {
        if (!copy.copy(TestSupport::fixture(QStringLiteral("services/verify")), QStringLiteral("Verify.vlp")))
            return false;
        QDir().mkpath(copy.folder + QStringLiteral("img/en"));
        QDir().mkpath(copy.folder + QStringLiteral("img/de"));
        for (const QString &name : EnglishImages)
            if (!TestSupport::writeAll(copy.folder + QStringLiteral("img/en/") + name, "png"))
                return false;
        return TestSupport::writeAll(copy.folder + QStringLiteral("img/de/da.png"), "png")
            && copy.load(QStringLiteral("Verify.vlp"));
    }

    // Shows the dialog for the project; steps run while it is shown.
    static void show(Project &copy, ScopedScriptedDialogs &script, const ScriptedDialogs::FormScript &steps = {})
    {
        frmVerify form;
        form.SetProject(copy.project);
        if (steps)
            script.onForm(steps);
        dialogs().showModal(form);
    }

    // The progress bar of form, which is to verify copy.
    static QProgressBar *progressOf(frmVerify &form, Project &copy)
    {
        form.SetProject(copy.project);
        return form.findChild<QProgressBar *>(QStringLiteral("prgVerify"));
    }

    static QByteArray expectedPage(int number, const QString &folder)
    {
        const QString text = QString::fromUtf8(
            TestSupport::readAll(TestSupport::fixture(QStringLiteral("services/verify-pages/page%1.html").arg(number))));
        return ByteOrderMark + QString(text).replace(QStringLiteral("@FOLDER@"), folder).toUtf8();
    }

private slots:
    void init() { mCommon::CurrentLanguage = QStringLiteral("en"); }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // Every language, main first; each option button shows its page, the
    // first one from the start; the pages live in the private temporary
    // folder.
    void fourPages()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        ScopedScriptedDialogs script;
        QStringList pages;
        show(copy, script, [&](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Verification Results"));
            QVERIFY(QTest::qWaitFor([&] { return !shownFile(dialog).isEmpty(); }, TestSupport::WaitLimit));
            const QString first = shownFile(dialog);
            QVERIFY(shownText(dialog).startsWith(QStringLiteral("Unfinished topics")));
            pages = pagesShown(dialog);
            QCOMPARE(pages.first(), first);
        });
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(pages.size(), 4);
        for (const QString &page : pages)
            QCOMPARE(QFileInfo(page).absolutePath() + QLatin1Char('/'), mCommon::GetTempDir());
    }

    // The pages exactly as expected: the verifier's lists, names and file
    // names escaped, the redundant-image rule.
    void pageBytes_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("unfinished topics") << 1;
        QTest::newRow("missing images") << 2;
        QTest::newRow("used images") << 3;
        QTest::newRow("redundant images") << 4;
    }
    void pageBytes()
    {
        QFETCH(int, page);
        Project copy;
        QVERIFY(copyFixture(copy));
        ScopedScriptedDialogs script;
        QByteArray bytes;
        show(copy, script, [&](QDialog &dialog) { bytes = TestSupport::readAll(pagesShown(dialog).at(page - 1)); });
        QCOMPARE(bytes, expectedPage(page, copy.folder));
    }

    // A redundant image's name is text on the page, not markup.
    void redundantImageNameEscaped()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        QVERIFY(TestSupport::writeAll(copy.folder + QStringLiteral("img/en/a&b<c>.png"), "png"));
        ScopedScriptedDialogs script;
        QString page;
        show(copy, script, [&](QDialog &dialog) { page = QString::fromUtf8(TestSupport::readAll(pagesShown(dialog).at(3))); });
        QVERIFY2(page.contains(QStringLiteral("img/en/a&amp;b&lt;c&gt;.png</td></tr>")), qPrintable(page));
        QVERIFY(!page.contains(QStringLiteral("a&b<c>")));
    }

    // A main language without its image folder: the error, and every
    // language's rows on the first two pages all the same.
    void missingImageFolder()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        QVERIFY(QDir(copy.folder + QStringLiteral("img/en")).removeRecursively());
        ScopedScriptedDialogs script;
        QList<QByteArray> bytes;
        show(copy, script, [&](QDialog &dialog) {
            for (const QString &page : pagesShown(dialog))
                bytes << TestSupport::readAll(page);
        });

        QCOMPARE(script.messages(), QStringList{QStringLiteral("Error during verification process!")});
        QCOMPARE(messageStyle(script, 0), Dialogs::OKOnly | Dialogs::Critical);
        QCOMPARE(bytes.size(), 4);
        QCOMPARE(bytes.at(0), expectedPage(1, copy.folder));
        const QString missing = QString::fromUtf8(bytes.at(1));
        QVERIFY(missing.contains(QStringLiteral("img/en/big_shot.png")));
        QVERIFY(missing.contains(QStringLiteral("img/de/fehlt.png")));
        QVERIFY(missing.contains(QStringLiteral("<tr><td><b><b></td></tr><tr><td class=cell>Images are OK.")));
        QCOMPARE(bytes.at(2), expectedPage(3, copy.folder));
        QVERIFY(bytes.at(3).endsWith("Redundant images</u></h3><br><table></table></body></html>"));
    }

    // A chapter that does not parse fails the one read of every language:
    // the parse error and the failure are told once, and the pages are
    // still written, with their heads only.
    void bookThatDoesNotParse()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        QVERIFY(TestSupport::writeAll(copy.folder + QStringLiteral("chapter2.xml"), "<chapter><topic>"));
        ScopedScriptedDialogs script;
        QByteArray first;
        show(copy, script, [&](QDialog &dialog) { first = TestSupport::readAll(pagesShown(dialog).at(0)); });

        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(0).startsWith(QStringLiteral("The SAX parser error!")));
        QCOMPARE(messages.at(1), QStringLiteral("Error during verification process!"));
        QVERIFY(first.endsWith("Unfinished topics</u></h3><br><table></table></body></html>"));
    }

    // Every language is verified from one read: the book file and each
    // chapter file are read once, whatever the number of languages.
    void eachFileReadOnce()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        QCOMPARE(copy.project.languageList().size(), 3);
        ScopedScriptedDialogs script;
        QHash<QString, int> reads;
        {
            const CountedReads counted;
            show(copy, script);
            reads = counted.counts();
        }
        QCOMPARE(script.messages(), QStringList());
        QHash<QString, int> expected;
        for (const QString &file : {QStringLiteral("book.xml"), QStringLiteral("chapter1.xml"), QStringLiteral("chapter2.xml")})
            expected.insert(QFileInfo(copy.folder + file).canonicalFilePath(), 1);
        QCOMPARE(reads, expected);
    }

    // While the book is read the dialog shows how many chapters it has
    // begun (at the first, then now and then), with Cancel; once read, the
    // pages take their place.
    void progress()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        ScopedScriptedDialogs script;
        frmVerify form;
        QProgressBar *bar = progressOf(form, copy);
        auto *cancel = form.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QList<int> values;
        bool shownWithCancel = true;
        connect(bar, &QProgressBar::valueChanged, &form, [&](int value) {
            values << value;
            shownWithCancel = shownWithCancel && bar->isVisible() && cancel->isVisible() && cancel->isEnabled()
                              && !form.findChild<QRadioButton *>(QStringLiteral("optTopics"))->isEnabled();
        });
        QStringList pages;
        script.onForm([&](QDialog &dialog) { pages = pagesShown(dialog); });
        dialogs().showModal(form);
        QCOMPARE(bar->maximum(), 2);
        QCOMPARE(values.mid(0, 2), (QList<int>{0, 1}));
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()) && values.last() <= 2);
        QVERIFY(shownWithCancel);
        QVERIFY(!bar->isVisible());
        QVERIFY(!cancel->isVisible());
        QCOMPARE(pages.size(), 4);
        QVERIFY(!pages.contains(QString()));
    }

    // Cancel, or closing the dialog, while the book is read ends the read
    // and closes the dialog: no page is written, nothing is said.
    void cancelled_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("Cancel") << false;
        QTest::newRow("window closed") << true;
    }
    void cancelled()
    {
        QFETCH(bool, closed);
        Project copy;
        QVERIFY(copyFixture(copy));
        ScopedScriptedDialogs script;
        frmVerify form;
        QProgressBar *bar = progressOf(form, copy);
        // Asked as the read begins, taken at its first stop.
        connect(bar, &QProgressBar::valueChanged, &form, [&](int value) {
            if (value != 0)
                return;
            QMetaObject::invokeMethod(
                &form,
                [&] {
                    if (closed)
                        form.close();
                    else
                        form.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                },
                Qt::QueuedConnection);
        });
        const QStringList before = QDir(mCommon::GetTempDir()).entryList({QStringLiteral("verify-*")});
        bool shownAfter = true;
        script.onForm([&](QDialog &dialog) { shownAfter = dialog.isVisible(); });
        QCOMPARE(dialogs().showModal(form), int(QDialog::Rejected));
        QVERIFY(!shownAfter);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(QDir(mCommon::GetTempDir()).entryList({QStringLiteral("verify-*")}), before);
    }

    // The window that opens Verify keeps the report view's page for every
    // dialog: emptied as each dialog closes, it never shows an earlier
    // report, not while a dialog reads, not when one is cancelled, and it
    // shows each dialog's own report once read.
    void reportViewKeptByOwner()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        QWidget owner;
        ScopedScriptedDialogs script;
        // The page is emptied where it stands: it holds no text.
        const auto emptied = [&owner](QWebEnginePage *page) {
            const ReportPages *pages = owner.findChild<ReportPages *>();
            return pages && pages->page() == page && QTest::qWaitFor([&] { return pages->isEmpty(); }, TestSupport::WaitLimit)
                && PageAnswer::of(*page, QStringLiteral("document.body ? document.body.innerText : ''"), TestSupport::WaitLimit)
                       == QVariant(QString());
        };
        // The page shown and the text of the redundant images, the last page.
        const auto verified = [&](QWebEnginePage *&page, QString &redundant) {
            frmVerify form(&owner);
            form.SetProject(copy.project);
            script.onForm([&](QDialog &dialog) {
                page = browserOf(dialog)->page();
                QVERIFY(!pagesShown(dialog).contains(QString()));
                redundant = shownText(dialog);
            });
            dialogs().showModal(form);
        };
        QWebEnginePage *kept = nullptr;
        QString before;
        verified(kept, before);
        QVERIFY(kept);
        QVERIFY(before.contains(QStringLiteral("unused.png")));
        QVERIFY(emptied(kept));
        QVERIFY(QFile::remove(copy.folder + QStringLiteral("img/en/unused.png")));

        QStringList shownWhileRead;
        {
            frmVerify form(&owner);
            QProgressBar *bar = progressOf(form, copy);
            QCOMPARE(browserOf(form)->page(), kept);
            connect(bar, &QProgressBar::valueChanged, &form, [&](int value) {
                const bool viewShown = browserOf(form)->findChild<QWebEngineView *>()->isVisible();
                shownWhileRead << (viewShown || !owner.findChild<ReportPages *>()->isEmpty() ? kept->url().toString()
                                                                                           : QStringLiteral("nothing"));
                if (value == 0)
                    QMetaObject::invokeMethod(
                        &form, [&] { form.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click(); },
                        Qt::QueuedConnection);
            });
            QCOMPARE(dialogs().showModal(form), int(QDialog::Rejected));
        }
        QVERIFY(!shownWhileRead.isEmpty());
        QCOMPARE(shownWhileRead.filter(QStringLiteral("nothing")), shownWhileRead);
        QVERIFY(emptied(kept));

        QWebEnginePage *again = nullptr;
        QString after;
        verified(again, after);
        QCOMPARE(again, kept);
        QVERIFY2(after.startsWith(QStringLiteral("Redundant images")), qPrintable(after));
        QVERIFY2(!after.contains(QStringLiteral("unused.png")), qPrintable(after));
        QVERIFY(after.contains(QStringLiteral("Logo.png")));
        QCOMPARE(script.messages(), QStringList());
    }

    // Two topics with one identifier: what the reader found is told with
    // the message, once for the one read of every language.
    void duplicateIdentifier()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        const QString chapter = copy.folder + QStringLiteral("chapter2.xml");
        const QByteArray text = TestSupport::readAll(chapter);
        QVERIFY(text.contains("<topic id=\"topic3\">"));
        QVERIFY(TestSupport::writeAll(chapter, QByteArray(text).replace("</chapter>", "<topic id=\"topic3\"></topic></chapter>")));
        ScopedScriptedDialogs script;
        show(copy, script);

        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 1);
        const QRegularExpression message(QStringLiteral("^Error during verification process!\r\n\"chapter2\\.xml\", line 1, column \\d+: "
                                                        "Duplicate identifier \"topic3\" in element \"topic\"$"));
        for (const QString &shown : messages)
            QVERIFY2(message.match(shown).hasMatch(), qPrintable(shown));
    }

    // However the dialog closes, its page files go.
    void pagesDeletedOnClose_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Close") << true;
        QTest::newRow("window frame") << false;
    }
    void pagesDeletedOnClose()
    {
        QFETCH(bool, closeButton);
        Project copy;
        QVERIFY(copyFixture(copy));
        ScopedScriptedDialogs script;
        QStringList pages;
        bool existed = false;
        show(copy, script, [&](QDialog &dialog) {
            pages = pagesShown(dialog);
            existed = std::all_of(pages.begin(), pages.end(), [](const QString &page) { return QFile::exists(page); });
            QFile::setPermissions(pages.at(1), QFile::ReadOwner); // read-only ones too
            if (closeButton) {
                dialog.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
                QVERIFY(!dialog.isVisible());
            }
        });
        QVERIFY(existed);
        for (const QString &page : pages)
            QVERIFY2(!QFile::exists(page), qPrintable(page));
    }

    // The sample project: English and German rows, its used images.
    void sampleProject()
    {
        Project copy;
        QVERIFY(copy.copy(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), QStringLiteral("Sample.vlp")));
        QVERIFY(copy.load(QStringLiteral("Sample.vlp")));
        ScopedScriptedDialogs script;
        QStringList texts;
        show(copy, script, [&](QDialog &dialog) {
            for (const QString &page : pagesShown(dialog))
                texts << QString::fromUtf8(TestSupport::readAll(page));
        });

        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(texts.size(), 4);
        QVERIFY(texts.at(0).indexOf(QStringLiteral("<b>English<b>")) < texts.at(0).indexOf(QStringLiteral("<b>German<b>")));
        QVERIFY(texts.at(0).contains(QStringLiteral(" topics are not locked.")));
        QVERIFY(texts.at(2).contains(copy.folder + QStringLiteral("img/en/main_window.png")));
    }

    void topicsWithoutBlock_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("unlocked");
        // The first topic is locked in German, the two after it are not.
        QTest::newRow("one topic") << 1 << QStringLiteral("1 topic has no block in this language.")
                                   << QStringLiteral("12 topics are not locked.");
        QTest::newRow("every topic of a chapter") << 3 << QStringLiteral("3 topics have no block in this language.")
                                                  << QStringLiteral("10 topics are not locked.");
    }

    // Topics with no German block are counted on the first page under German,
    // beside the topics not locked, each topic once; English stays as it was.
    void topicsWithoutBlock()
    {
        QFETCH(int, removed);
        QFETCH(QString, row);
        QFETCH(QString, unlocked);
        Project copy;
        QVERIFY(copy.copy(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), QStringLiteral("Sample.vlp")));
        const QString chapter = copy.folder + QStringLiteral("chapter1.xml");
        QString text = ProjectFiles::utf16Text(chapter);
        const QRegularExpression german(QStringLiteral("<onelang lang=\"de\">.*?</onelang>"));
        for (int topic = 0; topic < removed; ++topic)
            text.remove(text.indexOf(german), german.match(text).capturedLength());
        QVERIFY(TestSupport::writeAll(chapter, ProjectFiles::utf16Bytes(text)));
        QVERIFY(copy.load(QStringLiteral("Sample.vlp")));
        ScopedScriptedDialogs script;
        QString page;
        show(copy, script, [&](QDialog &dialog) { page = QString::fromUtf8(TestSupport::readAll(pagesShown(dialog).first())); });
        QCOMPARE(script.messages(), QStringList());
        const qsizetype germanRows = page.indexOf(QStringLiteral("<b>German<b>"));
        QVERIFY(germanRows > 0);
        QVERIFY(page.indexOf(row, germanRows) > germanRows);
        QVERIFY(page.indexOf(unlocked, germanRows) > germanRows);
        QCOMPARE(page.left(germanRows).count(QStringLiteral("no block")), 0);
    }

    // Every German title locked, and one topic without its German title:
    // that topic is counted as not locked, not passed as done.
    void topicWithoutTitle()
    {
        Project copy;
        QVERIFY(copy.copy(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), QStringLiteral("Sample.vlp")));
        const QRegularExpression germanTitle(QStringLiteral("<title lang=\"de\" state=\"[^\"]*\""));
        bool removed = false;
        for (const QString &name : QDir(copy.folder).entryList({QStringLiteral("chapter*.xml")})) {
            QString text = ProjectFiles::utf16Text(copy.folder + name);
            text.replace(germanTitle, QStringLiteral("<title lang=\"de\" state=\"complete\""));
            if (!removed) {
                const QRegularExpressionMatch first =
                    QRegularExpression(QStringLiteral("<title lang=\"de\" state=[^>]*>[^<]*</title>")).match(text);
                QVERIFY(first.hasMatch());
                text.remove(first.capturedStart(), first.capturedLength());
                removed = true;
            }
            QVERIFY(TestSupport::writeAll(copy.folder + name, ProjectFiles::utf16Bytes(text)));
        }
        QVERIFY(copy.load(QStringLiteral("Sample.vlp")));
        ScopedScriptedDialogs script;
        QString page;
        show(copy, script, [&](QDialog &dialog) { page = QString::fromUtf8(TestSupport::readAll(pagesShown(dialog).first())); });
        const qsizetype germanRows = page.indexOf(QStringLiteral("<b>German<b>"));
        QVERIFY(germanRows > 0);
        QVERIFY2(page.indexOf(QStringLiteral("1 topic are not locked."), germanRows) > germanRows, qPrintable(page.mid(germanRows)));
        QCOMPARE(page.indexOf(QStringLiteral("Topics are OK."), germanRows), -1);
    }

    // No private temporary folder: each page is reported by its title.
    void pagesThatCannotBeWritten()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        const QByteArray tmp = qgetenv("TMPDIR");
        const QString notAFolder = copy.dir.filePath(QStringLiteral("file"));
        QVERIFY(TestSupport::writeAll(notAFolder, "x"));
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        ScopedScriptedDialogs script;
        show(copy, script);
        qputenv("TMPDIR", tmp);
        if (tmp.isEmpty())
            qunsetenv("TMPDIR");

        const QStringList messages = script.messages();
        QCOMPARE(messages.size(), 4);
        QVERIFY(messages.at(0).startsWith(QStringLiteral("The page \"Unfinished topics\" could not be written")));
        QVERIFY(messages.at(3).startsWith(QStringLiteral("The page \"Redundant images\" could not be written")));
        QCOMPARE(messageStyle(script, 0), Dialogs::OKOnly | Dialogs::Critical);
    }

    // Preview renders the shown page; Print prints it after the print dialog.
    void previewAndPrint()
    {
        Project copy;
        QVERIFY(copyFixture(copy));
        ScopedScriptedDialogs script;
        int previewPages = 0;
        const QString pdf = copy.dir.filePath(QStringLiteral("printed.pdf"));
        show(copy, script, [&](QDialog &dialog) {
            const QStringList pages = pagesShown(dialog);
            dialog.findChild<QRadioButton *>(QStringLiteral("optMissing"))->click();
            QVERIFY(QTest::qWaitFor([&] { return shownFile(dialog) == pages.at(1); }, TestSupport::WaitLimit));
            script.onForm([&](QDialog &preview) {
                auto *widget = preview.findChild<QPrintPreviewWidget *>();
                QVERIFY(widget);
                QVERIFY(QTest::qWaitFor([&] { return widget->pageCount() > 0; }, TestSupport::WaitLimit));
                previewPages = widget->pageCount();
            });
            script.onForm([&](QDialog &print) {
                QPrinter *printer = static_cast<QPrintDialog &>(print).printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
                print.done(QDialog::Accepted);
            });
            dialog.findChild<QPushButton *>(QStringLiteral("cmdPreview"))->click();
            dialog.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        });

        QCOMPARE(script.pending(), 0);
        QVERIFY(previewPages > 0);
        // The engine prints the page as pictures: the printed page has ink on it.
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                                  QStringLiteral("-singlefile"), pdf, copy.dir.filePath(QStringLiteral("printed"))});
        QVERIFY(render.waitForFinished());
        const QImage page(copy.dir.filePath(QStringLiteral("printed.png")));
        QVERIFY(!page.isNull());
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        QVERIFY(ink > 50);
    }
};

QTEST_MAIN(tst_verify)
#include "tst_verify.moc"
