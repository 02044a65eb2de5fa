// Every real number the program keeps in its settings file, replaced by a
// text that is no finite number: the next start keeps the value it had and
// writes it back at exit, so a damaged file mends itself.
#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

void StartAndClose()
{
    CVesk3DApp& app = *CVesk3DApp::Instance();
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(WaitFor([&] { return app.MainFrame()->isVisible(); }));
    app.MainFrame()->close();
    app.ExitInstance();
}

// The values written as reals ("%f" texts), by key.
QMap<QString, QString> StoredReals()
{
    static const QRegularExpression real(QStringLiteral("^-?[0-9]+\\.[0-9]{6}$"));
    QMap<QString, QString> reals;
    QSettings settings;
    for (const QString& key : settings.allKeys()) {
        const QString value = settings.value(key).toString();
        if (real.match(value).hasMatch())
            reals.insert(key, value);
    }
    return reals;
}

}  // namespace

TEST(StoredReals, TextsThatAreNoFiniteNumbersKeepEveryValue)
{
    QFile::remove(QSettings().fileName());
    StartAndClose();
    const QMap<QString, QString> defaults = StoredReals();
    // A real of each reader: the objects' sizes, the axis length, the light,
    // the view slots, the analysis settings and the tool model.
    for (const char* key : {"RenderingObject-GeometricDefault/FaceAlpha", "RenderingObjectAxis-MainAxis/Length",
                            "OpenGLLightView/LightModelAmbient[0]", "ViewingCondition-00/ROTATIONCENTERX",
                            "Vesk3DView/CalcProjectionTerritoryGridSize", "ToolModelRenderingObject/MakingPrecision",
                            "RenderingObjectToolPath-ToolPathDefault/RapidFeedrate"})
        ASSERT_TRUE(defaults.contains(QLatin1String(key))) << key;
    for (const char* text : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        {
            QSettings settings;
            for (auto it = defaults.begin(); it != defaults.end(); ++it)
                settings.setValue(it.key(), QLatin1String(text));
        }
        StartAndClose();
        const QMap<QString, QString> written = StoredReals();
        QStringList changed;
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (written.value(it.key()) != it.value())
                changed << it.key();
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QStringLiteral(", ")).toStdString();
    }
    QFile::remove(QSettings().fileName());  // the next test starts from no file, whatever this one left
}
