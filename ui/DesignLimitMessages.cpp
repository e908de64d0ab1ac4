#include "ui/DesignLimitMessages.h"

#include "document/home/DesignWeight.h"
#include "document/home/EntityHoldings.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "foundation/EventBoundary.h"
#include "widgets/PlainText.h"

#include <QApplication>
#include <QTimer>

namespace {

// A box is queued or shows. A refusal meanwhile adds none: a held key refused again and again
// (Ctrl+Y at the limit) would otherwise open a box inside the one before, one for each repeat.
bool g_boxUnderWay = false;

void showLater(const QString& text)
{
    if (g_boxUnderWay)
        return;
    g_boxUnderWay = true;
    QTimer::singleShot(0, qApp, [text] {
        EventBoundary::run("design limit message", [&text] {
            showPlainMessage(QApplication::activeWindow(), QMessageBox::Warning, QStringLiteral("提示"), text);
        });
        g_boxUnderWay = false;
    });
}

// The one notice that listens, and the document it listens to.
DesignLimitNotice* g_notice = nullptr;
HomeDocument* g_listened = nullptr;

void onRefused(DesignLimit limit)
{
    if (g_notice)
        tellChangeRefused(limit);
}

} // namespace

QString textDesignLimit(DesignLimit limit)
{
    switch (limit) {
    case DesignLimit::Entities: return QStringLiteral("设计中的对象太多");
    case DesignLimit::Holdings: return QStringLiteral("设计中的对象太大，或所含的点、模型部件或文字太多");
    case DesignLimit::Document: return QStringLiteral("设计文档的内容太多");
    case DesignLimit::Embedded:
        return QStringLiteral("设计中嵌入的贴图和模型文件合计超过 %1 MB")
            .arg(EmbedFileManager::kMaxTotalBytes / (1024 * 1024));
    case DesignLimit::Pictures: return QStringLiteral("设计中的贴图图片太多或太大");
    case DesignLimit::Unreadable: return QStringLiteral("设计写成的文件不是有效的设计文档");
    case DesignLimit::None: break;
    }
    return QString();
}

QString textChangeRefused(DesignLimit limit)
{
    return QStringLiteral("操作未执行：%1，本软件打不开更大的设计").arg(textDesignLimit(limit));
}

QString textSaveRefused(DesignLimit limit)
{
    return QStringLiteral("保存文件失败：%1，本软件打不开这样的文件。原来的文件没有改动").arg(textDesignLimit(limit));
}

QString textTextTooLong()
{
    return QStringLiteral("文字太长，未能输入：一段文字最多 %1 KB（约 %2 个汉字）")
        .arg(EntityHoldings::kMaxTextBytes / 1024)
        .arg(EntityHoldings::kMaxTextBytes / 3);
}

void tellChangeRefused(DesignLimit limit)
{
    showLater(textChangeRefused(limit));
}

void tellTextTooLong()
{
    showLater(textTextTooLong());
}

DesignLimitNotice::DesignLimitNotice()
{
    g_notice = this;
    listen();
    // The document comes later in a starting program.
    documentChanged.connect([](HomeDocument*) {
        if (g_notice)
            g_notice->listen();
    });
}

DesignLimitNotice::~DesignLimitNotice()
{
    g_notice = nullptr;
}

void DesignLimitNotice::listen()
{
    HomeDocument* document = HomeDocument::current();
    if (!document || document == g_listened)
        return;
    g_listened = document;
    document->weight().refused.connect(&onRefused);
}
