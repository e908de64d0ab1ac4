#include "ui/QDebugConsole.h"

#include "render/engine/DeferringPostEffect.h"
#include "render/engine/RenderEngine.h"
#include "widgets/AppStyleSheet.h"

#include <OgreException.h>
#include <OgreGpuProgramManager.h>
#include <OgreResourceGroupManager.h>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <cmath>
#include <random>

QDebugConsole::QDebugConsole(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QDebugConsole"));
    resize(515, 331);
    setWindowTitle(QStringLiteral("QDebugConsole"));
    m_txCommand = new QLineEdit(QStringLiteral("reloadshader posteff_dirlight_p"), this);
    m_txCommand->setObjectName(QStringLiteral("_txCommand"));
    m_txCommand->setGeometry(10, 10, 401, 31);
    m_pushButton = new QPushButton(QStringLiteral("Execute"), this);
    m_pushButton->setObjectName(QStringLiteral("pushButton"));
    m_pushButton->setGeometry(420, 10, 81, 31);
    m_pushButton->setShortcut(QKeySequence(QStringLiteral("Alt+Return")));
    m_txOutput = new QPlainTextEdit(this);
    m_txOutput->setObjectName(QStringLiteral("_txOutput"));
    m_txOutput->setGeometry(10, 60, 401, 261);
    connect(m_pushButton, &QPushButton::clicked, this, &QDebugConsole::execute);
}

void QDebugConsole::appendLine(const QString& text)
{
    m_log += text + QStringLiteral("\r\n");
    m_txOutput->setPlainText(m_log);
}

void QDebugConsole::execute()
{
    const QString text = m_txCommand->text();
    if (text.isEmpty())
        appendLine(QStringLiteral("please input command"));
    QStringList arguments = text.split(QLatin1Char(' '));
    const QString word = arguments.takeFirst();
    if (word == QLatin1String("reloadshader"))
        reloadShader(arguments);
    else if (word == QLatin1String("render_set"))
        renderSet(arguments);
    else if (word == QLatin1String("qss"))
        qApp->setStyleSheet(appStyleSheet());
    else if (word == QLatin1String("rnd_normals"))
        printRandomNormals();
    else if (word == QLatin1String("enc_shader"))
        // The programs ship as GLSL source and are read as such: there is no pack to write.
        appendLine(QStringLiteral("enc_shader: no shader pack in this build"));
    else
        appendLine(QStringLiteral("undefined command: ") + word);
    // Programs and switches change the picture without the view knowing.
    RenderEngine::requestFrame();
    appendLine(QStringLiteral("ok. "));
}

void QDebugConsole::reloadShader(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        appendLine(QStringLiteral("reloadshader need arguments"));
        return;
    }
    const QByteArray name = arguments.first().toLocal8Bit();
    const QString failed = QStringLiteral("reloadshader ") + arguments.first() + QStringLiteral(" failed: ");
    Ogre::GpuProgramManager* programs = Ogre::GpuProgramManager::getSingletonPtr();
    if (!programs) {
        appendLine(failed + QStringLiteral("the engine has no program manager"));
        return;
    }
    try {
        Ogre::GpuProgramPtr program =
            programs->getByName(name.toStdString(), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, true);
        if (!program) {
            appendLine(failed + QStringLiteral("no program of that name"));
            return;
        }
        // The engine reloads only what it has loaded; a program no material used yet is
        // loaded here, so its source is checked all the same.
        if (program->isLoaded())
            program->reload();
        else
            program->load();
        // A source that no longer compiles is logged by the engine and leaves the program
        // unusable, without an exception.
        if (program->hasCompileError()) {
            appendLine(failed + QStringLiteral("it does not compile (see the engine's log)"));
            return;
        }
    } catch (const Ogre::Exception& error) {
        appendLine(failed + QString::fromStdString(error.getDescription()));
        return;
    }
    appendLine(QStringLiteral("reloadshader ") + arguments.first() + QStringLiteral(" success"));
}

void QDebugConsole::renderSet(const QStringList& arguments)
{
    RenderEngine* engine = RenderEngine::existing();
    DeferringPostEffect* effect = engine ? engine->postEffect() : nullptr;
    // The compositor comes with the render window, the first time the 3D view shows.
    if (!effect) {
        appendLine(QStringLiteral("render_set: no compositor"));
        return;
    }
    const auto on = [&](int i) { return arguments[i] == QLatin1String("1"); };
    if (arguments.size() > 0)
        effect->setSmaaEnabled(on(0));
    if (arguments.size() > 1)
        effect->setSsaoEnabled(on(1));
    if (arguments.size() > 2)
        effect->setShadowEnabled(on(2));
    if (arguments.size() > 3)
        effect->setSimpleMode(on(3));
}

void QDebugConsole::printRandomNormals()
{
    // An own generator of 0 to 32767: the C library's range differs from system to system.
    std::minstd_rand random(static_cast<unsigned>(QTime::currentTime().msec()));
    std::uniform_int_distribution<int> draw(0, 32767);
    const auto next = [&] { return draw(random) / 32767.0; };
    QString text = QStringLiteral("float4 rndVectors[32] ={\r\n");
    double weightSum = 0.0;
    for (int i = 0; i < 32; ++i) {
        const double x = 2.0 * next() - 1.0;
        const double y = 2.0 * next() - 1.0;
        const double z = next();
        const double length = std::sqrt(x * x + y * y + z * z);
        // x is never 0 (2k/32767 - 1 has no integer root), so the length is never 0.
        const double w = (1.5 - length) + z / length;
        weightSum += w;
        text += QString::asprintf("float4(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
        if (i < 31)
            text += QStringLiteral(",\r\n");
    }
    text += QStringLiteral("};\r\n");
    text += QStringLiteral("float weightSum = ") + QString::asprintf("%.5f;", weightSum);
    appendLine(text);
}
