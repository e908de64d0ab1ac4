/*
 * Hands out the interface texts through functions, so no global string objects have to be
 * constructed at start-up. QStringLiteral lays the characters out at compile time, so the compiler
 * must read this source in the encoding it is saved in.
 */
#include "ui/InterfaceTexts.h"

#include "document/contents/HomeText.h"

QString textMenu() { return QStringLiteral("菜单"); }
QString textFile() { return QStringLiteral("文件"); }
QString textNew() { return QStringLiteral("新建"); }
QString textOpen() { return QStringLiteral("打开"); }
QString textSave() { return QStringLiteral("保存"); }
QString textSaveAs() { return QStringLiteral("另存为"); }
QString textEdit() { return QStringLiteral("编辑"); }
QString textUndo() { return QStringLiteral("撤销"); }
QString textRedo() { return QStringLiteral("重做"); }
QString textDelete() { return QStringLiteral("删除"); }
QString textExit() { return QStringLiteral("退出"); }
QString textDocumentModified() { return QStringLiteral("您的设计文档已经修改，而且未保存"); }
QString textAskSaveDocument() { return QStringLiteral("是否需要保存设计文档"); }
QString textAutoShowProperties() { return QStringLiteral("自动显示属性"); }
QString textFree() { return QStringLiteral("自由"); }
QString textHorizontal() { return QStringLiteral("横向"); }
QString textVertical() { return QStringLiteral("纵向"); }
QString textSampleText() { return QStringLiteral("文本，文本，文本"); }
// Asked of HomeText rather than written here, so the default font is named in one place.
QString textDefaultFontName() { return HomeText::defaultFontFamily(); }
