#pragma once

#include "ui/properties/QPropertyRowBase.h"

class QDragToolButton;

// A texture reference shown as a 64 x 64 thumbnail on a button, made on a worker thread
// (TextureThumbnails) and shown when it comes. A chosen or dropped image inside the program's
// texture or model folder becomes an "inner:" reference; any other file is embedded into the
// design and becomes an "embed:" reference.
class QTexturePropertyRow : public QPropertyRowBase
{
    Q_OBJECT
public:
    using QPropertyRowBase::QPropertyRowBase;
    ~QTexturePropertyRow() override;
    int rowHeight() const override { return 64; }
    QDragToolButton* textureButton() const { return m_button; }

    // The drop handler of the button: takes an existing png, jpg, jpeg or tga file.
    void onTextureDropped(const QString& path);
    // Turns the file into a reference and writes it. A file that cannot be read or is empty,
    // and a file to embed whose picture the engine would refuse (no PNG, JPEG, BMP or TGA
    // header, a size above the texture limits, fewer bytes than its header says) or that runs
    // on past its picture, is refused with a message and changes nothing.
    void setTextureFile(const QString& path);
    // Empties the button and asks for the reference's thumbnail, which shows once made.
    void updateThumbnail();

public Q_SLOTS:
    void onTextureClick();

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;

private:
    void takeTextureFile(const QString& path);
    QString reference() const;

    QDragToolButton* m_button = nullptr;
};
