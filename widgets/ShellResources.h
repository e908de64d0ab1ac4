#pragma once

// Registers the shell's built-in resources (":/icon/Resources/..." and Qt's Chinese texts
// ":/qm/qt_zh_CN.qm"). A static library's resources register only when asked, so the
// program and the tests call this once before using them.
void initShellResources();
