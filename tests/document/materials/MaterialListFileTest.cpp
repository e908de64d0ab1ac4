/*
 * Loads material files into existing materials and reads override lists that may lie beside a
 * model. The shipped files are checked against the texture folder, while temporary files cover a
 * missing, a mixed and a cut-off list. Materials come back as raw pointers, which each test
 * destroys itself.
 */
#include "document/materials/MaterialListFile.h"
#include "document/materials/RenderMaterial.h"
#include "document/materials/TextureName.h"
#include "foundation/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MaterialListFile, ShippedFilesNameShippedTexturesAndKeepSlotNames)
{
    for (const char* path : {kWallMaterialFile, kGroundMaterialFile, kPillarMaterialFile,
                             kWindowBorderMaterialFile, kCeilingMaterialFile}) {
        auto* material = new RenderMaterial;
        // The slot name is set before the load, so the check below proves that loading a file does
        // not replace it.
        material->classDefinition()->findField("orginalName")->value<QString>(material) = "slot";
        loadMaterialFile(*material, path);

        EXPECT_EQ(material->orginalName(), "slot") << path;
        for (const QString& texture : {material->diffuse(), material->normalMap()}) {
            ASSERT_TRUE(texture.startsWith("inner:")) << path;
            const TextureSource source = resolveTextureName(texture);
            // For "inner:x.png" the resolved name is "x.png", which is looked up under the
            // textures folder.
            EXPECT_TRUE(fileExists(appFilePath("/engine/material/textures/") + QString::fromStdString(source.name)))
                << path << " names " << texture.toStdString();
        }
        EXPECT_GT(material->roughness(), 0.0f) << path;
        material->destroy();
    }
}

TEST(MaterialListFile, MissingFileLeavesTheMaterialAlone)
{
    auto* material = new RenderMaterial;
    loadMaterialFile(*material, "/data/no_such_material.xml");
    EXPECT_TRUE(material->diffuse().isEmpty());
    // 0.25 is the roughness a new material starts with.
    EXPECT_FLOAT_EQ(material->roughness(), 0.25f);
    material->destroy();
}

TEST(MaterialListFile, OverridesBesideAModel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("materials.xml");
    EXPECT_TRUE(readMaterialOverrides(path).empty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Note is skipped without leaving a gap, so Leg becomes entry 1.
    file.write("<materials><RenderMaterial orginalName=\"Seat\" roughness=\"0.6\"/>"
               "<Note/><RenderMaterial orginalName=\"Leg\"/></materials>");
    file.close();
    std::vector<RenderMaterial*> overrides = readMaterialOverrides(path);
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides[0]->orginalName(), "Seat");
    EXPECT_FLOAT_EQ(overrides[0]->roughness(), 0.6f);
    EXPECT_EQ(overrides[1]->orginalName(), "Leg");
    for (RenderMaterial* m : overrides)
        m->destroy();

    // XML that breaks off inside a tag gives an empty list, not an exception or a partial result.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<materials><RenderMaterial");
    file.close();
    EXPECT_TRUE(readMaterialOverrides(path).empty());
}

} // namespace
