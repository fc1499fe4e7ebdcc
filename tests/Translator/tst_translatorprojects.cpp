#include "support/TranslatorFixture.h"

#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/TreeView.h"

#include <QComboBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

class tst_translatorprojects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void dumps()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        qDebug().noquote() << TranslatorFixture::dump(*fixture.tree(QStringLiteral("trvEnglish"))).join(QLatin1Char('\n'));
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        fixture.tabs(QStringLiteral("tabBook"))->setCurrentIndex(1);
        qDebug().noquote() << TranslatorFixture::dump(*fixture.tree(QStringLiteral("trvOther"))).join(QLatin1Char('\n'));
        qDebug() << fixture.script().messages() << window.TargetLanguage;
    }
};

QTEST_MAIN(tst_translatorprojects)
#include "tst_translatorprojects.moc"
